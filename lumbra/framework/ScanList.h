// Reading a list of numbers out of one tag value the way a scan format of conversions
// joined by one separator does ("%lf,%lf", "%i,%i,%i,%lf"): each number skips leading
// blanks, the separator must follow at once, and reading stops at the first item that
// does not convert. The result is the number of items converted, as the scan's count.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace lumbra {

// "%i" (decimal, 0x hexadecimal or 0 octal; clamped to int32) or "%lf".
using ScanTarget = std::variant<int32_t*, double*>;

int ScanList(const char* text, char separator, std::initializer_list<ScanTarget> items);

} // namespace lumbra
