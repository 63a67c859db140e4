// The texts the roulette table exchanges with its server.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/vetrel/rules/BetBoard.h"

namespace vetrel {

// "Bet:", a line per non-zero return, the five-number stake, "End Bet."; from the
// board's returns and fiveBet (ComputeReturns first).
std::string BetMessage(const BetBoard& board);

struct LoginValues {
    int32_t balance = 0;
    int32_t tableMin = 0;
    int32_t tableMax = 0;
};
// "%ld,%d,%d" read from 4 characters after the first "OK"; nullopt without "OK" or
// without three numbers that fit 32 bits.
std::optional<LoginValues> ParseLoginAnswer(std::string_view answer);

struct SpinValues {
    int result = -1; // 0..37, 37 for 00
    int32_t win = -999;
};
// "Win: <result> <win>"; nullopt unless the result is 0..37 and the win 0..2^31-1.
std::optional<SpinValues> ParseSpinAnswer(std::string_view answer);

// The login text "NAME " followed by the user name (no line end).
std::string LoginMessage(std::string_view userName);
inline constexpr std::string_view kEndGame = "End Game.\r\n";

} // namespace vetrel
