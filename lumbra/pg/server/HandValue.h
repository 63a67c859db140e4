// Pai Gow hands in evaluation form: rank 2 to 14 (the ace 14) and suit 0 to 3; the joker
// is rank 1, suit 4. A five-card hand is five ranks and five suits in any order.
#pragma once

#include <array>
#include <cstdint>

namespace pg {

inline constexpr int32_t kJokerRank = 1;
inline constexpr int32_t kJokerSuit = 4;
inline constexpr int32_t kAce = 14;

using Five = std::array<int32_t, 5>;

// Categories 0 high card .. 9 five aces.
enum HandCategory : int32_t {
    kHighCard = 0,
    kOnePair = 1,
    kTwoPairs = 2,
    kThreeOfAKind = 3,
    kStraight = 4,
    kFlush = 5,
    kFullHouse = 6,
    kFourOfAKind = 7,
    kStraightFlush = 8,
    kFiveAces = 9,
};

// Straight ranks: ace-high 15, the wheel 14 (second best), any other its top card.
struct HandValue {
    int32_t category = 0;
    int32_t mainRank = 0;
    int32_t secondRank = 0;
    bool operator==(const HandValue&) const = default;
};

// Straight, flush or straight flush: 1 and `value` filled, else 0 with category 0.
int RateStraightFlush(const Five& ranks, const Five& suits, HandValue& value);
// Pairs up to five aces, the joker counted as an ace: 0 when the ranks hold no pair.
int RatePairs(const Five& ranks, HandValue& value);
// The whole five-card value. The client orders its display with this same function.
void EvaluateFive(const Five& ranks, const Five& suits, HandValue& value);
inline void EvaluateFiveDisplay(const Five& ranks, const Five& suits, HandValue& value)
{
    EvaluateFive(ranks, suits, value);
}

// The straight rule of RateStraightFlush (wheel included) on five ranks sorted
// descending, the joker (rank 1) last.
bool IsStraight(const Five& sortedRanks);

// The ranks sorted descending with the joker counted as an ace, as kickers compare.
Five KickerOrder(const Five& ranks);

} // namespace pg
