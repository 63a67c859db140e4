// The rank of a five-card Jacks or Better hand, 0 to 9 (PokerRank).
#pragma once

#include <array>
#include <cstdint>

namespace vp {

// suit 0-3, value 1 (ace) to 13 (king); hold 1 keeps the card at the final deal.
struct VpCard {
    int32_t suit = 0;
    int32_t value = 0;
    int32_t hold = 0;
};

using VpHand = std::array<VpCard, 5>;

// Sorts a copy by value (ace low) with adjacent swaps, then: four of a kind, the flushes
// (royal only as A-10-J-Q-K), the straights (A-2-3-4-5 and 10-J-Q-K-A, nothing wraps),
// full house or trips from three neighbours, then two pair, a pair of jacks or better,
// or nothing.
int EvaluatePokerHand(const VpHand& hand);

} // namespace vp
