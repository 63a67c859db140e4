/*
 * Compares stakes with the six table limits and words the refusal. Both public checks use the same
 * two helpers, one for a single spot and one for the total, and stop at the first code that is not
 * 0, so bets that break several limits are reported under one. RouletteLimitText turns such a code
 * back into the limit's index to fill in the amount.
 */
#include "lumbra/ro/server/RouletteLimits.h"

#include <cstdio>

namespace lumbra::ro {

namespace {

// Indexed by code - 1, so the order has to follow both the codes 1 to 6 and RouletteLimit. Each
// text takes exactly one double.
constexpr const char* kLimitTexts[] = {
    "The table's minimum is set to $%.0f!",
    "The table's maximum is set to $%.0f!",
    "The minimum limit on all numbers is set to $%.0f!",
    "The maximum limit on a number is set to $%.0f!",
    "The minimum limit on all none numbers is set to $%.0f!",
    "The maximum limit on all none numbers is set to $%.0f!",
};
constexpr const char* kNoMoneyText = "you don't have enough money to play your bet";

int CheckSpot(int id, double bet, const RouletteLimits& limits)
{
    if (IsOutsideSpot(id)) {
        if (bet < limits[kMinExtern])
            return kLimitBelowOutside;
        if (bet > limits[kMaxExtern])
            return kLimitAboveOutside;
    } else {
        if (bet < limits[kMinNr])
            return kLimitBelowNumber;
        if (bet > limits[kMaxNr])
            return kLimitAboveNumber;
    }
    return kLimitOk;
}

int CheckTable(double total, const RouletteLimits& limits)
{
    if (total < limits[kMinTable])
        return kLimitBelowTable;
    if (total > limits[kMaxTable])
        return kLimitAboveTable;
    return kLimitOk;
}

} // namespace

int CheckBetLimits(const SpotBets& bets, double total, const RouletteLimits& limits, double money)
{
    // Comes before CheckTable, so a list without bets passes even when the table has a minimum.
    if (total == 0)
        return kLimitOk;
    for (int id = kFirstSpot; id <= kLastSpot; ++id)
        if (bets[id] != 0)
            if (int code = CheckSpot(id, bets[id], limits))
                return code;
    if (int code = CheckTable(total, limits))
        return code;
    if (total > money)
        return kLimitNoMoney;
    return kLimitOk;
}

int CheckChipLimits(const SpotBets& bets, double totalBet, const RouletteLimits& limits, int32_t amount,
                    int id)
{
    double total = totalBet + amount;
    if (total == 0)
        return kLimitOk;
    if (IsBetSpot(id)) {
        // Added as double because two int32 stakes can leave int32, as 2,000,000,000 +
        // 2,000,000,000 does. A stake that comes to 0 is no bet and skips the spot's minimum.
        double bet = static_cast<double>(bets[id]) + amount;
        if (bet != 0)
            if (int code = CheckSpot(id, bet, limits))
                return code;
    } else if (id == 0) {
        for (int spot = kFirstSpot; spot <= kLastSpot; ++spot)
            if (bets[spot] != 0)
                if (int code = CheckSpot(spot, bets[spot], limits))
                    return code;
    }
    return CheckTable(total, limits);
}

std::string RouletteLimitText(int code, const RouletteLimits& limits)
{
    if (code == kLimitNoMoney)
        return kNoMoneyText;
    if (code < kLimitBelowTable || code > kLimitAboveOutside)
        return {};
    double limit = limits[code - 1];
    // The first call only measures and the second writes, its NUL landing on the string's own
    // terminator. Code 3 with limits[2] = 5 gives "The minimum limit on all numbers is set to
    // $5!".
    int size = std::snprintf(nullptr, 0, kLimitTexts[code - 1], limit);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, kLimitTexts[code - 1], limit);
    return text;
}

} // namespace lumbra::ro
