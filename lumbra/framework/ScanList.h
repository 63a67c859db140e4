// Reading a list of numbers out of one tag value the way a scan format of conversions
// joined by one separator does ("%lf,%lf", "%i,%i,%i,%lf"): each number skips leading
// blanks, the separator must follow at once, and reading stops at the first item that
// does not convert. The result is the number of items converted, as the scan's count.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>

namespace lumbra {

// "%i" (decimal, 0x hexadecimal or 0 octal; clamped to int32) or "%lf".
using ScanTarget = std::variant<int32_t*, double*>;

int ScanList(const char* text, char separator, std::initializer_list<ScanTarget> items);
// The same for a row of "%i" items.
int ScanList(const char* text, char separator, std::span<int32_t> items);

// A card list of an answer, comma separated: exactly cards.size() numbers from 0 to
// `highest`, all different and none of `taken`, then exactly tail.size() more numbers
// (taken as they stand; the caller checks them). False for anything else (a missing or
// an extra item), and then nothing is written.
bool ReadCardList(const char* text, std::span<int32_t> cards, int32_t highest,
                  std::span<const int32_t> taken = {}, std::span<int32_t> tail = {});

} // namespace lumbra
