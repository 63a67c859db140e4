// The Video Poker client and machine against the real server and a scripted one: the
// money of a bet and a hand, the deal without animations, the quit, the money check, the
// restored pseudo buttons and the answers that end the module.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "lumbra/VP/server/VideoPokerPaytable.h"
#include "lumbra/VP/tests/ClientHarness.h"

namespace vp::test {
namespace {

// A pair of jacks with 2, 7 and 9, which is why the answers below carry WONNR=1. It starts with
// "&" so that it can be appended to any answer.
const std::string kDealt = "&CARD1=&TYPE=SPADE&VALUE=11&CARD2=&TYPE=HEART&VALUE=11&CARD3=&TYPE=CLUB&VALUE=2"
                           "&CARD4=&TYPE=DIAMOND&VALUE=7&CARD5=&TYPE=SPADE&VALUE=9";

// A full set of answers for one round that agree with each other only for a bet of 3 coins at
// 0.25. Jacks or better returns 3 x 0.25 = 0.75, the same as the stake, so the balance is 100
// before and after. A test that bets otherwise and plays to the final deal must replace FINALDEAL,
// or the client's money check fails.
std::map<std::string, std::string> GoodAnswers()
{
    return {
        {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000"},
        {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok"},
        {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&WONNR=1" + kDealt},
        {"FINALDEAL",
         "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYWON=0.750000&MONEYLEFT=100.000000"},
        {"ENDPLAY", "command=ENDPLAYANSWER&answer=ok"},
        {"CLIENTEXIT", "command=CLIENTEXITANSWER&answer=ok"},
    };
}

// The tags of the last packet the scripted server took, by name.
std::map<std::string, std::string> TagsOf(const std::string& packet)
{
    // "a=1&b" gives a the text "1" and b an empty one. A name that occurs twice keeps its last
    // value, so this suits FIRSTDEAL requests but not packets with a TYPE for each card.
    std::map<std::string, std::string> tags;
    std::size_t at = 0;
    while (at < packet.size()) {
        std::size_t amp = packet.find('&', at);
        const std::string pair = packet.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
        const std::size_t eq = pair.find('=');
        tags[pair.substr(0, eq)] = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (amp == std::string::npos)
            break;
        at = amp + 1;
    }
    return tags;
}

// Of the scripted 100, 10 is inserted and 90 stays outside. The bet takes 3 x 0.25 = 0.75 from the
// credits and leaves 9.25; the win of 0.75 brings them back to 10.
TEST(VpClient, ABetOfThreeQuartersLeavesTheRestAndTravelsWithSixDecimals)
{
    Table t;
    t.scripted = true;
    t.answers = GoodAnswers();
    t.machine.coinValue = 0.25;
    std::map<std::string, std::string> firstDeal;
    // The hook sees every packet the client sends, and the state picks out the one with the bet.
    // It must be set before Bet, whose Deal press leads to that packet.
    t.clientChannel.SetBeforeSendHook([&](lumbra::MessageChannel& ch) {
        if (t.client->state == client::kSendFirstDeal)
            firstDeal = TagsOf(ch.Out().ToText().value_or(""));
    });
    t.Bet(10, 3);
    EXPECT_DOUBLE_EQ(t.client->money.credits, 9.25);
    EXPECT_DOUBLE_EQ(t.client->money.outside, 90);
    ASSERT_TRUE(t.RunTo(kHold));
    EXPECT_EQ(firstDeal["BET"], "3.000000");
    EXPECT_EQ(firstDeal["COINVALUE"], "0.250000");
    EXPECT_EQ(t.client->rank, 1);
    EXPECT_EQ(t.client->cards[0].value, 11);
    // The fourth scripted card is a diamond, so this pins DIAMOND to suit 0.
    EXPECT_EQ(t.client->cards[3].suit, 0);
    t.Hold("12");
    ASSERT_TRUE(t.RunTo(kBetting));
    EXPECT_DOUBLE_EQ(t.client->money.credits, 10.0);
    EXPECT_DOUBLE_EQ(t.client->money.won, 0.75);
}

// The same hand is played with and without flips, and the rank and money must not depend on them.
// The two jacks are held and 3C 4C 5C are drawn, so the hand stays jacks or better and 5 coins at
// 1.0 return 5.
TEST(VpClient, WithoutAnimationsTheHandPlaysThroughWithoutAFlip)
{
    for (bool animations : {false, true}) {
        SCOPED_TRACE(animations);
        Table t(100);
        t.machine.animations = animations;
        t.Stack({"JS", "JH", "2C", "7D", "9S", "3C", "4C", "5C"});
        t.Bet(5, 5);
        t.Hold("12");
        ASSERT_TRUE(t.RunTo(kBetting));
        // One line covers both runs: no rotated frame without animations, at least one with them.
        EXPECT_EQ(t.machine.rotatedFrames == 0, !animations);
        EXPECT_EQ(t.client->rank, kJacksOrBetter);
        EXPECT_DOUBLE_EQ(t.client->money.won, PaytableCoins(5, kJacksOrBetter) * 1.0);
        // What the client holds inside and outside the machine must add up to the balance the real
        // server keeps.
        EXPECT_DOUBLE_EQ(t.client->money.outside + t.client->money.credits, t.services.balance);
    }
}

// Bet presses Deal without a tick after it, so the deal and the quit are both pending when the
// client next steps. The quit must win: the server gets from BEGINPLAY to its end state without a
// failure, and the balance is untouched.
TEST(VpClient, ADealAndAQuitInOneStepLeadToTheQuit)
{
    Table t(100);
    t.Bet(5, 1);
    t.client->quitRequested = 1;
    EXPECT_EQ(t.RunOut(), -1);
    // The server passes through kOver first and reaches kEnded on the step after, so the loop has
    // to run long enough for both.
    EXPECT_EQ(t.server->state, kEnded);
    EXPECT_DOUBLE_EQ(t.services.balance, 100);
    EXPECT_EQ(t.machine.cfgWrites, 1);
}

// A difference of one cent must stop the client, while mere rounding in the doubles must not. The
// first part has the script report 99.99 where the client counts 90 + 9.25 + 0.75 = 100; the
// second plays a real hand from 12.34.
TEST(VpClient, TheMoneyCheckComparesToTheCent)
{
    {
        Table t;
        t.scripted = true;
        t.answers = GoodAnswers();
        t.answers["FINALDEAL"] =
            "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYWON=0.750000&MONEYLEFT=99.990000";
        t.machine.coinValue = 0.25;
        t.Bet(10, 3);
        t.Hold("");
        EXPECT_EQ(t.RunOut(), -2);
        ASSERT_EQ(t.machine.boxes.size(), 1u);
        EXPECT_EQ(t.machine.boxes[0],
                  "FATAL ERROR: CLIENT: WAITFINALDEALANSWER: Server and client money amounts "
                  "aren't equal! Server: 99.990000 Client: 100.000000");
    }
    // A balance not exact in binary: the real server's "%f" of B - stake + won.
    Table t(12.34);
    t.Stack({"QS", "QH", "2C", "7D", "9S", "3C", "4C", "5C"});
    // Five coins at 0.25 stake 1.25, and the held queens return 5 x 0.25 = 1.25. The server
    // therefore moves no money, while the client has subtracted and added its way back to 12.34.
    t.machine.coinValue = 0.25;
    t.Bet(5, 5);
    t.Hold("12");
    ASSERT_TRUE(t.RunTo(kBetting)) << t.client->message;
    EXPECT_TRUE(t.machine.boxes.empty());
    // The sum may be off in its last bits after those steps, so it is compared with a tolerance.
    EXPECT_NEAR(t.client->money.outside + t.client->money.credits, 12.34 + 0.0, 1e-9);
}

// The restored values reach the machine as floats through takeValue, each judged by itself: a bad
// one is dropped and the default stays, without an error. The expected columns are the state once
// betting opens on a balance of 100.
TEST(VpClient, RestoredPseudoButtonsApplyOnlyWhenPresentFiniteAndInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::map<int32_t, float> replayed;
        double credits, outside, coinsBet, coinValue;
    };
    // The second case is applied whole, as 3.75 + 96.25 makes up the balance and all three values
    // are exact in a float. The third is dropped whole: 6 coins exceed the limit of 5, the credits
    // are negative and 2.0 is no coin value. In the last one the coins bet and the coin value are
    // taken although no credits were restored.
    const Case cases[] = {
        // Credits 0 are not applied: the whole balance stays outside.
        {{{kCreditsButton, 0.0f}, {kMoneyOutsideButton, 0.0f}}, 0, 100, 0, 1},
        {{{kCreditsButton, 3.75f}, {kMoneyOutsideButton, 96.25f}, {kCoinValueButton, 0.25f}},
         3.75,
         96.25,
         0,
         0.25},
        {{{kCoinsBetButton, 6.0f}, {kCreditsButton, -1.0f}, {kCoinValueButton, 2.0f}}, 0, 100, 0, 1},
        {{{kCoinsBetButton, nan}, {kMoneyOutsideButton, std::numeric_limits<float>::infinity()}},
         0,
         100,
         0,
         1},
        {{{kCoinsBetButton, 2.0f}, {kCoinValueButton, 5.0f}}, 0, 100, 2, 5},
    };
    for (const Case& c : cases) {
        Table t(100);
        // The values must be in place before the run, because the machine takes them on the way to
        // betting.
        t.machine.replayed = c.replayed;
        ASSERT_TRUE(t.RunTo(kBetting));
        EXPECT_DOUBLE_EQ(t.client->money.credits, c.credits);
        EXPECT_DOUBLE_EQ(t.client->money.outside, c.outside);
        EXPECT_DOUBLE_EQ(t.client->money.coinsBet, c.coinsBet);
        EXPECT_DOUBLE_EQ(t.machine.coinValue, c.coinValue);
        // The money as it stands is logged after every BEGINPLAYANSWER.
        ASSERT_EQ(t.machine.logged.size(), 4u);
        // The credits are the second of the four values logged. The size assertion above guards
        // this index.
        EXPECT_EQ(t.machine.logged[1],
                  (std::pair<int32_t, float>{kCreditsButton, static_cast<float>(c.credits)}));
    }
}

// One spoiled exchange: the command whose answer is replaced, the answer given for it, and the box
// text after "FATAL ERROR: ".
struct BadAnswer {
    const char* command;
    std::string answer;
    const char* box;
};

// Only one answer is spoiled in each case, so the exchange runs normally up to that command and
// then has to end with -2 and a single box.
TEST(VpClient, EachBadAnswerEndsWithItsText)
{
    // Cards are read in order and the first bad one is named: the answer with VALUE=14 for CARD1
    // also lacks CARD2 to CARD5, yet the text speaks of CARD1. A "fail" without an errormsg gives
    // a box with no SERVER line. Amounts that are negative, infinite, NaN or no number are refused
    // like missing ones, with a text of their own.
    const BadAnswer cases[] = {
        {"CLIENTINIT", "command=CLIENTINITANSWER&answer=fail&errormsg=DB_ERR",
         "CLIENT: WAITCLIENTINIT: Answer != ok\nSERVER: DB_ERR"},
        {"CLIENTINIT", "command=BEGINPLAYANSWER&answer=ok",
         "CLIENT: CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER"},
        {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok",
         "CLIENT: WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT"},
        {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=nan",
         "CLIENT: WAITCLIENTINITANSWER: Can't get moneyamount"},
        {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=fail", "CLIENT: WAITBEGINPLAY: Answer != ok"},
        {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok" + kDealt,
         "CLIENT: WAITFIRSTDEAL: Can't find tag WONNR"},
        {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&WONNR=0&CARD1=&TYPE=SPADE&VALUE=14",
         "CLIENT: Can't get CARD1 data"},
        {"FIRSTDEAL",
         "command=FIRSTDEALANSWER&answer=ok&WONNR=0&CARD1=&TYPE=SPADE&VALUE=3&CARD2=&TYPE=JOKER&VALUE=3",
         "CLIENT: Can't get CARD2 data"},
        {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&WONNR=0&CARD1=&TYPE=SPADE&VALUE=3",
         "CLIENT: Can't find tag CARD2"},
        {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount",
         "CLIENT: WAITFIRSTDEAL: Answer != ok\nSERVER: Invalid bet amount"},
        {"FINALDEAL", "command=FINALDEALANSWER&answer=ok" + kDealt + "&MONEYWON=0&MONEYLEFT=100",
         "CLIENT: WAITFINALDEALANSWER: Can't find tag WONNR"},
        {"FINALDEAL", "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYLEFT=100",
         "CLIENT: WAITFINALDEALANSWER: Can't find tag MONEYWON"},
        {"FINALDEAL", "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYWON=-1&MONEYLEFT=100",
         "CLIENT: WAITFINALDEALANSWER: Can't get moneyWon"},
        {"FINALDEAL", "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYWON=inf&MONEYLEFT=100",
         "CLIENT: WAITFINALDEALANSWER: Can't get moneyWon"},
        {"FINALDEAL", "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYWON=0",
         "CLIENT: WAITFINALDEALANSWER: Can't find tag MONEYLEFT"},
        {"FINALDEAL", "command=FINALDEALANSWER&answer=ok" + kDealt + "&WONNR=1&MONEYWON=0&MONEYLEFT=x",
         "CLIENT: WAITFINALDEALANSWER: Can't get moneyAmount"},
        {"ENDPLAY", "command=ENDPLAYANSWER&answer=fail", "CLIENT: WAITENDPLAYANSWER: Answer != ok"},
        {"ENDPLAY", "command=CLIENTEXITANSWER&answer=ok",
         "CLIENT: WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER"},
    };
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.answer);
        Table t;
        t.scripted = true;
        t.answers = GoodAnswers();
        t.answers[c.command] = c.answer;
        t.machine.coinValue = 0.25;
        int result = 0;
        // Bet and Hold are not used here, since they assert that their states are reached and an
        // early failure such as a bad CLIENTINIT never gets that far. The limit of 3000 ticks ends
        // the loop if the client neither fails nor finishes.
        for (int i = 0; i < 3000 && result == 0; ++i) {
            // The test for no coins bet keeps later ticks from inserting and betting again while
            // the state is still kBetting.
            if (t.client->state == kBetting && t.client->money.coinsBet == 0 && t.machine.bettingOpen) {
                t.machine.InsertMoney(10);
                t.machine.BetCoins(3);
                SetClientFlag(*t.client, 'D');
            }
            // Deal is pressed with no card held, which is enough to send FINALDEAL.
            if (t.client->state == kHold)
                SetClientFlag(*t.client, 'D');
            result = t.Tick();
        }
        EXPECT_EQ(result, -2);
        // The client must send nothing more after the bad answer, so the last command seen is the
        // spoiled one.
        EXPECT_EQ(t.lastCommand, c.command);
        ASSERT_EQ(t.machine.boxes.size(), 1u);
        EXPECT_EQ(t.machine.boxes[0], std::string("FATAL ERROR: ") + c.box);
        EXPECT_EQ(t.machine.cfgWrites, 1);
    }
}

// The ranks are one above the table, one below it, no number, and a number too large for 32 bits.
// Each must count as rank 0 while the hand plays on to the hold, because the cards themselves are
// good.
TEST(VpClient, AnUnreadableRankIsNoFailureAndSelectsNoRow)
{
    for (const char* rank : {"10", "-1", "x", "99999999999"}) {
        Table t;
        t.scripted = true;
        t.answers = GoodAnswers();
        t.answers["FIRSTDEAL"] = std::string("command=FIRSTDEALANSWER&answer=ok&WONNR=") + rank + kDealt;
        t.Bet(10, 3);
        ASSERT_TRUE(t.RunTo(kHold)) << rank;
        EXPECT_EQ(t.client->rank, 0) << rank;
        // The rank also picks the pay-table row to light, so an unusable one must not get through
        // as an index.
        EXPECT_EQ(t.machine.litRank, 0) << rank;
    }
}

} // namespace
} // namespace vp::test
