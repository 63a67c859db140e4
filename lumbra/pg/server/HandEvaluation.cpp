#include <algorithm>
#include <functional>

#include "lumbra/pg/server/HandValue.h"

namespace pg {
namespace {

Five SortedDescending(Five ranks)
{
    std::sort(ranks.begin(), ranks.end(), std::greater<>());
    return ranks;
}

bool IsFlush(const Five& suits)
{
    // A joker in the first place makes the second card's suit the one to match; a joker
    // anywhere else is simply passed over.
    if (suits[0] == kJokerSuit)
        return suits[2] == suits[1] && suits[3] == suits[1] && suits[4] == suits[1];
    for (int i = 1; i < 5; ++i)
        if (suits[i] != suits[0] && suits[i] != kJokerSuit)
            return false;
    return true;
}

// Consecutive without the joker, or four different real ranks spanning 3 or 4 with it.
bool IsPlainStraight(const Five& r)
{
    if (r[4] != kJokerRank) {
        for (int i = 1; i < 5; ++i)
            if (r[0] - r[i] != i)
                return false;
        return true;
    }
    for (int i = 1; i < 4; ++i)
        if (r[i] == r[i - 1])
            return false;
    int span = r[0] - r[3];
    return span == 3 || span == 4;
}

bool IsWheel(const Five& r)
{
    if (r[4] != kJokerRank)
        return r[0] == kAce && r[1] == 5 && r[2] == 4 && r[3] == 3 && r[4] == 2;
    for (int i = 0; i < 4; ++i) {
        bool low = r[i] == kAce || (r[i] >= 2 && r[i] <= 5);
        if (!low || (i > 0 && r[i] == r[i - 1]))
            return false;
    }
    return true;
}

} // namespace

bool IsStraight(const Five& sortedRanks)
{
    return IsPlainStraight(sortedRanks) || IsWheel(sortedRanks);
}

Five KickerOrder(const Five& ranks)
{
    Five k = ranks;
    for (auto& r : k)
        if (r == kJokerRank)
            r = kAce;
    return SortedDescending(k);
}

int RateStraightFlush(const Five& ranks, const Five& suits, HandValue& value)
{
    value = {};
    bool flush = IsFlush(suits);
    Five r = SortedDescending(ranks); // the joker, rank 1, sorts last
    bool joker = r[4] == kJokerRank;
    bool straight = IsPlainStraight(r);
    if (flush && straight) {
        // The top real card, even with the joker standing above it.
        value.category = kStraightFlush;
        value.mainRank = r[0];
    } else if (flush) {
        value.category = kFlush;
    } else if (straight) {
        value.category = kStraight;
        value.mainRank = r[0];
        if (joker && r[0] - r[3] == 3 && r[0] != kAce && r[0] != 5)
            value.mainRank = r[0] + 1;
    } else if (IsWheel(r)) {
        // Only outside a flush: a suited A-5-4-3-2 stays a flush.
        value.category = kStraight;
        value.mainRank = 5;
    }
    if (value.mainRank == kAce)
        value.mainRank = 15;
    if (value.mainRank == 5)
        value.mainRank = 14;
    return value.category > 0 ? 1 : 0;
}

int RatePairs(const Five& ranks, HandValue& value)
{
    value = {};
    Five r = KickerOrder(ranks);
    // Groups of equal ranks, longest first, then higher rank first.
    int counts[5] = {};
    int32_t groupRank[5] = {};
    int groups = 0;
    for (int i = 0; i < 5; ++i) {
        if (i > 0 && r[i] == r[i - 1]) {
            ++counts[groups - 1];
            continue;
        }
        groupRank[groups] = r[i];
        counts[groups++] = 1;
    }
    int big = -1, pairA = -1, pairB = -1;
    for (int g = 0; g < groups; ++g) {
        if (counts[g] >= 3)
            big = g;
        else if (counts[g] == 2)
            (pairA < 0 ? pairA : pairB) = g;
    }
    if (big >= 0 && counts[big] == 5) {
        value.category = kFiveAces;
    } else if (big >= 0 && counts[big] == 4) {
        value.category = kFourOfAKind;
        value.mainRank = groupRank[big];
    } else if (big >= 0 && pairA >= 0) {
        value = {kFullHouse, groupRank[big], groupRank[pairA]};
    } else if (big >= 0) {
        value = {kThreeOfAKind, groupRank[big], 0};
    } else if (pairB >= 0) {
        value = {kTwoPairs, groupRank[pairA], groupRank[pairB]};
    } else if (pairA >= 0) {
        value = {kOnePair, groupRank[pairA], 0};
    }
    return value.category;
}

void EvaluateFive(const Five& ranks, const Five& suits, HandValue& value)
{
    value = {};
    if (!RateStraightFlush(ranks, suits, value))
        RatePairs(ranks, value);
}

} // namespace pg
