/*
 * Ranks a five-card hand by sorting it by value and comparing fixed positions. The tests depend on
 * their order: each relies on the earlier ones having returned for stronger or overlapping hands.
 */
#include "lumbra/VP/server/EvaluatePokerHand.h"

#include <utility>

#include "lumbra/VP/server/VideoPokerPaytable.h"

namespace vp {

namespace {

constexpr int32_t kAce = 1;
constexpr int32_t kJack = 11;

// Needs ascending values. An ace sorts first as 1, so 10 to ace arrives as 1, 10, 11, 12, 13 and
// needs its own test.
bool IsStraight(const int32_t (&v)[5])
{
    bool stepByOne = true;
    for (int i = 1; i < 5; ++i)
        if (v[i] != v[i - 1] + 1)
            stepByOne = false;
    bool aceHigh = v[0] == kAce && v[1] == 10 && v[2] == 11 && v[3] == 12 && v[4] == 13;
    return stepByOne || aceHigh;
}

} // namespace

int EvaluatePokerHand(const VpHand& hand)
{
    // The sorted references of the scratch area: value and suit, ordered by value only.
    int32_t v[5];
    int32_t s[5];
    for (int i = 0; i < 5; ++i) {
        v[i] = hand[i].value;
        s[i] = hand[i].suit;
    }
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i < 4; ++i)
            if (v[i + 1] < v[i]) {
                std::swap(v[i], v[i + 1]);
                std::swap(s[i], s[i + 1]);
                swapped = true;
            }
    }

    // In sorted values equal ends mean equal middles, so four alike fill 0-3 or 1-4.
    if (v[0] == v[3] || v[1] == v[4])
        return kFourOfAKind;

    bool oneSuit = s[0] == s[1] && s[1] == s[2] && s[2] == s[3] && s[3] == s[4];
    bool straight = IsStraight(v);
    if (oneSuit) {
        if (!straight)
            return kFlush;
        // The hand is already a straight, so three positions suffice; 1, 2, 3, 4, 5 fails at v[1].
        bool royal = v[0] == kAce && v[1] == 10 && v[4] == 13;
        return royal ? kRoyalFlush : kStraightFlush;
    }
    if (straight)
        return kStraight;

    if (v[0] == v[2])
        return v[3] == v[4] ? kFullHouse : kThreeOfAKind;
    // A triple in the middle leaves two unequal outer cards, so no full house.
    if (v[1] == v[3])
        return kThreeOfAKind;
    if (v[2] == v[4])
        return v[0] == v[1] ? kFullHouse : kThreeOfAKind;

    // Triples have returned, so each equal neighbour is a separate pair: 4, 4, 9, 9, 12 counts 2.
    int pairs = 0;
    int32_t paired = 0;
    for (int i = 0; i < 4; ++i)
        if (v[i] == v[i + 1]) {
            ++pairs;
            paired = v[i];
        }
    if (pairs >= 2)
        return kTwoPair;
    if (pairs == 1 && (paired >= kJack || paired == kAce))
        return kJacksOrBetter;
    return kNothing;
}

} // namespace vp
