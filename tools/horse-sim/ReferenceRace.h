// An independent reading of a race from its draws, for the simulation to hold the
// rules against: who finishes, whether there is an inquiry, what is paid.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "games/horse/HorseState.h"

namespace horse::sim {

struct ReferenceRace {
    bool rolled = false; // the race began with a roll of its own
    HorseValues odds{};
    HorseValues nameVariant{};
    int32_t picks = 0;
    PlaceOrder finishers{};
    bool inquiry = false;
    bool disqualified = false;
    PlaceOrder official{}; // places 1..3
    Payoffs payoffs{};
    size_t drawsUsed = 0;
};

// Reads the draws of one "They're Off!". odds are the race's odds when it was set up
// before; rolled says the draws begin with a roll. nullopt with why when the draws run
// out before the race could end.
std::optional<ReferenceRace> ReadRace(const std::vector<int32_t>& draws, bool rolled, const HorseValues& odds,
                                      std::string& why);

// What a bet of wager on the given place and kind returns, stake included, in dimes.
int64_t Returned(const Payoffs& payoffs, int32_t place, int32_t kind, int32_t wager);

} // namespace horse::sim
