/*
 * Picks the cards to keep by trying an ordered table of rules against subsets of the dealt hand.
 * ChooseHold ranks the five cards first, then for each rule takes the masks of that rule's size,
 * copies the kept cards into a Held5 with Take, and asks the rule's predicate. The first rule with
 * a match decides, and among its matches the lowest Weight wins. The predicates rely on the size
 * in the table, since several read fixed slots without looking at the count.
 */
#include "tools/bench/vp_return/HoldStrategy.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "lumbra/VP/server/VideoPokerPaytable.h"

namespace vp_return {

namespace {

using vp::VpHand;

bool Held(unsigned mask, int i)
{
    return (mask >> i) & 1u;
}

bool IsHigh(int32_t value)
{
    return value == 1 || value >= 11;
}

// The value with the ace high, for ordering high cards and straight windows.
int32_t High(int32_t value)
{
    return value == 1 ? 14 : value;
}

struct Held5 {
    int count = 0;
    int32_t values[5]{};
    int32_t suits[5]{};
};

// Packs the kept cards to the front in dealt order, so predicates can loop to count. Mask 0b10100
// puts cards 2 and 4 into slots 0 and 1.
Held5 Take(const VpHand& hand, unsigned mask)
{
    Held5 h;
    for (int i = 0; i < 5; ++i)
        if (Held(mask, i)) {
            h.values[h.count] = hand[i].value;
            h.suits[h.count] = hand[i].suit;
            ++h.count;
        }
    return h;
}

bool OneSuit(const Held5& h)
{
    for (int i = 1; i < h.count; ++i)
        if (h.suits[i] != h.suits[0])
            return false;
    return true;
}

bool Distinct(const Held5& h)
{
    for (int i = 0; i < h.count; ++i)
        for (int j = i + 1; j < h.count; ++j)
            if (h.values[i] == h.values[j])
                return false;
    return true;
}

bool AllRoyal(const Held5& h)
{
    for (int i = 0; i < h.count; ++i)
        if (h.values[i] != 1 && h.values[i] < 10)
            return false;
    return true;
}

// All held values fit one straight (A-5 up to 10-A).
bool FitsStraight(const Held5& h)
{
    if (!Distinct(h))
        return false;
    for (int low = 1; low <= 10; ++low) {
        bool fits = true;
        for (int i = 0; i < h.count && fits; ++i) {
            int32_t v = h.values[i];
            // The ace is stored as 1, so it fits the window 1 to 5 by itself and needs the extra
            // case for 10 to ace, where the window is 10 to 14.
            bool in = (v >= low && v <= low + 4) || (v == 1 && low == 10);
            fits = in;
        }
        if (fits)
            return true;
    }
    return false;
}

// Four consecutive values open at both ends: 2-3-4-5 up to 10-J-Q-K.
bool OutsideFour(const Held5& h)
{
    if (h.count != 4 || !Distinct(h))
        return false;
    int32_t lo = 99, hi = 0;
    for (int i = 0; i < 4; ++i) {
        // An ace closes one end: A-2-3-4 and J-Q-K-A can each be completed by one value only.
        if (h.values[i] == 1)
            return false;
        lo = std::min(lo, h.values[i]);
        hi = std::max(hi, h.values[i]);
    }
    // Four distinct values with a spread of 3 must be consecutive: 5-6-7-8 gives 8 - 5 = 3, while
    // 5-6-7-9 gives 4.
    return hi - lo == 3 && lo >= 2 && hi <= 13;
}

int HighCount(const Held5& h)
{
    int n = 0;
    for (int i = 0; i < h.count; ++i)
        n += IsHigh(h.values[i]) ? 1 : 0;
    return n;
}

// Sum of the high-ace values: the smaller, the lower the cards.
int Weight(const Held5& h)
{
    int w = 0;
    for (int i = 0; i < h.count; ++i)
        w += High(h.values[i]);
    return w;
}

// A pair of equal values and nothing else.
bool IsPair(const Held5& h)
{
    return h.count == 2 && h.values[0] == h.values[1];
}

// The size is the number of cards passed to the predicate. Size -1 with a null predicate marks the
// row for made hands, which ChooseHold handles before it looks up any masks.
struct Rule {
    int size;
    bool (*matches)(const Held5&);
};

bool RoyalDraw(const Held5& h)
{
    return OneSuit(h) && AllRoyal(h) && Distinct(h);
}
bool StraightFlushDraw(const Held5& h)
{
    return OneSuit(h) && FitsStraight(h);
}
bool Trips(const Held5& h)
{
    return h.values[0] == h.values[1] && h.values[1] == h.values[2];
}
bool TwoPair(const Held5& h)
{
    // Four cards holding two pairs: sorted they pair up as 1-2 and 3-4.
    int32_t v[4] = {h.values[0], h.values[1], h.values[2], h.values[3]};
    std::sort(v, v + 4);
    return v[0] == v[1] && v[2] == v[3] && v[1] != v[2];
}
bool HighPair(const Held5& h)
{
    return IsPair(h) && IsHigh(h.values[0]);
}
bool FlushDraw(const Held5& h)
{
    return OneSuit(h);
}
bool LowPair(const Held5& h)
{
    return IsPair(h) && !IsHigh(h.values[0]);
}
bool SuitedHighs(const Held5& h)
{
    return OneSuit(h) && HighCount(h) == 2 && Distinct(h);
}
bool UnsuitedHighs(const Held5& h)
{
    return HighCount(h) == 2 && Distinct(h);
}
bool SuitedTenWithFace(const Held5& h)
{
    bool ten = h.values[0] == 10 || h.values[1] == 10;
    // If slot 0 is not the ten, it is the other card; the range test then refuses a second ten and
    // the ace.
    int32_t other = h.values[0] == 10 ? h.values[1] : h.values[0];
    return OneSuit(h) && ten && other >= 11 && other <= 13;
}
bool OneHigh(const Held5& h)
{
    return IsHigh(h.values[0]);
}

// Rows 2 and 4 to 16 of the list; rows 1 and 3 are made hands held whole.
const Rule kRules[] = {
    {4, RoyalDraw},   {-1, nullptr},          {3, Trips},         {4, StraightFlushDraw}, {4, TwoPair},
    {2, HighPair},    {3, RoyalDraw},         {4, FlushDraw},     {2, LowPair},           {4, OutsideFour},
    {2, SuitedHighs}, {3, StraightFlushDraw}, {2, UnsuitedHighs}, {2, SuitedTenWithFace}, {1, OneHigh},
};

// The holds of each size, in mask order.
const std::vector<unsigned>& MasksOfSize(int size)
{
    // Built on the first call and shared afterwards. Mask order matters, because ChooseHold keeps
    // the first mask when two weigh the same.
    static const auto bySize = [] {
        std::array<std::vector<unsigned>, 6> masks;
        for (unsigned mask = 0; mask < 32; ++mask)
            masks[std::popcount(mask)].push_back(mask);
        return masks;
    }();
    return bySize[size];
}

} // namespace

unsigned ChooseHold(const VpHand& hand)
{
    constexpr unsigned kAll = 0x1f;
    int rank = vp::EvaluatePokerHand(hand);
    if (rank >= vp::kStraightFlush || rank == vp::kFourOfAKind)
        return kAll;
    for (const Rule& rule : kRules) {
        if (!rule.matches) { // row 3: the made hands that use all five cards
            // This row comes after four to a royal, so a suited A-K-Q-J-5 never gets here: the
            // flush is broken and the four royal cards are kept.
            if (rank == vp::kFullHouse || rank == vp::kFlush || rank == vp::kStraight)
                return kAll;
            continue;
        }
        // Zero can mean "no match yet" because no rule has size 0, so a matching mask has at least
        // one bit set.
        unsigned best = 0;
        int bestWeight = 0;
        for (unsigned mask : MasksOfSize(rule.size)) {
            Held5 h = Take(hand, mask);
            if (!rule.matches(h))
                continue;
            // The lower cards win. From suited J-Q-K the two-card rule sees weights 23, 24 and 25
            // and keeps J-Q.
            if (!best || Weight(h) < bestWeight) {
                best = mask;
                bestWeight = Weight(h);
            }
        }
        if (best)
            return best;
    }
    return 0;
}

} // namespace vp_return
