// Small builders for the Thousand tests: cards by suit and rank, and states in which
// chosen cards lie with chosen holders.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "games/thousand/GameState.h"

namespace thousand::test {

constexpr int H(int rank)
{
    return CardIndex(Hearts, rank);
}
constexpr int D(int rank)
{
    return CardIndex(Diamonds, rank);
}
constexpr int C(int rank)
{
    return CardIndex(Clubs, rank);
}
constexpr int S(int rank)
{
    return CardIndex(Spades, rank);
}

inline void Give(GameState& g, int holder, const std::vector<int>& cards)
{
    for (int c : cards)
        g.cardState[static_cast<size_t>(c)] = holder;
}

// Every card not named lies with defaultHolder.
inline GameState Holding(int defaultHolder, const std::vector<std::pair<int, std::vector<int>>>& hands)
{
    GameState g;
    g.cardState.fill(defaultHolder);
    for (const auto& [holder, cards] : hands)
        Give(g, holder, cards);
    return g;
}

} // namespace thousand::test
