// Whole hands of the client against the real server over a joined channel pair: every
// decision, the money on both sides, the result text and sounds, and leaving.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "lumbra/bj/testing/ClientHarness.h"

namespace bj::test {
namespace {

// One hand from bet to result. `actions` mixes two kinds of answer: y and n go to the insurance
// box, the other letters to the decisions. The balance includes all stakes, so a doubled 25 that
// wins ends at 1050.
struct HandCase {
    const char* name;
    std::vector<std::string> cards; // player, player, up card, then as drawn
    double bet;
    const char* actions;             // S stand, H hit, O double, P split at the decisions; y/n insurance
    const char* result;              // the result sentence
    double balance;                  // after the hand, on both sides
    std::vector<std::string> sounds; // among the sounds played
};

// The cards can be traced by hand. In the split row the eights get TS and 2D; the first stands on
// 18, the second hits 9H for 19, and the dealer's 9C and 8C make 17, so both win 25. With 20 bet
// and insured against a natural, the bet loses 20 and the 10 of insurance wins 20, leaving 1000;
// declined, it ends at 980. Against 7S the bet wins 20 and the insurance loses 10, giving 1010.
const HandCase kHands[] = {
    {"stand and lose", {"TD", "7H", "9C", "9S"}, 25, "S", "Dealer wins", 975, {"../wav/DeaWins.wav"}},
    {"hit then stand and win",
     {"5D", "6H", "TC", "9S", "7D"},
     25,
     "HS",
     "You win $25.00",
     1025,
     {"../wav/PlyWins.wav"}},
    {"double takes its card without a click",
     {"5D", "6H", "9C", "TS", "8D"},
     25,
     "O",
     "You win $50.00",
     1050,
     {}},
    {"natural pays three to two", {"AD", "KH", "7C"}, 25, "", "You win $37.50", 1037.5, {}},
    {"bust loses without the dealer drawing",
     {"TD", "6H", "9C", "KS"},
     25,
     "H",
     "Dealer wins",
     975,
     {"../wav/Bust.wav"}},
    {"push returns the stake", {"TD", "8H", "TC", "8S"}, 25, "S", "Push", 1000, {"../wav/Push.wav"}},
    {"split wins both hands",
     {"8D", "8H", "9C", "TS", "2D", "9H", "8C"},
     25,
     "PSHS",
     "You win $25.00 on hand 1 and $25.00 on hand 2",
     1050,
     {}},
    {"split aces stand by themselves",
     {"AD", "AH", "9C", "KS", "5D", "8C"},
     25,
     "P",
     "You win $25.00 on hand 1 and dealer wins on hand 2",
     1000,
     {}},
    {"insurance taken against a dealer natural",
     {"TD", "9H", "AC", "KS"},
     20,
     "Sy",
     "Dealer wins",
     1000,
     {"../wav/Insuranc.wav", "../wav/inswins.wav"}},
    {"insurance declined against a dealer natural",
     {"TD", "9H", "AC", "KS"},
     20,
     "Sn",
     "Dealer wins",
     980,
     {"../wav/Insuranc.wav"}},
    {"insurance taken and lost", {"TD", "9H", "AC", "7S"}, 20, "Sy", "You win $20.00", 1010, {}},
};

TEST(ClientHands, EveryDecisionAgainstTheServer)
{
    for (const HandCase& c : kHands) {
        SCOPED_TRACE(c.name);
        Table t(1000);
        t.Stack(c.cards);
        // The insurance answers are queued before the first step, because the box is answered
        // inside a client step, where the test cannot step in.
        for (const char* a = c.actions; *a; ++a)
            if (*a == 'y' || *a == 'n')
                t.host.answers.push_back(*a == 'y' ? 6 : 7);
        t.Bet(c.bet);
        // Decide() waits for the next decision before it sends its letter, so after a split the
        // later letters reach the second hand without extra handling.
        for (const char* a = c.actions; *a; ++a)
            if (*a != 'y' && *a != 'n')
                t.Decide(*a);
        ASSERT_TRUE(t.RunTo(kResultWait)) << "state " << t.client->state;
        EXPECT_EQ(t.client->resultText, c.result);
        EXPECT_EQ(t.host.status, std::string("Press anywhere to continue - ") + c.result);
        EXPECT_DOUBLE_EQ(t.services.balance, c.balance);
        EXPECT_DOUBLE_EQ(t.client->money, c.balance);
        // The bet is already cleared at the prompt, so the finished stake cannot be dealt again by
        // accident.
        EXPECT_EQ(t.client->bet, 0);
        // Only the listed sounds are required; others may play, and the order is not checked.
        for (const auto& s : c.sounds)
            EXPECT_TRUE(t.host.Played(s)) << s;
        t.Continue();
        EXPECT_EQ(t.host.enabled.count(14), 1u);
        // When betting opens again the server is already waiting for the next deal, so both sides
        // start the new hand together.
        EXPECT_EQ(t.server->state, bj::kWaitFirstDeal);
    }
}

// The buttons of the decision follow the hand: a pair offers Split, a natural nothing.
TEST(ClientHands, DecisionButtons)
{
    struct Case {
        std::vector<std::string> cards;
        std::set<int> rows;
    };
    // Row 9 is there for K and Q as well as for two eights, so a pair goes by card value, not by
    // rank. Three cards are enough, since no case goes beyond the first decision.
    const Case cases[] = {
        {{"8D", "8H", "9C"}, {9, 10, 11, 12}},
        {{"KD", "QH", "9C"}, {9, 10, 11, 12}},
        {{"9D", "8H", "9C"}, {10, 11, 12}},
        {{"AD", "KH", "9C"}, {}},
    };
    for (const Case& c : cases) {
        Table t(1000);
        t.Stack(c.cards);
        t.Bet(10);
        ASSERT_TRUE(t.RunTo(kDecision));
        // The whole set is compared, so a button left enabled from betting would fail too.
        EXPECT_EQ(t.host.enabled, c.rows) << c.cards[0] << c.cards[1];
    }
}

TEST(ClientHands, DealWaitsForTheMinimumBet)
{
    Table t(1000);
    // 4 stands for a bet below the table's minimum, so the Deal that Bet() requests has to be
    // refused.
    t.Bet(4);
    for (int i = 0; i < 20; ++i)
        t.Tick();
    EXPECT_EQ(t.client->state, kBetting);
    // If the request stayed set, raising the bet later would deal without a new press.
    EXPECT_EQ(t.client->dealRequested, 0) << "a refused Deal is not kept for later";
}

TEST(ClientHands, LowCreditIsShownAndBettingStillOpens)
{
    Table t(0);
    ASSERT_TRUE(t.RunTo(kBetting));
    // RunTo stops as soon as the state is reached; this tick runs the betting step itself.
    t.Tick();
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0], "Black Jack: Your credit balance is low.");
    EXPECT_EQ(t.client->bettingOpen, 1);
}

TEST(ClientHands, LeavingAfterAHandEndsBothSides)
{
    Table t(1000);
    t.Stack({"TD", "7H", "9C", "9S"});
    t.Bet(25);
    t.Decide('S');
    ASSERT_TRUE(t.RunTo(kResultWait));
    // Only the quit is requested, not the continue, so it has to get the client past the prompt by
    // itself.
    t.client->quitRequested = 1;
    ASSERT_TRUE(t.RunTo(kBetting));
    // PlaceBet may have played when betting first opened, so only the last sound matters. Asking
    // Played() first also keeps back() off an empty list.
    EXPECT_FALSE(t.host.Played("../wav/PlaceBet.wav") && t.host.sounds.back() == "../wav/PlaceBet.wav")
        << "no PlaceBet voice on the way out";
    // -1 is the orderly end, in contrast to the -2 of a fatal box.
    EXPECT_EQ(t.RunOut(), -1);
    EXPECT_EQ(t.client->state, kLeave);
    EXPECT_EQ(t.serverResult, -1);
    EXPECT_EQ(t.host.cfgWrites, 1);
    EXPECT_DOUBLE_EQ(t.services.balance, 975);
}

// A replayed game answers the insurance question and the re-bet from its log, without a box.
TEST(ClientHands, RecordedAnswersStandInForTheBoxes)
{
    Table t(1000);
    // The recorded steps carry an offset of 10000: 10040 gives a last bet of 40, and 10006 gives
    // 6, the yes of the insurance box.
    t.host.recorded = {{kLastBetButton, 10040}, {kInsurance1Button, 10006}};
    t.Stack({"TD", "9H", "AC", "KS"});
    ASSERT_TRUE(t.RunTo(kBetting));
    EXPECT_EQ(t.client->lastBet, 40);
    t.Bet(20);
    t.Decide('S');
    ASSERT_TRUE(t.RunTo(kResultWait));
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_DOUBLE_EQ(t.services.balance, 1000) << "the recorded yes insured the hand";
    const std::vector<std::pair<int32_t, int32_t>> logged = {{kLastBetButton, 10040},
                                                             {kInsurance1Button, 10006}};
    // Replayed answers are logged again in the order they were used, so a replay leaves the same
    // log as the game it repeats.
    EXPECT_EQ(t.host.logged, logged);
}

} // namespace
} // namespace bj::test
