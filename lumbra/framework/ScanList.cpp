/*
 * Reads separated numbers from one text. Both ScanList forms walk a position through it, and the
 * ScanOne overload for the target's type converts an item and returns where the next one may
 * begin. ReadCardList builds on the integer form and copies out its results after all its checks
 * have passed.
 */
#include "lumbra/framework/ScanList.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace lumbra {

namespace {

// Converts one item at `text`; the position after it, or null when nothing converted.
const char* ScanOne(const char* text, int32_t* out)
{
    char* end = nullptr;
    // Base 0 lets the prefix choose: "0x1F" gives 31, "010" gives 8 and "10" gives 10.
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
            // No blanks are skipped before the separator: "1, 2" gives two items, "1 ,2" stops
            // after one.
            if (*at != separator)
                break;
            ++at;
        }
        // A null target ends the scan like an item that does not convert.
        const char* next = std::visit([at](auto* out) { return out ? ScanOne(at, out) : nullptr; }, item);
        if (!next)
            break;
        at = next;
        ++count;
    }
    return count;
}

int ScanList(const char* text, char separator, std::span<int32_t> items)
{
    if (!text)
        return 0;
    int count = 0;
    const char* at = text;
    for (int32_t& item : items) {
        if (count > 0) {
            if (*at != separator)
                break;
            ++at;
        }
        const char* next = ScanOne(at, &item);
        if (!next)
            break;
        at = next;
        ++count;
    }
    return count;
}

bool ReadCardList(const char* text, std::span<int32_t> cards, int32_t highest, std::span<const int32_t> taken,
                  std::span<int32_t> tail)
{
    // One item more than wanted tells a list that is too long.
    std::vector<int32_t> items(cards.size() + tail.size() + 1);
    if (ScanList(text, ',', std::span<int32_t>(items)) != static_cast<int>(cards.size() + tail.size()))
        return false;
    // Starting from the taken cards lets one search refuse both those and repeats within the list.
    std::vector<int32_t> seen(taken.begin(), taken.end());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const int32_t c = items[i];
        if (c < 0 || c > highest || std::find(seen.begin(), seen.end(), c) != seen.end())
            return false;
        seen.push_back(c);
    }
    std::copy(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(cards.size()), cards.begin());
    // end() - 1 leaves out the spare slot: with 5 cards and a tail of 1, items has 7 entries and
    // the last is not copied.
    std::copy(items.begin() + static_cast<std::ptrdiff_t>(cards.size()), items.end() - 1, tail.begin());
    return true;
}

} // namespace lumbra
