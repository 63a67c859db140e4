/*
 * Checks everything that happens to the cards between shuffling and bidding: the random deal, the
 * exchange of certain queens and kings for nines, and the checks that void a deal or let the human
 * trade nines. The deal tests feed DealCards a scripted or seeded generator and count cards per
 * holder. The others place cards by hand and compare holders or the returned VoidReason. The
 * opener is the player after lastOpener, so a value of 0 makes player 1 open and 2 makes the human
 * open.
 */
#include <gtest/gtest.h>

#include "games/thousand/Rules.h"
#include "games/thousand/tests/Helpers.h"
#include "platform/kernel/clock.h"

namespace thousand {
namespace {

using namespace test;

std::array<int, 10> Counts(const GameState& g)
{
    // One slot for each holder from 0 to 9. A negative or larger holder makes at() throw, so a bad
    // value fails the test and is not lost from the count.
    std::array<int, 10> n{};
    for (int h : g.cardState)
        ++n.at(static_cast<size_t>(h));
    return n;
}

TEST(DealCards, NeverOverfillsAHolderWhateverTheGenerator)
{
    // Long runs of one value: the talon fills after three and every further 0 is drawn again.
    std::vector<std::vector<int32_t>> scripts = {
        {0, 0, 0, 0, 0, 0, 1, 2, 3}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 1, 0}, {4, 8, 12, 1, 5, 2, 6, 3, 7}};
    for (const auto& s : scripts) {
        GameState g;
        ScriptedRandom rnd(s);
        DealCards(g, rnd);
        auto n = Counts(g);
        EXPECT_EQ(n[0], 3);
        EXPECT_EQ(n[1], 7);
        EXPECT_EQ(n[2], 7);
        EXPECT_EQ(n[3], 7);
        EXPECT_EQ(g.dealCounts, (std::array<int32_t, 4>{3, 7, 7, 7}));
        // A deal without refusals needs one draw for each of the 24 cards. More draws than that
        // prove that a full holder was met and another value was drawn.
        EXPECT_GT(rnd.Draws(), 24u);
    }
    // One generator serves all 200 deals, so each deal continues the sequence where the last one
    // stopped.
    LcgRandom lcg(99);
    for (int i = 0; i < 200; ++i) {
        GameState g;
        DealCards(g, lcg);
        auto n = Counts(g);
        ASSERT_EQ(n[0] + n[1] + n[2] + n[3], 24);
        ASSERT_EQ(n[0], 3);
        ASSERT_EQ(n[3], 7);
    }
}

TEST(DealCards, TwoDealsWithinOneClockSecondDiffer)
{
    win::clock::SetVirtual(true);
    // The generator is seeded once and shared by both deals. Taking a new seed from the clock for
    // each deal would give the same cards twice within one second.
    LcgRandom rnd(SeedFromClock());
    GameState a, b;
    DealCards(a, rnd);
    DealCards(b, rnd);
    EXPECT_NE(a.cardState, b.cardState);
}

TEST(Exchange, TakesTheFirstTwoHitsOfACycle)
{
    struct Case {
        const char* name;
        GameState g;
        int32_t counterBefore;
        std::vector<std::pair<int, int>> expect; // card, holder
        int32_t counterAfter;
    };
    // The counter advances on each hit, even when a swap changes nothing because one hand holds
    // both cards. In the third case four hits take it from 0 to 4, but only the first two cards
    // move. In the last case two hits starting at 5 move nothing and bring it back to 0.
    std::vector<Case> cases = {
        {"queen of hearts to the holder of the nine of diamonds",
         Holding(2, {{3, {H(Queen)}}, {1, {D(Nine)}}}),
         0,
         {{H(Queen), 1}, {D(Nine), 3}},
         1},
        {"queen of hearts with the nine of diamonds: both stay",
         Holding(2, {{3, {H(Queen), D(Nine)}}}),
         0,
         {{H(Queen), 3}, {D(Nine), 3}},
         1},
        {"all four in a fresh game: the first two go",
         Holding(0, {{3, {H(Queen), D(King), C(Queen), S(King)}}}),
         0,
         {{H(Queen), 0}, {D(King), 0}, {C(Queen), 3}, {S(King), 3}, {D(Nine), 3}, {H(Nine), 3}},
         4},
        {"counter 5 hit twice ends the cycle",
         Holding(1, {{3, {H(Queen), D(King)}}}),
         5,
         {{H(Queen), 3}, {D(King), 3}},
         0},
    };
    for (auto& c : cases) {
        c.g.exchangeCounter = c.counterBefore;
        ApplyExchange(c.g);
        for (auto [card, holder] : c.expect)
            EXPECT_EQ(c.g.cardState[static_cast<size_t>(card)], holder) << c.name << " card " << card;
        EXPECT_EQ(c.g.exchangeCounter, c.counterAfter) << c.name;
    }
}

TEST(DealChecks, VoidOrdersAndTheHumansNines)
{
    // Hands of 7 with at least 17 points each unless said otherwise; talon of 3.
    struct Case {
        const char* name;
        GameState g;
        int lastOpener;
        bool first;
        VoidReason reason;
    };
    // Player 1 holds four nines and is to open.
    GameState nines = Holding(2, {{1, {H(Nine), D(Nine), C(Nine), S(Nine), H(Ace), D(Ace), C(Ace)}},
                                  {0, {H(Ten), D(Ten), S(Ace)}},
                                  {3, {H(Jack), H(Queen), H(King), D(Jack), D(Queen), D(King), C(Ten)}}});
    // Player 1 with three nines to open, player 2 with a hand of 14 points.
    GameState low = Holding(3, {{1, {H(Nine), D(Nine), C(Nine), H(Ace), D(Ace), C(Ace), S(Ace)}},
                                {0, {H(Ten), D(Ten), S(Ten)}},
                                {2, {S(Nine), H(Jack), D(Jack), C(Jack), S(Jack), H(Queen), D(Queen)}}});
    GameState talon = Holding(2, {{0, {H(Nine), H(Jack), D(Nine)}},
                                  {1, {H(Queen), H(King), H(Ten), H(Ace), D(Jack), D(Queen), D(King)}},
                                  {3, {C(Ace), S(Nine), S(Jack), S(Queen), S(King), S(Ten), S(Ace)}}});
    // The same low state gives two reasons, because only the first flag changes which check is
    // made first. In the talon state the three cards are worth 0 + 2 + 0 = 2 points. In the last
    // row player 2 opens, so the four nines of player 1 do not count.
    std::vector<Case> cases = {
        {"computer opener with four nines", nines, 0, false, VoidReason::Nines},
        {"low hand comes before the nines", low, 0, false, VoidReason::LowHand},
        {"first deal: the nines come first", low, 0, true, VoidReason::Nines},
        {"talon below 5", talon, 0, false, VoidReason::Talon},
        {"nines of a computer that does not open", nines, 1, false, VoidReason::None},
    };
    for (auto& c : cases) {
        c.g.lastOpener = c.lastOpener;
        EXPECT_EQ(RunDealChecks(c.g, c.first), c.reason) << c.name;
    }
}

TEST(DealChecks, TheHumanOpenerTradesNinesForTalonCardsButNeverATalonNine)
{
    // Four nines: the nine of spades stays, the others go for the three talon cards.
    GameState g = Holding(1, {{3, {H(Nine), D(Nine), C(Nine), S(Nine), H(Ace), D(Ace), C(Ace)}},
                              {0, {H(Ten), D(Ten), S(Ten)}}});
    g.lastOpener = 2;
    RunDealChecks(g, false);
    EXPECT_EQ(CardsOf(g, 3), (std::vector<int>{H(Ten), H(Ace), D(Ten), D(Ace), C(Ace), S(Nine), S(Ten)}));
    EXPECT_EQ(CardsOf(g, 0), (std::vector<int>{H(Nine), D(Nine), C(Nine)}));
    EXPECT_EQ(g.openerNines, 2);

    // Three nines and a talon holding the nine of spades: only two trades are possible.
    GameState h = Holding(2, {{3, {H(Nine), D(Nine), C(Nine), H(Ace), D(Ace), C(Ace), S(Ace)}},
                              {0, {S(Nine), H(Ten), D(Ten)}}});
    // The nine already in the talon is not handed out, which leaves two cards to trade for. The
    // nines of diamonds and clubs go and the nine of hearts stays.
    h.lastOpener = 2;
    RunDealChecks(h, false);
    EXPECT_EQ(CardsOf(h, 0), (std::vector<int>{D(Nine), C(Nine), S(Nine)}));
    EXPECT_TRUE(Holds(h, 3, H(Nine)));
}

} // namespace
} // namespace thousand
