/*
 * Classifies a five-card hand into flags and ranks, and turns those into a category or a pay
 * multiplier. The classification builds on itself: trips and quads start from the paired ranks,
 * and full house, straight flush and royal combine flags set earlier, so the order of its steps
 * matters. It sets many fields only when they apply and therefore needs a cleared record.
 */
#include "lumbra/cs/server/HandRecord.h"

#include <algorithm>

namespace cs {
namespace {

// Ranks consecutive from the lowest one; `ranks` sorted ascending.
bool Consecutive(const Five& ranks)
{
    for (int i = 1; i < kHandCards; ++i)
        if (ranks[i] != ranks[0] + i)
            return false;
    return true;
}

int Count(const Five& ranks, int32_t rank)
{
    return static_cast<int>(std::count(ranks.begin(), ranks.end(), rank));
}

struct Pay {
    int code;
    double multiplier;
};
constexpr Pay kPayTable[] = {
    {kHighCard, 1.0}, {kPair, 1.0},      {kTwoPair, 2.0},      {kThreeOfAKind, 3.0},   {kStraight, 4.0},
    {kFlush, 5.0},    {kFullHouse, 7.0}, {kFourOfAKind, 20.0}, {kStraightFlush, 50.0}, {kRoyalFlush, 200.0},
};

} // namespace

void ClearHandRecord(HandRecord& h)
{
    // Stopping one short skips royal, which must therefore stay last in kHandFields.
    for (std::size_t i = 0; i + 1 < kHandFieldCount; ++i)
        h.*kHandFields[i] = 0;
}

void FillHandRecord(HandRecord& h, Five& ranks, const Five& suits, bool dealer)
{
    if (dealer)
        h.aceKing = (Count(ranks, 14) > 0 && Count(ranks, 13) > 0) ? 1 : 0;

    // Pairs in dealt order; the search ends once two paired ranks are known.
    int32_t first = 0, second = 0;
    // For 9 K 9 K K the first nine finds its match and sets first to 9, then the first king sets
    // second to 13 and both loops end. Four of a kind leaves second at 0, because a rank equal to
    // first is skipped.
    for (int i = 0; i < kHandCards - 1 && second == 0; ++i) {
        for (int j = i + 1; j < kHandCards; ++j) {
            if (ranks[j] != ranks[i] || ranks[i] == first)
                continue;
            if (first == 0) {
                first = ranks[i];
            } else {
                second = ranks[i];
                break;
            }
        }
    }
    if (second != 0) {
        h.twoPair = 1;
        h.highPairRank = std::max(first, second);
        h.lowPairRank = std::min(first, second);
    }
    if (first != 0) {
        h.pair = 1;
        h.pairRank = std::max(first, second);
    }

    // Trips and quads on the pair rank; trips also on the other paired rank.
    int n = Count(ranks, h.pairRank);
    // With no pair the rank is 0, which no card has, so the count is 0 and neither flag is set.
    if (n == 3) {
        h.trips = 1;
        h.tripsRank = h.pairRank;
    } else if (n == 4) {
        h.quads = 1;
        h.quadsRank = h.pairRank;
    }
    if (h.twoPair) {
        // In 9-9-9-K-K the pair rank is 13 with a count of 2, so the three nines are found only
        // here.
        int32_t other = h.pairRank == h.highPairRank ? h.lowPairRank : h.highPairRank;
        if (Count(ranks, other) == 3) {
            h.trips = 1;
            h.tripsRank = other;
        }
    }

    bool sameSuit = std::all_of(suits.begin() + 1, suits.end(), [&](int32_t s) { return s == suits[0]; });
    h.flush = sameSuit ? 1 : 0;
    h.flushSuit = sameSuit ? suits[0] : 0;

    // The ace counts as 14, then as 1; the ranks stay sorted ascending with 14 for the ace.
    h.straight = 0;
    std::sort(ranks.begin(), ranks.end());
    if (Consecutive(ranks)) {
        h.straight = 1;
        h.straightHigh = ranks[0] + 4;
    }
    // A-2-3-4-5 is sorted as 2 3 4 5 14 and fails the first test; with the ace as 1 it passes and
    // gives 5 as the high card. A straight without an ace passes both tests with the same result.
    std::replace(ranks.begin(), ranks.end(), 14, 1);
    std::sort(ranks.begin(), ranks.end());
    if (Consecutive(ranks)) {
        h.straight = 1;
        h.straightHigh = ranks[0] + 4;
    }
    // CompareKickers needs the ace on top again; a 1 can only be an ace here.
    std::replace(ranks.begin(), ranks.end(), 1, 14);
    std::sort(ranks.begin(), ranks.end());

    if (h.twoPair && h.trips) {
        h.fullHouse = 1;
        h.fullHouseTripsRank = h.tripsRank;
        h.fullHousePairRank = h.tripsRank == h.highPairRank ? h.lowPairRank : h.highPairRank;
    } else {
        h.fullHouse = 0;
    }

    if (h.straight && h.flush) {
        h.straightFlush = 1;
        h.straightFlushHigh = h.straightHigh;
        h.straightFlushSuit = h.flushSuit;
    } else {
        h.straightFlush = 0;
    }

    // straightHigh is not reset when there is no straight, so this test relies on the record
    // having been cleared.
    h.royal = (h.flush && h.straightHigh == 14) ? 1 : 0;
}

bool DealerQualifies(const HandRecord& d)
{
    return d.aceKing || d.pair || d.twoPair || d.trips || d.straight || d.flush || d.fullHouse || d.quads ||
           d.straightFlush || d.royal;
}

int HandCategory(const HandRecord& h)
{
    // Flags overlap, a full house also having trips, two pair and pair set, so the order of these
    // tests decides the category.
    if (h.royal)
        return kRoyalFlush;
    if (h.straightFlush)
        return kStraightFlush;
    if (h.quads)
        return kFourOfAKind;
    if (h.fullHouse)
        return kFullHouse;
    if (h.flush)
        return kFlush;
    if (h.straight)
        return kStraight;
    if (h.trips)
        return kThreeOfAKind;
    if (h.twoPair)
        return kTwoPair;
    if (h.pair)
        return kPair;
    return 0;
}

double PayMultiplier(int code)
{
    for (const Pay& p : kPayTable)
        if (p.code == code)
            return p.multiplier;
    return 0.0;
}

} // namespace cs
