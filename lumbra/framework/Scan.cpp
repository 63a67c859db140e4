/*
 * Converts the number at the start of a text with the C library and leaves the output untouched
 * when there is none.
 */
#include "lumbra/framework/Scan.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace lumbra {

bool ScanLong(const char* text, int32_t& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (end == text)
        return false;
    // strtoll itself stops at the 64-bit limits, so longer digit runs still land here:
    // "99999999999" gives 2147483647. Without the clamp the cast would wrap.
    if (v > std::numeric_limits<int32_t>::max())
        v = std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        v = std::numeric_limits<int32_t>::min();
    value = static_cast<int32_t>(v);
    return true;
}

bool ScanDouble(const char* text, double& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (end == text)
        return false;
    value = v;
    return true;
}

bool ScanFloat(const char* text, float& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    float v = std::strtof(text, &end);
    if (end == text)
        return false;
    value = v;
    return true;
}

} // namespace lumbra
