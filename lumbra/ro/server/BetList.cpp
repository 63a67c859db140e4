#include "lumbra/ro/server/BetList.h"

#include <limits>

namespace lumbra::ro {

namespace {

struct Number {
    int64_t value = 0;
    bool fits = true; // within int32
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtol's shape: blanks, a sign, then at least one digit. The value saturates once it
// has left int32, so long digit runs cannot overflow.
std::optional<Number> ReadNumber(const char*& p)
{
    const char* q = p;
    while (IsBlank(*q))
        ++q;
    bool negative = *q == '-';
    if (*q == '-' || *q == '+')
        ++q;
    if (*q < '0' || *q > '9')
        return std::nullopt;
    constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 2;
    int64_t value = 0;
    for (; *q >= '0' && *q <= '9'; ++q)
        if (value < kCap)
            value = value * 10 + (*q - '0');
    if (negative)
        value = -value;
    p = q;
    Number n;
    n.value = value;
    n.fits = value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
    return n;
}

} // namespace

std::optional<BetList> ReadBetList(const char* text)
{
    if (!text)
        return std::nullopt;
    BetList list;
    bool bad = false;
    const char* p = text;
    auto id = ReadNumber(p);
    if (!id)
        return std::nullopt;
    for (;;) {
        if (*p != ',')
            return std::nullopt;
        ++p;
        auto amount = ReadNumber(p);
        if (!amount)
            return std::nullopt;
        if (id->value == 0 && amount->value == 0)
            break;
        // A fault is noted and the reading goes on to the end marker, as the peer expects
        // a whole list to be looked at before the refusal.
        bool fits = id->fits && amount->fits;
        if (!fits || !IsBetSpot(static_cast<int>(id->value)) || amount->value < 1 ||
            list.bets[static_cast<std::size_t>(id->value)] != 0) {
            bad = true;
        } else {
            list.bets[static_cast<std::size_t>(id->value)] = static_cast<int32_t>(amount->value);
            list.total += amount->value;
        }
        if (*p == '\0')
            return std::nullopt;
        ++p;
        id = ReadNumber(p);
        if (!id)
            return std::nullopt;
    }
    if (bad)
        return std::nullopt;
    return list;
}

} // namespace lumbra::ro
