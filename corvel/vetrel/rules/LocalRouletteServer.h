// The roulette server inside vetrel in standalone mode, and the one the Corvel peer's
// table port runs over its database account.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/casino/wire/LocalServer.h"
#include "corvel/vetrel/rules/RandomRange.h"
#include "corvel/vetrel/rules/TableSpot.h"

namespace vetrel {

namespace roulette_error {
inline constexpr int kUnknown = 1001; // unknown command, unreadable line, no "End Bet."
inline constexpr int kBadBet = 1002;  // number, return, repetition or sum wrong
inline constexpr int kLimits = 1010;  // total outside the table limits
inline constexpr int kBalance = 1011; // balance too small
} // namespace roulette_error

// A bet message read: the returns per number and the five-number stake, or an error.
struct ParsedBet {
    std::array<int64_t, kNumbers> returns{};
    int64_t five = 0;
    int64_t sum = 0;
    int error = 0;
};
ParsedBet ParseBet(std::string_view text);

class CLocalRouletteServer : public corvel::CLocalServer {
public:
    CLocalRouletteServer(corvel::CAccount* account, int minimum, int maximum,
                         RandomSource source = RandomSource::Default());
    // nullopt: no answer (and after any error, none for the rest of the run).
    std::optional<std::string> Answer(std::string_view command) override;

    int ErrorCode() const { return errorCode; }

private:
    std::optional<std::string> Fail(int code);
    std::optional<std::string> Bet(std::string_view text);
    int32_t BalanceDollars();

    int errorCode = 0;
    RandomRange random;
};

} // namespace vetrel
