// The table limits of roulette and the two checks that decide whether bets may stand:
// the game server's, over a whole spin, and the client's, before a chip is placed.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "lumbra/framework/ServerFrame.h"
#include "lumbra/ro/server/BetSpot.h"

namespace lumbra::ro {

// Six doubles in this order, in both halves.
enum RouletteLimit : int {
    kMinTable,
    kMaxTable,
    kMinNr, // per number bet (every spot but the outside ones, 185 included)
    kMaxNr,
    kMinExtern, // per outside bet, 170 to 181
    kMaxExtern,
    kRouletteLimitCount
};
using RouletteLimits = std::array<double, kRouletteLimitCount>;

// The name in the limit table and the tag in CLIENTINITANSWER.
using RouletteLimitName = BetLimitField;
inline constexpr RouletteLimitName kRouletteLimitNames[kRouletteLimitCount] = {
    {"minTableRoulette", "MINTABLE"}, {"maxTableRoulette", "MAXTABLE"},   {"minNrRoulette", "MINNR"},
    {"maxNrRoulette", "MAXNR"},       {"minExternRoulette", "MINEXTERN"}, {"maxExternRoulette", "MAXEXTERN"},
};

// Codes of the checks: 0 passes, 1 to 6 name the broken limit (limit index + 1), 7 is the
// server's balance check.
inline constexpr int kLimitOk = 0;
inline constexpr int kLimitBelowTable = 1;
inline constexpr int kLimitAboveTable = 2;
inline constexpr int kLimitBelowNumber = 3;
inline constexpr int kLimitAboveNumber = 4;
inline constexpr int kLimitBelowOutside = 5;
inline constexpr int kLimitAboveOutside = 6;
inline constexpr int kLimitNoMoney = 7;

using SpotBets = std::array<int32_t, kSpotCount>;

// The server's check of a spin's bets, their total and the balance recorded at the last
// BEGINPLAY or CLIENTINIT. A total of 0 passes; then every id 32 to 185 in id order, then
// the total against the table and the balance. Equal values pass.
int CheckBetLimits(const SpotBets& bets, double total, const RouletteLimits& limits, double money);

// The client's check: `amount` added on `id` (the id alone is examined), or with id 0 and
// amount 0 every id with its own bet; then the new total against the table. Codes 1 to 6.
int CheckChipLimits(const SpotBets& bets, double totalBet, const RouletteLimits& limits, int32_t amount,
                    int id);

// The text of a code, filled with "%.0f" of the broken limit; code 7 has no number.
// Empty for 0 and unknown codes.
std::string RouletteLimitText(int code, const RouletteLimits& limits);

} // namespace lumbra::ro
