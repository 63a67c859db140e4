// Reading the wager dialog's text.
#pragma once

#include <cstdint>
#include <string_view>

namespace horse {

// Reads a whole number the way the C library's decimal conversion does: leading white
// space, an optional sign, then digits up to the first other character; no digits give
// 0. Saturates at the 64-bit limits instead of overflowing and never reads past text.
int64_t ParseWagerEntry(std::string_view text);

// The wager in dimes for an entry in dollars: times 10 (saturating), then held to
// [0, account].
int32_t WagerFromEntry(std::string_view text, int32_t account);

} // namespace horse
