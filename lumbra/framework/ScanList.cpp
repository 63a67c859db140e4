#include "lumbra/framework/ScanList.h"

#include <cstdlib>
#include <limits>

namespace lumbra {

namespace {

// Converts one item at `text`; the position after it, or null when nothing converted.
const char* ScanOne(const char* text, int32_t* out)
{
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 0);
    if (end == text)
        return nullptr;
    if (v > std::numeric_limits<int32_t>::max())
        v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        v = std::numeric_limits<int32_t>::min();
    *out = static_cast<int32_t>(v);
    return end;
}

const char* ScanOne(const char* text, double* out)
{
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text)
        return nullptr;
    *out = v;
    return end;
}

} // namespace

int ScanList(const char* text, char separator, std::initializer_list<ScanTarget> items)
{
    if (!text)
        return 0;
    int count = 0;
    const char* at = text;
    for (const ScanTarget& item : items) {
        if (count > 0) {
            if (*at != separator)
                break;
            ++at;
        }
        const char* next = std::visit([at](auto* out) { return out ? ScanOne(at, out) : nullptr; }, item);
        if (!next)
            break;
        at = next;
        ++count;
    }
    return count;
}

} // namespace lumbra
