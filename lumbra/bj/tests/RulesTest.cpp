// Hand totals, naturals and the payout factor.
#include <gtest/gtest.h>

#include "lumbra/bj/server/BlackJackRules.h"
#include "lumbra/bj/testing/BjHarness.h"

namespace bj {
namespace {

lumbra::CardDeck Hand(const std::vector<std::string>& cards)
{
    lumbra::CardDeck d;
    for (const std::string& c : cards) {
        lumbra::Card card = test::ParseCard(c);
        lumbra::AddCardToHand(d, card.suit, card.value);
    }
    return d;
}

// The expected totals. `low` counts aces as 1; `high` is 10 more when that is still a separate
// total, otherwise 0.
struct TotalCase {
    std::vector<std::string> cards;
    int32_t low;
    int32_t high;
    bool natural;
};

TEST(HandTotal, Table)
{
    // Ace and 6 give 7 and 17. Ace, ace and 9 make 11, or 21 with one ace as 11; 21 is final, so
    // it goes into `low` and `high` is 0. With ace, king and 5 the higher total would be 26, so
    // only 16 remains.
    const TotalCase cases[] = {
        {{"AS", "6H"}, 7, 17, false},       {{"AS", "AH", "9D"}, 21, 0, false},
        {{"AS", "KH", "5D"}, 16, 0, false}, {{"AS", "KH"}, 21, 0, true},
        {{"QS", "AH"}, 21, 0, true},        {{"AS", "AH"}, 2, 12, false},
        {{"TS", "7H"}, 17, 0, false},       {{"KS", "QH", "2D"}, 22, 0, false},
        {{"7S", "4H", "TD"}, 21, 0, false}, {{"5S", "6H", "KD"}, 21, 0, false},
        {{"AS", "9H"}, 10, 20, false},
    };
    for (const TotalCase& c : cases) {
        // -1 is no possible total, so an output left unset would be noticed.
        int32_t low = -1, high = -1;
        EXPECT_EQ(HandTotal(Hand(c.cards), low, high), 1);
        EXPECT_EQ(low, c.low) << c.cards[0] << c.cards[1];
        EXPECT_EQ(high, c.high) << c.cards[0] << c.cards[1];
        EXPECT_EQ(IsNatural(Hand(c.cards)), c.natural) << c.cards[0] << c.cards[1];
    }
    int32_t low = -1, high = -1;
    // An empty hand is reported by the return value 0; the totals are not checked.
    EXPECT_EQ(HandTotal(lumbra::CardDeck{}, low, high), 0);
}

struct PayoutCase {
    std::vector<std::string> player;
    std::vector<std::string> dealer;
    int32_t splitState;
    double factor;
};

TEST(PayoutFactor, Table)
{
    const PayoutCase cases[] = {
        {{"AS", "KH"}, {"AD", "KC"}, 0, 1},             // two naturals push
        {{"AS", "KH"}, {"7D"}, 0, 2.5},                 // natural against a lone up card
        {{"AS", "KH"}, {"TD", "5C", "6C"}, 0, 2.5},     // natural against a three-card 21
        {{"7S", "4H", "TD"}, {"AD", "KC"}, 0, 0},       // dealer's natural beats three-card 21
        {{"AS", "KH"}, {"7D", "5C"}, 2, 2},             // after a split 21 is ordinary
        {{"AS", "KH"}, {"AD", "KC"}, 2, 0},             // ...and loses to a natural
        {{"TS", "6H", "KD"}, {"6D", "TC", "9S"}, 0, 0}, // a busted hand loses when the dealer busts
        {{"TS", "6H"}, {"6D", "TC", "9S"}, 0, 2},
        {{"TS", "8H"}, {"8D", "KC"}, 0, 1},
        {{"TS", "8H"}, {"9D", "KC"}, 0, 0},
        {{"AS", "7H"}, {"TD", "7C"}, 0, 2}, // soft 18 counts 18
    };
    for (const PayoutCase& c : cases) {
        // The dealer's hand and the split state come from the record, but the player's hand is
        // passed separately, so either hand of a split can be judged.
        BlackJackServerRecord r;
        r.dealerHand = Hand(c.dealer);
        r.splitState = c.splitState;
        EXPECT_EQ(PayoutFactor(r, Hand(c.player)), c.factor)
            << c.player[0] << c.player[1] << " " << c.dealer[0];
    }
}

TEST(NextHand, FilesHandsInTurn)
{
    BlackJackServerRecord r;
    r.hand = Hand({"8S", "TC"});
    r.splitHand = Hand({"8H", "3C"});
    r.doubleState = 2;
    // The first call files the hand just played and moves the split hand into its place. The
    // return value differs from that of the second call, which has no hand left to bring up.
    EXPECT_EQ(NextHand(r), 27);
    EXPECT_EQ(r.hand1Done.count, 2);
    EXPECT_EQ(r.hand.cards[0].value, 8);
    EXPECT_EQ(r.hand.cards[1].value, 3);
    EXPECT_EQ(r.splitHand.count, 0);
    EXPECT_EQ(r.splitState, 2);
    // Cleared, so the double on the first hand does not carry over to the second.
    EXPECT_EQ(r.doubleState, 0);
    EXPECT_EQ(NextHand(r), 26);
    EXPECT_EQ(r.hand2Done.cards[1].value, 3);
}

} // namespace
} // namespace bj
