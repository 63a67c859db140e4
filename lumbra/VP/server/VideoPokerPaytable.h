// The pay table: coins returned, the stake included, for each number of coins bet (1 to
// 5) and hand rank (0 nothing to 9 royal flush). The royal flush pays 5000 coins for five
// coins, not 5 x 250.
#pragma once

#include <array>

namespace vp {

inline constexpr int kMinCoins = 1;
inline constexpr int kMaxCoins = 5;
inline constexpr int kRankCount = 10;

// Hand ranks as EvaluatePokerHand gives them.
enum PokerRank : int {
    kNothing = 0,
    kJacksOrBetter = 1,
    kTwoPair = 2,
    kThreeOfAKind = 3,
    kStraight = 4,
    kFlush = 5,
    kFullHouse = 6,
    kFourOfAKind = 7,
    kStraightFlush = 8,
    kRoyalFlush = 9,
};

// Row n - 1 is the row for n coins: take it through PaytableCoins, never by index.
extern const std::array<std::array<double, kRankCount>, kMaxCoins> VideoPokerPaytable;

// The coins returned for `coins` coins (1 to 5) at `rank` (0 to 9); 0 outside those.
double PaytableCoins(int coins, int rank);

} // namespace vp
