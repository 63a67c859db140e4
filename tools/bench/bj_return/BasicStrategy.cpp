/*
 * Picks the player's next move from the hand and the dealer's up card. A two-card pair is looked
 * up first, and when it is not split the hand falls through to the soft or the hard table by its
 * total. Both tables get the up card as 2 to 11 and are told whether doubling is allowed, so they
 * never answer with a double the caller ruled out. The mimic ignores the up card and goes by its
 * best total alone.
 */
#include "tools/bench/bj_return/BasicStrategy.h"

#include "lumbra/bj/server/BlackJackRules.h"

namespace bjreturn {

namespace {

// The up card as 2 to 11, an ace 11.
int32_t UpIndex(int32_t up)
{
    int32_t v = bj::CountValue(up);
    return v == 1 ? 11 : v;
}

bool Between(int32_t v, int32_t from, int32_t to)
{
    return v >= from && v <= to;
}

bool SplitPair(int32_t pair, int32_t up)
{
    switch (pair) {
    case 1:
        return up != 11;
    case 9:
        return Between(up, 2, 6) || up == 8 || up == 9;
    case 8:
        return Between(up, 2, 9);
    case 7:
        return Between(up, 2, 7);
    case 6:
        return Between(up, 2, 6);
    case 4:
        return Between(up, 5, 6);
    case 3:
    case 2:
        return Between(up, 2, 7);
    default: // tens and fives
        return false;
    }
}

Decision Hard(int32_t total, int32_t up, bool mayDouble)
{
    Decision dbl = mayDouble ? Decision::Double : Decision::Hit;
    if (total >= 17)
        return Decision::Stand;
    if (total >= 13)
        return Between(up, 2, 6) ? Decision::Stand : Decision::Hit;
    if (total == 12)
        return Between(up, 4, 6) ? Decision::Stand : Decision::Hit;
    if (total == 11 || total == 10)
        return Between(up, 2, 9) ? dbl : Decision::Hit;
    if (total == 9)
        return Between(up, 2, 6) ? dbl : Decision::Hit;
    if (total == 8)
        return Between(up, 5, 6) ? dbl : Decision::Hit;
    return Decision::Hit;
}

Decision Soft(int32_t total, int32_t up, bool mayDouble)
{
    if (total >= 19)
        return Decision::Stand;
    if (total == 18) {
        if (Between(up, 3, 6))
            return mayDouble ? Decision::Double : Decision::Stand;
        return up == 2 || up == 7 || up == 8 ? Decision::Stand : Decision::Hit;
    }
    bool doubles = total == 17 ? Between(up, 2, 6) : Between(up, 4, 6);
    return doubles && mayDouble ? Decision::Double : Decision::Hit;
}

} // namespace

Decision BasicStrategy(const lumbra::CardDeck& hand, int32_t up, bool mayDouble, bool maySplit)
{
    int32_t u = UpIndex(up);
    if (maySplit && hand.count == 2) {
        // Counts are compared, not card values, so a king with a ten is a pair too; SplitPair
        // refuses it and the hand goes on as a total.
        int32_t a = bj::CountValue(hand.cards[0].value);
        if (a == bj::CountValue(hand.cards[1].value) && SplitPair(a, u))
            return Decision::Split;
    }
    bool twoCards = hand.count == 2;
    int32_t low = 0, high = 0;
    bj::HandTotal(hand, low, high);
    // A nonzero high selects the soft table; either table may double on the first two cards alone.
    if (high != 0)
        return Soft(high, u, mayDouble && twoCards);
    return Hard(low, u, mayDouble && twoCards);
}

Decision Mimic(const lumbra::CardDeck& hand)
{
    return bj::BestTotal(hand) < 17 ? Decision::Hit : Decision::Stand;
}

} // namespace bjreturn
