// What the evaluator knows about one five-card hand, and the pay table.
//
// Cards are the numbers 0 to 51: rank = n mod 13 + 2 (2 to 14, 14 the ace), suit = n div 13.
// A flag is 1 or 0; a rank is 2 to 14, 0 while its flag is 0.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace cs {

inline constexpr int kHandCards = 5;
using Five = std::array<int32_t, kHandCards>;

inline constexpr int32_t CardRank(int32_t card)
{
    return card % 13 + 2;
}
inline constexpr int32_t CardSuit(int32_t card)
{
    return card / 13;
}

struct HandRecord {
    int32_t aceKing = 0; // dealer's hand only
    int32_t pair = 0;
    int32_t pairRank = 0; // the higher of the (at most two) paired ranks found
    int32_t twoPair = 0;
    int32_t highPairRank = 0;
    int32_t lowPairRank = 0;
    int32_t trips = 0;
    int32_t tripsRank = 0;
    int32_t straight = 0;
    int32_t straightHigh = 0; // 5 for ace-2-3-4-5
    int32_t flush = 0;
    int32_t flushSuit = 0;
    int32_t fullHouse = 0;
    int32_t fullHousePairRank = 0;
    int32_t fullHouseTripsRank = 0;
    int32_t quads = 0;
    int32_t quadsRank = 0;
    int32_t straightFlush = 0;
    int32_t straightFlushHigh = 0;
    int32_t straightFlushSuit = 0;
    int32_t royal = 0;
    // The stored form has two more int32 that nothing uses; kept as loaded.
    std::array<int32_t, 2> unused{};

    bool operator==(const HandRecord&) const = default;
};

// The 21 fields in their stored order; the stored form is 92 bytes (these and `unused`).
inline constexpr int32_t HandRecord::*kHandFields[] = {
    &HandRecord::aceKing,
    &HandRecord::pair,
    &HandRecord::pairRank,
    &HandRecord::twoPair,
    &HandRecord::highPairRank,
    &HandRecord::lowPairRank,
    &HandRecord::trips,
    &HandRecord::tripsRank,
    &HandRecord::straight,
    &HandRecord::straightHigh,
    &HandRecord::flush,
    &HandRecord::flushSuit,
    &HandRecord::fullHouse,
    &HandRecord::fullHousePairRank,
    &HandRecord::fullHouseTripsRank,
    &HandRecord::quads,
    &HandRecord::quadsRank,
    &HandRecord::straightFlush,
    &HandRecord::straightFlushHigh,
    &HandRecord::straightFlushSuit,
    &HandRecord::royal,
};
inline constexpr std::size_t kHandFieldCount = std::size(kHandFields);
inline constexpr std::size_t kHandRecordSize = 92;
static_assert(kHandFieldCount == 21);

// Before each evaluation the first 20 fields are cleared; the royal flag is always
// written by the evaluation itself.
void ClearHandRecord(HandRecord& h);

// The classification of one hand: ace-king (dealer only), pairs in dealt order, trips and
// quads, flush, both straight tests, full house, straight flush, royal. `ranks` must hold
// the hand's ranks in dealt order; it is left sorted ascending. The record is expected
// cleared (ClearHandRecord).
void FillHandRecord(HandRecord& h, Five& ranks, const Five& suits, bool dealer);

// A dealer without ace-king or better does not qualify.
bool DealerQualifies(const HandRecord& dealer);

// Result codes of EvaluateCaribbean: +k the player wins with category k, -k the dealer.
inline constexpr int kRoyalFlush = 11;
inline constexpr int kStraightFlush = 10;
inline constexpr int kFourOfAKind = 9;
inline constexpr int kFullHouse = 8;
inline constexpr int kFlush = 7;
inline constexpr int kStraight = 6;
inline constexpr int kThreeOfAKind = 5;
inline constexpr int kTwoPair = 4;
inline constexpr int kPair = 3;
inline constexpr int kDealerNotQualified = 2;
inline constexpr int kHighCard = 1;
inline constexpr int kTie = 0;

// The highest category the hand holds (kRoyalFlush down to kPair), 0 for none.
int HandCategory(const HandRecord& h);

// What the bet (twice the ante) pays on a player win with result code 1 or 3 to 11;
// 0 for any other code.
double PayMultiplier(int code);

} // namespace cs
