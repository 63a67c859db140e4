/*
 * Counts cards, rates finished hands against the dealer and files them in the record. HandTotal
 * does the adding, and BestTotal, LowTotal, IsNatural and PayoutFactor build on its two results.
 * NextHand is the one function here that changes the record.
 */
#include "lumbra/bj/server/BlackJackRules.h"

namespace bj {

int32_t CountValue(int32_t value)
{
    return value > 10 ? 10 : value;
}

int HandTotal(const lumbra::CardDeck& hand, int32_t& low, int32_t& high)
{
    low = 0;
    high = 0;
    if (hand.count <= 0)
        return 0;
    int32_t hard = 0;
    int32_t soft = 0;
    bool aceSeen = false;
    for (int i = 0; i < hand.count && i < lumbra::kDeckSize; ++i) {
        int32_t v = CountValue(hand.cards[static_cast<std::size_t>(i)].value);
        hard += v;
        soft += (v == 1 && !aceSeen) ? 11 : v;
        if (v == 1)
            aceSeen = true;
    }
    // Ace and king make hard 11 and soft 21, so low is 21; ace and six give low 7 and high 17.
    if (soft > 21) {
        low = hard;
    } else if (soft == 21 || hard == 21) {
        low = 21;
    } else if (hard < soft) {
        low = hard;
        high = soft;
    } else {
        low = hard;
    }
    return 1;
}

int32_t BestTotal(const lumbra::CardDeck& hand)
{
    int32_t low = 0, high = 0;
    HandTotal(hand, low, high);
    return high != 0 ? high : low;
}

int32_t LowTotal(const lumbra::CardDeck& hand)
{
    int32_t low = 0, high = 0;
    HandTotal(hand, low, high);
    return low;
}

bool IsNatural(const lumbra::CardDeck& hand)
{
    if (hand.count != 2 || LowTotal(hand) != 21)
        return false;
    int32_t a = CountValue(hand.cards[0].value);
    int32_t b = CountValue(hand.cards[1].value);
    return (a == 1 && b == 10) || (a == 10 && b == 1);
}

double PayoutFactor(const BlackJackServerRecord& r, const lumbra::CardDeck& finished)
{
    bool natural = IsNatural(finished) && r.splitState == 0;
    bool dealerNatural = IsNatural(r.dealerHand);
    if (LowTotal(finished) > 21)
        return 0;
    int32_t dealer = BestTotal(r.dealerHand);
    if (dealer > 21)
        return natural ? 2.5 : 2;
    int32_t player = BestTotal(finished);
    if (player == dealer) {
        // A natural also ties on points with a dealer's 21 of three or more cards, yet is still
        // paid 2.5.
        if (natural)
            return dealerNatural ? 1 : 2.5;
        return dealerNatural ? 0 : 1;
    }
    if (player > dealer)
        return natural ? 2.5 : 2;
    return 0;
}

int32_t NextHand(BlackJackServerRecord& r)
{
    // Cards in hand1Done mean the first hand is already filed, so this one must be the second.
    if (r.hand1Done.count > 0) {
        r.hand2Done = r.hand;
        return 26;
    }
    r.hand1Done = r.hand;
    if (r.splitHand.count > 0) {
        r.hand = r.splitHand;
        lumbra::ClearDeck(r.splitHand);
        r.splitState = 2;
        // A double made on the first hand must not restrict the second.
        r.doubleState = 0;
        return 27;
    }
    return 26;
}

} // namespace bj
