// The self-play checker: after every step it holds the state against the rules of the
// game, computed here on their own rather than through the engine's routines.
#pragma once

#include <string>

#include "games/thousand/GameState.h"

namespace selfplay {

struct Stats {
    long games = 0, deals = 0, voids = 0, thirdVoids = 0, blinds = 0, surrenders = 0, made = 0, failed = 0;
    long wins[3] = {0, 0, 0};
    long longest = 0;
};

class Checker {
public:
    // Returns an empty text, or what was violated.
    std::string AfterStep(const thousand::GameState& before, const thousand::GameState& after);
    // A Load abandons the deal in play.
    void DealAbandoned() { tricksThisDeal_ = 0; }
    const Stats& GetStats() const { return stats_; }

private:
    std::string CheckCounts(const thousand::GameState& g) const;
    std::string CheckPlays(const thousand::GameState& before, const thousand::GameState& after);
    std::string CheckBids(const thousand::GameState& before, const thousand::GameState& after);
    std::string CheckMarriages(const thousand::GameState& before, const thousand::GameState& after);
    std::string CheckScoring(const thousand::GameState& before, const thousand::GameState& after);

    int tricksThisDeal_ = 0;
    Stats stats_;
};

} // namespace selfplay
