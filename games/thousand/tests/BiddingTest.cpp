/*
 * Checks what the computer players decide before play begins: how high a hand may bid, when to
 * raise, which cards to discard and whether to give up the contract. Each test lays the cards out
 * in a GameState, sets the few fields a rule reads, calls that rule directly and inspects the
 * result. Players 1 and 2 are computers and player 3 is the human. Holder 0 is the talon, and
 * holder 7 takes the cards player 1 discards.
 */
#include <gtest/gtest.h>

#include "games/thousand/Rules.h"
#include "games/thousand/tests/Helpers.h"

namespace thousand {
namespace {

using namespace test;

// The limit is the marriage sum plus an amount that grows faster than the count: 1 gives 10, 2
// gives 20, 4 gives 50 and 7 gives 120. A full heart suit with one more ace therefore comes to 100
// + 120 = 220.
TEST(EstimateBid, CountsMarriagesAndLimits)
{
    struct Case {
        const char* name;
        std::vector<int> hand;
        int count, marriageSum, limit;
    };
    const Case cases[] = {
        {"ace alone", {H(Ace)}, 1, 0, 10},
        {"ace, ten, king, queen", {H(Ace), H(Ten), H(King), H(Queen)}, 4, 100, 150},
        {"ace, ten, queen, jack without the king", {S(Ace), S(Ten), S(Queen), S(Jack)}, 4, 0, 50},
        {"ace, ten, nine and queen", {D(Ace), D(Ten), D(Nine), D(Queen)}, 4, 0, 50},
        {"king and ten with queen, jack, nine", {H(King), H(Ten), H(Queen), H(Jack), H(Nine)}, 4, 100, 150},
        {"king, ten, jack and nine", {C(King), C(Ten), C(Jack), C(Nine)}, 2, 0, 20},
        {"a full suit and an ace reach the cap of 7",
         {H(Ace), H(Ten), H(King), H(Queen), H(Jack), H(Nine), D(Ace), S(Ace)},
         7,
         100,
         220},
        {"two marriages, no count", {C(Queen), C(King), S(Queen), S(King)}, 0, 100, 100},
    };
    for (const Case& c : cases) {
        GameState g = Holding(2, {});
        Give(g, 1, c.hand);
        Estimate e = EstimateFor(g, 1);
        EXPECT_EQ(e.count, c.count) << c.name;
        EXPECT_EQ(e.marriageSum, c.marriageSum) << c.name;
        EXPECT_EQ(e.limit, c.limit) << c.name;
    }
}

TEST(EstimateBid, DealBonusesGoToTheTwoComputers)
{
    GameState g = Holding(3, {{0, {D(Queen), D(King), H(Nine)}}});
    ScriptedRandom rnd({5});
    EstimateBid(g);
    AddDealBonuses(g, rnd);
    EXPECT_EQ(g.limit[1], 80);
    EXPECT_EQ(g.limit[2], 50);
}

struct BidTable : ::testing::Test {
    GameState g = Holding(0, {});
    void SetUp() override { g.bidValue = 100; }
};

TEST_F(BidTable, ALimitOf110RaisesTo110ThenPasses)
{
    g.limit[2] = 110;
    g.lastBid[1] = 100;
    ASSERT_TRUE(ComputerRaises(g, 2));
    EXPECT_EQ(PreviousBid(g, 2) + 10, 110);
    g.bidValue = 110;
    g.lastBid[2] = 110;
    EXPECT_FALSE(ComputerRaises(g, 2));
}

TEST_F(BidTable, AfterABlind120PlayerTwoStillComparesTheBidValue)
{
    // The blind 120 stands in lastBid while bidValue is still 100. The limit of 110 therefore
    // allows a raise, although the bid made from it is 120 + 10 = 130.
    g.lastBid[1] = 120;
    g.blind = 1;
    g.limit[2] = 110;
    ASSERT_TRUE(ComputerRaises(g, 2));
    EXPECT_EQ(PreviousBid(g, 2) + 10, 130);
}

TEST_F(BidTable, ForcedRaisesAgainstAHumanAt900StopAt240)
{
    g.totals[0] = {0, 0, 900};
    // With every limit at 0, a raise can come only from the forcing rule. The last forced step
    // goes from 230 to 240.
    g.limit = {};
    g.lastBid[3] = 150;
    g.bidValue = 150;
    EXPECT_TRUE(ComputerRaises(g, 1));
    EXPECT_EQ(PreviousBid(g, 1) + 10, 160);
    g.bidValue = 240;
    EXPECT_FALSE(ComputerRaises(g, 1));
    g.bidValue = 230;
    g.surrenderUsed[1] = 1;
    EXPECT_FALSE(ComputerRaises(g, 1)) << "a player that surrendered once is not forced";
    g.surrenderUsed[1] = 0;
    g.forcedRaise = 1;
    EXPECT_TRUE(ComputerRaises(g, 1));
    EXPECT_FALSE(ComputerRaises(g, 2)) << "player 2 only to its limit once player 1 has forced";
    g.passed[3] = 1;
    EXPECT_FALSE(ComputerRaises(g, 1));
}

TEST(Discards, AceAndTenAloneGiveUpTheTen)
{
    GameState g = Holding(
        2, {{1, {S(Ace), S(Ten), H(Ace), H(Ten), H(King), H(Queen), D(Ace), D(Ten), D(King), D(Queen)}}});
    g.declarer = 1;
    DiscardFromTalon(g, 1);
    EXPECT_EQ(CardsOf(g, 7), (std::vector<int>{H(Ten), H(Ace), S(Ten)}));
    EXPECT_TRUE(Holds(g, 1, S(Ace)));
    EXPECT_EQ(g.discardCount, 3);

    GameState human = g;
    DiscardFromTalon(human, 3);
    EXPECT_EQ(human.cardState, g.cardState);
}

TEST(Contract, ComputerSurrendersOnlyBelowContractLess40AndOncePerGame)
{
    GameState g = Holding(2, {{1, {H(Ace), D(Ace), C(Ace)}}}); // limit 30
    struct Case {
        int contract;
        int used;
        bool surrender;
        int newContract;
    };
    // The hand is worth 30. A contract of 70 is kept because 70 - 40 is not above 30, 80 is
    // surrendered because 40 is, and 20 is lifted to the 30 the hand allows.
    const Case cases[] = {{70, 0, false, 70}, {80, 0, true, 80}, {80, 1, false, 80}, {20, 0, false, 30}};
    for (const Case& c : cases) {
        g.contract = c.contract;
        g.surrenderUsed[1] = c.used;
        ContractDecision d = DecideContract(g, 1);
        EXPECT_EQ(d.surrender, c.surrender) << c.contract;
        EXPECT_EQ(d.contract, c.newContract) << c.contract;
    }
}

} // namespace
} // namespace thousand
