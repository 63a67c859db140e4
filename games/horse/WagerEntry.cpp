/*
 * Turns the typed dollars into a wager in dimes: ParseWagerEntry reads the number and
 * WagerFromEntry scales and limits it, both saturating so that no entry can overflow.
 */
#include "games/horse/WagerEntry.h"

#include <algorithm>
#include <limits>

namespace horse {

namespace {

// The C locale's white space.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

} // namespace

int64_t ParseWagerEntry(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated towards the sign's side so that the minimum is reachable too.
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        int64_t digit = text[i] - '0';
        if (negative) {
            // Tests before multiplying. On the positive side, 922337203685477580 followed by 7
            // gives exactly kMax, while 8 lowers the bound to ...579 and saturates; further digits
            // then stay there.
            if (value < (kMin + digit) / 10)
                value = kMin;
            else
                value = value * 10 - digit;
        } else {
            if (value > (kMax - digit) / 10)
                value = kMax;
            else
                value = value * 10 + digit;
        }
    }
    return value;
}

int32_t WagerFromEntry(std::string_view text, int32_t account)
{
    int64_t dollars = ParseWagerEntry(text);
    int64_t dimes;
    if (dollars > kMax / 10)
        dimes = kMax;
    else if (dollars < kMin / 10)
        dimes = kMin;
    else
        dimes = dollars * 10;
    // A negative account counts as 0, which keeps clamp's bounds in order. With 500 dimes, "75"
    // becomes 750 and is held to 500, and "-5" gives 0. The result fits 32 bits because account
    // does.
    return static_cast<int32_t>(std::clamp<int64_t>(dimes, 0, std::max<int32_t>(account, 0)));
}

} // namespace horse
