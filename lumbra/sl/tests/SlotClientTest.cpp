/*
 * Drives the slot client's state machine by hand and checks its states, packets, view calls and
 * money. For the checks of answers, DriveTo feeds a lone client valid answers up to the one under
 * test, a bad one follows, and FatalEnd steps through the shutdown and returns the text of the
 * error box. Tests that need both ends join the client to a server and run the two tick by tick,
 * with the packets of both sides in one list. Scripted draws must be set before the server answers
 * a spin, since they become the stops and so decide the win.
 */
#include "lumbra/sl/SlotClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lumbra/sl/tests/ClientHarness.h"

namespace lumbra::sl {
namespace {

using test::JoinedPair;
using test::SoloClient;

// The six awaited answers, each reached with valid answers before it.
enum Awaited { kInit, kBegin, kSpinA, kEnd, kEndQuit, kExit };

// Rows without a data tag also have null for the last two messages, so `tag` must be looked at
// before variants are built from them.
struct AwaitedCase {
    Awaited which;
    int32_t state;
    const char* command;
    const char* tag; // null: nothing beyond the answer
    const char* wrongCommand;
    const char* notOk;
    const char* missing;
    const char* unreadable;
};

// The texts are compared in full, so their uneven wording counts: "moneyamount" in the first row,
// "moneyAmount" in the second. ENDPLAYANSWER stands in two rows because two states wait for it,
// with different messages.
const AwaitedCase kAwaited[] = {
    {kInit, kWaitClientInitAnswer, "CLIENTINITANSWER", "MONEYAMOUNT",
     "CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER", "WAITCLIENTINIT: Answer != ok",
     "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT", "WAITCLIENTINITANSWER: Can't get moneyamount"},
    {kBegin, kWaitBeginPlayAnswer, "BEGINPLAYANSWER", "MONEYAMOUNT",
     "WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER", "WAITBEGINPLAY: Answer != ok",
     "WAITBEGINPLAYANSWER: Can't find tag MONEYAMOUNT", "WAITBEGINPLAYANSWER: Can't get moneyAmount"},
    {kSpinA, kWaitSpinAnswer, "SPINANSWER", "WINLIST",
     "WAITSPINANSWER: Invalid answerstring: wanted SPINANSWER", "WAITSPINANSWER: Answer != ok",
     "WAITSPINANSWER: Can't find tag WINLIST", "WAITSPINANSWER: Can't get WINLIST data"},
    {kEnd, kWaitEndPlayAnswer, "ENDPLAYANSWER", nullptr,
     "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER", "WAITENDPLAYANSWER: Answer != ok",
     nullptr, nullptr},
    {kEndQuit, kWaitEndPlayQuitAnswer, "ENDPLAYANSWER", nullptr,
     "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
     "WAITENDPLAYQUITANSWER: Answer != ok", nullptr, nullptr},
    {kExit, kWaitClientExitAnswer, "CLIENTEXITANSWER", nullptr,
     "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER",
     "WAITCLIENTEXITANSWER: Answer != ok", nullptr, nullptr},
};

// The enum is not one straight path: kEndQuit and kExit branch off after BEGINPLAYANSWER through a
// quit, while kEnd is reached through a spin. The function returns with the awaited state reached
// and its answer not yet given, so the caller can supply a good or a bad one.
void DriveTo(SoloClient& s, Awaited which)
{
    s.StepUntil(kWaitClientInitAnswer);
    if (which == kInit)
        return;
    s.Answer("command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000");
    s.StepUntil(kWaitBeginPlayAnswer);
    if (which == kBegin)
        return;
    s.Answer("command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=100.000000");
    if (which == kEndQuit || which == kExit) {
        // Set before the client steps on, so it ends the play from here without a bet, and the
        // spin states are passed by.
        s.c->quitRequested = 1;
        s.StepUntil(kWaitEndPlayQuitAnswer);
        if (which == kEndQuit)
            return;
        s.Answer("command=ENDPLAYANSWER&answer=ok");
        s.StepUntil(kWaitClientExitAnswer);
        return;
    }
    // Five coins less the one bet leave a credit of 4, the figure WinListAndMoneyMustReadWhole
    // adds its win to.
    s.Window().Insert(5);
    s.Window().BetOne();
    s.Window().Spin();
    s.StepUntil(kWaitSpinAnswer);
    if (which == kSpinA)
        return;
    s.Answer("command=SPINANSWER&answer=ok&WINLIST=1,3,5,0.000000");
    s.StepUntil(kWaitEndPlayAnswer);
}

// Steps through the fatal end; the box text.
std::string FatalEnd(SoloClient& s)
{
    EXPECT_EQ(s.c->state, kFatalWriteCfg);
    EXPECT_EQ(s.ch.IsHolding(), 1) << "the failed answer stays held";
    // The end takes several steps: the configuration is written in the first, the result is 0
    // twice, then -2. The fourth step shows that -2 stays once it is reached.
    EXPECT_EQ(s.Step(), 0);
    EXPECT_EQ(s.view.Count("WriteCasinoCfg"), 1);
    EXPECT_EQ(s.Step(), 0);
    EXPECT_EQ(s.Step(), -2);
    EXPECT_EQ(s.Step(), -2);
    EXPECT_EQ(s.link->sent.size(), s.link->sendCalls) << "nothing sent after the failure";
    const std::string prefix = "MessageBox(FATAL ERROR|";
    // Cuts off the prefix and the closing parenthesis. "MessageBox(FATAL ERROR|busy)" has 28
    // characters and the prefix 23, so 28 - 23 - 1 = 4 are kept: "busy".
    for (const std::string& e : s.view.log)
        if (e.rfind(prefix, 0) == 0)
            return e.substr(prefix.size(), e.size() - prefix.size() - 1);
    ADD_FAILURE() << "no fatal box";
    return {};
}

TEST(SlotClientChecks, EachAwaitedAnswerInTheOrderOfItsChecks)
{
    for (const AwaitedCase& a : kAwaited) {
        struct Variant {
            std::string answer;
            const char* message;
        };
        // The value 1 is no complete WINLIST, but the first four variants fail at the command or
        // the answer, before the tag's value matters.
        std::string tag = a.tag ? std::string("&") + a.tag + "=1" : "";
        // The added X and "okay" show that both values are compared whole and not as prefixes. A
        // missing command gives the same message as a wrong one, and a missing answer the same as
        // one that is not ok.
        std::vector<Variant> variants = {
            {std::string("command=") + a.command + "X&answer=ok" + tag, a.wrongCommand},
            {std::string("answer=ok") + tag, a.wrongCommand},
            {std::string("command=") + a.command + "&answer=okay" + tag, a.notOk},
            {std::string("command=") + a.command + tag, a.notOk},
        };
        if (a.tag) {
            variants.push_back({std::string("command=") + a.command + "&answer=ok", a.missing});
            variants.push_back(
                {std::string("command=") + a.command + "&answer=ok&" + a.tag + "=abc", a.unreadable});
            variants.push_back(
                {std::string("command=") + a.command + "&answer=ok&" + a.tag + "=", a.unreadable});
            // Found only after the answer tag: a tag before it is not seen.
            variants.push_back({std::string(a.tag) + "=1&command=" + a.command + "&answer=ok", a.missing});
        }
        // A failed answer ends the client for good, so each variant needs a fresh one: three rows
        // with a tag give 8 variants each, three without give 4, 36 runs in all.
        for (const Variant& v : variants) {
            SoloClient s;
            DriveTo(s, a.which);
            // A copy from just before the bad answer; a refused answer must leave credit and money
            // as they were.
            SlotClient before = *s.c;
            s.Answer(v.answer);
            EXPECT_EQ(s.c->message, v.message) << v.answer;
            EXPECT_EQ(s.c->credit, before.credit) << v.answer;
            EXPECT_EQ(s.c->money, before.money) << v.answer;
            EXPECT_EQ(FatalEnd(s), std::string("CLIENT: ") + v.message) << v.answer;
        }
    }
}

TEST(SlotClientChecks, ServerErrorTextJoinsTheBoxAndIsCutToFit)
{
    struct Case {
        const char* errormsg;
        std::string box;
    };
    // Must outlive the loop, as the last case keeps a pointer into it. The client text has 36
    // characters and the server label with its line break 9, so 114 of the 300 letters fit into
    // the 159.
    const std::string longText(300, 'e');
    const std::string client = "CLIENT: WAITSPINANSWER: Answer != ok";
    // A plus sign in the packet is read back as a space. Without an errormsg the box has no SERVER
    // line at all.
    const Case cases[] = {
        {"Invalid+bet+list", client + "\nSERVER: Invalid bet list"},
        {nullptr, client},
        {longText.c_str(), (client + "\nSERVER: " + longText).substr(0, 159)},
    };
    for (const Case& c : cases) {
        SoloClient s;
        DriveTo(s, kSpinA);
        std::string answer = "command=SPINANSWER&answer=fail";
        if (c.errormsg)
            answer += std::string("&errormsg=") + c.errormsg;
        s.Answer(answer);
        std::string box = FatalEnd(s);
        EXPECT_EQ(box, c.box);
        EXPECT_LE(box.size(), 159u);
    }
    // Looked for from the first tag, wherever it stands.
    SoloClient s;
    DriveTo(s, kBegin);
    s.Answer("errormsg=busy&command=BEGINPLAYANSWER&answer=fail");
    EXPECT_EQ(FatalEnd(s), "CLIENT: WAITBEGINPLAY: Answer != ok\nSERVER: busy");
}

TEST(SlotClientChecks, WinListAndMoneyMustReadWhole)
{
    // In turn: the win missing, the win empty, a stop above 21, a negative stop, a negative win, a
    // win that is not finite (twice), the wrong separator, and a stop that is no number.
    const char* badWinLists[] = {"1,3,5",     "1,3,5,",    "1,3,22,0", "-1,3,5,0", "1,3,5,-1",
                                 "1,3,5,nan", "1,3,5,inf", "1;3;5;0",  "x,3,5,0"};
    for (const char* w : badWinLists) {
        SoloClient s;
        DriveTo(s, kSpinA);
        // None of the lists contains a 7, so a partly stored list would show. "1,3,5,-1" has three
        // good stops and fails at the win, and even then the old stops must remain.
        s.module.stops = {7, 7, 7};
        double credit = s.c->credit;
        s.Answer(std::string("command=SPINANSWER&answer=ok&WINLIST=") + w);
        EXPECT_EQ(s.c->message, "WAITSPINANSWER: Can't get WINLIST data") << w;
        EXPECT_EQ(s.c->credit, credit) << w;
        EXPECT_EQ(s.c->win, 0) << w;
        EXPECT_EQ(s.module.stops, (SlotStops{7, 7, 7})) << w;
    }
    // The C library's number parsing accepts "nan" and "inf", so being readable as a number is not
    // enough: the amount must be finite as well.
    const char* badMoney[] = {"nan", "inf", "-inf", "x1", ""};
    for (const char* m : badMoney) {
        SoloClient s;
        DriveTo(s, kInit);
        s.Answer(std::string("command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=") + m);
        EXPECT_EQ(s.c->message, "WAITCLIENTINITANSWER: Can't get moneyamount") << m;
        EXPECT_EQ(s.c->money, 0) << m;
    }
    SoloClient s;
    DriveTo(s, kSpinA);
    // Command, answer and tag names match in either case. 21 is the highest stop accepted, against
    // 22 refused above, and the win may be written with an exponent: 1e3 is 1000.
    s.Answer("command=spinanswer&answer=OK&winlist=21,0,10,1e3");
    EXPECT_EQ(s.c->state, kSpinning2);
    EXPECT_EQ(s.module.stops, (SlotStops{21, 0, 10}));
    EXPECT_EQ(s.c->win, 1000);
    EXPECT_EQ(s.c->credit, 4 + 1000);
}

TEST(SlotClientFlow, QuitBeforeAnyCoin)
{
    JoinedPair p;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.c->quitRequested = 1;
    ASSERT_TRUE(p.RunUntil([&] { return p.clientResult != 0; }));
    // The run stopped on the client's result; one more tick is given before the server's is read.
    p.Tick();
    EXPECT_EQ(p.clientResult, -1);
    EXPECT_EQ(p.serverResult, -1);
    // With no bet made, ENDPLAY follows BEGINPLAYANSWER directly and no SPIN is sent. Both ends
    // finish with -1, the orderly end, where a fatal error gives -2.
    const std::vector<std::string> expected = {
        "command=CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000",
        "command=BEGINPLAY",  "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=100.000000",
        "command=ENDPLAY",    "command=ENDPLAYANSWER&answer=ok",
        "command=CLIENTEXIT", "command=CLIENTEXITANSWER&answer=ok",
    };
    EXPECT_EQ(p.packets, expected);
    EXPECT_EQ(p.ClientLink().ExitNotices(), 1);
    EXPECT_EQ(p.view.log.back(), "WriteCasinoCfg");
}

TEST(SlotClientFlow, SpinRequestWithoutBetWaitsForTheBet)
{
    JoinedPair p;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.Window().Insert(5);
    p.Window().Spin(); // Enter with nothing on the line
    for (int i = 0; i < 30; ++i)
        p.Tick();
    EXPECT_EQ(p.c->state, kWaitBet);
    // The four are the CLIENTINIT and BEGINPLAY requests with their answers, so no SPIN went out
    // in the thirty ticks.
    EXPECT_EQ(p.packets.size(), 4u);
    // Spin() is not called again: the earlier request is still pending and takes effect once a bet
    // is there. BET then carries the number of coins and the coin value.
    p.Window().BetOne();
    p.services.draws = {1, 3, 5};
    ASSERT_TRUE(p.RunToState(kWaitBeginPlayAnswer));
    EXPECT_EQ(p.packets[4], "command=SPIN&BET=1.000000,1.000000");
    EXPECT_EQ(p.services.balance, 99);
}

// Bet one, cash out, Enter: the spin must wait for a new bet instead of sending none.
TEST(SlotClientFlow, CashOutAfterBettingSendsNoEmptySpin)
{
    JoinedPair p;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.Window().Insert(5);
    p.Window().BetOne();
    ASSERT_TRUE(p.RunToState(kWaitSpinRequest));
    // Returns the coin on the line along with the other four, which is why money is back at 100
    // below. The client must notice that the bet is gone and go back to kWaitBet.
    p.Window().CashOut();
    p.Window().Spin();
    for (int i = 0; i < 30; ++i)
        p.Tick();
    EXPECT_EQ(p.c->state, kWaitBet);
    EXPECT_EQ(p.c->spinRequested, 1) << "kept for the next bet";
    EXPECT_EQ(p.serverResult, 0);
    EXPECT_EQ(p.packets.size(), 4u) << p.packets.back();
    EXPECT_EQ(p.c->money, 100);

    p.Window().Insert(1);
    p.Window().BetOne();
    p.services.draws = {0, 1, 3};
    // Four opening packets and six for the round: SPIN, ENDPLAY and BEGINPLAY with their answers.
    // The credit is 1 - 1 + 2 = 2 and the server's balance 100 - 1 + 2 = 101.
    ASSERT_TRUE(p.RunUntil([&] { return p.packets.size() == 10 && p.c->state == kWaitBet; }));
    EXPECT_EQ(p.packets[4], "command=SPIN&BET=1.000000,1.000000");
    EXPECT_EQ(p.packets[5], "command=SPINANSWER&answer=ok&WINLIST=0,1,3,2.000000");
    EXPECT_EQ(p.c->credit, 2);
    EXPECT_EQ(p.services.balance, 101);
}

TEST(SlotClientFlow, QuitDuringASpinLeavesAfterTheNextBeginPlay)
{
    JoinedPair p;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.Window().Insert(3);
    p.Window().BetThree();
    p.services.draws = {2, 6, 12};
    ASSERT_TRUE(p.RunToState(kStopReel1));
    // The spin has been answered by now, so the round is played out, payout included, before the
    // quit takes effect.
    p.c->quitRequested = 1;
    ASSERT_TRUE(p.RunUntil([&] { return p.clientResult != 0; }));
    p.Tick();
    EXPECT_EQ(p.clientResult, -1);
    EXPECT_EQ(p.serverResult, -1);
    // The balance is 100 - 3 + 12 = 109. The quit is acted on after the new BEGINPLAYANSWER, hence
    // a second ENDPLAY with no SPIN before it.
    const std::vector<std::string> tail = {
        "command=SPIN&BET=3.000000,1.000000",
        "command=SPINANSWER&answer=ok&WINLIST=2,6,12,12.000000",
        "command=ENDPLAY",
        "command=ENDPLAYANSWER&answer=ok",
        "command=BEGINPLAY",
        "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=109.000000",
        "command=ENDPLAY",
        "command=ENDPLAYANSWER&answer=ok",
        "command=CLIENTEXIT",
        "command=CLIENTEXITANSWER&answer=ok",
    };
    ASSERT_EQ(p.packets.size(), 4 + tail.size());
    EXPECT_EQ(std::vector<std::string>(p.packets.begin() + 4, p.packets.end()), tail);
    EXPECT_EQ(p.c->credit, 12);
    EXPECT_TRUE(p.view.Has("PayoutStep(12)"));
}

TEST(SlotClientFlow, BeginPlayMoneyIsReadButTheMachineKeepsItsOwn)
{
    JoinedPair p;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.Window().Insert(25);
    p.Window().BetOne();
    p.Window().Spin();
    p.services.draws = {1, 3, 5};
    // Passing through the spin first makes sure that the kWaitBet reached next is the one after
    // the round.
    ASSERT_TRUE(p.RunToState(kWaitSpinAnswer));
    ASSERT_TRUE(p.RunToState(kWaitBet));
    EXPECT_EQ(p.c->moneyAmount, 99);
    // Inserting 25 leaves 75 in money, and the lost coin leaves 24 in credit. Together they make
    // the server's 99, so showing 99 as money would count the credit twice.
    EXPECT_EQ(p.c->money, 75);
    EXPECT_TRUE(p.view.Has("ShowMoney(75)"));
    EXPECT_FALSE(p.view.Has("ShowMoney(99)"));
}

TEST(SlotClientFlow, LeverRequestsTheSpinOnItsTwelfthTick)
{
    for (int animations : {1, 0}) {
        SoloClient s;
        s.module.animations = animations;
        // Longer than the twelve ticks to the request, so the two events can be told apart. The
        // loop runs on to tick 20, and a count of 15 shows that the steps end with the lever.
        s.view.stepsToDone["LeverStep"] = 15;
        s.c->lever = 1;
        // Zero means not seen yet, which works because ticks are counted from 1; the first tick of
        // each event is kept.
        int requestedAt = 0, doneAt = 0;
        for (int tick = 1; tick <= 20; ++tick) {
            s.Step();
            if (!requestedAt && s.c->spinRequested)
                requestedAt = tick;
            if (!doneAt && !s.c->lever)
                doneAt = tick;
        }
        if (animations) {
            EXPECT_EQ(requestedAt, 12);
            EXPECT_EQ(doneAt, 15);
            EXPECT_EQ(s.view.Count("LeverStep"), 15);
        } else {
            EXPECT_EQ(requestedAt, 1);
            EXPECT_EQ(doneAt, 1);
            EXPECT_EQ(s.view.Count("LeverStep"), 0);
        }
    }
}

TEST(SlotClientFlow, AnimationTailRunsOnlyWithAnimations)
{
    for (int animations : {1, 0}) {
        SoloClient s;
        s.module.animations = animations;
        s.view.stepsToDone["CashOutStep"] = 3;
        s.view.stepsToDone["CoinInStep"] = 2;
        s.module.cashOut = 1;
        s.module.cashOutCoins = 7;
        s.module.coinIn = 1;
        // Index 0 is reel 1, so reels 1 and 3 turn and reel 2 stands still.
        s.c->reelSpinning = {1, 0, 1};
        // Five steps are more than either animation needs, so the counts of 3 and 2 show that a
        // finished one is not called again. The spinning reels have no end of their own and are
        // drawn in all five.
        for (int i = 0; i < 5; ++i)
            s.Step();
        if (animations) {
            EXPECT_EQ(s.view.Count("CashOutStep(7)"), 3);
            EXPECT_EQ(s.module.cashOut, 0);
            EXPECT_EQ(s.view.Count("CoinInStep"), 2);
            EXPECT_EQ(s.module.coinIn, 0);
            EXPECT_EQ(s.view.Count("SpinReel(1)"), 5);
            EXPECT_EQ(s.view.Count("SpinReel(2)"), 0);
            EXPECT_EQ(s.view.Count("SpinReel(3)"), 5);
        } else {
            EXPECT_EQ(s.view.Count("CashOutStep") + s.view.Count("CoinInStep") + s.view.Count("SpinReel"), 0);
            EXPECT_EQ(s.module.cashOut, 1) << "kept while animations are off";
        }
    }
}

TEST(SlotClientFlow, SpinStartsAfterTenTicksAndStopsReelsOneByOne)
{
    JoinedPair p;
    // Three calls for each reel, so a reel started before the one ahead of it was done would show
    // up in the order.
    p.view.stepsToDone["StopReel"] = 3;
    p.view.stepsToDone["PayoutStep"] = 2;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.Window().Insert(2);
    p.Window().BetOne();
    p.Window().Spin();
    p.services.draws = {0, 10, 1};
    ASSERT_TRUE(p.RunToState(kSpinStart));
    // Leaves out the entries from before the spin, so that the list compared below starts with the
    // first spinning message.
    p.view.log.clear();
    for (int i = 0; i < 9; ++i)
        p.Tick();
    EXPECT_EQ(p.c->state, kSpinStart);
    p.Tick();
    EXPECT_EQ(p.c->state, kSendSpinReq);
    EXPECT_EQ(p.c->reelSpinning, (std::array<int32_t, 3>{1, 1, 1}));
    EXPECT_TRUE(p.view.Has("PlayWaveLoop(../wav/slotspin.wav)"));
    EXPECT_TRUE(p.view.Has("SetStatusMsg(Spinning, please wait.)"));
    // kSendEndPlayReq comes after the payout, so both PayoutStep calls are in the log by then.
    ASSERT_TRUE(p.RunToState(kSendEndPlayReq));
    std::vector<std::string> stops;
    for (const std::string& e : p.view.log)
        if (e.rfind("StopReel", 0) == 0 || e.rfind("PayoutStep", 0) == 0 || e.rfind("SetStatusMsg", 0) == 0)
            stops.push_back(e);
    const std::vector<std::string> expected = {
        "SetStatusMsg(Spinning, please wait.)",
        "SetStatusMsg(Spinning, please wait..)",
        "SetStatusMsg(Spinning, please wait...)",
        "StopReel(1,0)",
        "StopReel(1,0)",
        "StopReel(1,0)",
        "StopReel(2,10)",
        "StopReel(2,10)",
        "StopReel(2,10)",
        "StopReel(3,1)",
        "StopReel(3,1)",
        "StopReel(3,1)",
        "PayoutStep(4)",
        "PayoutStep(4)",
    };
    EXPECT_EQ(stops, expected);
    // Two coins less the bet leave 1, and the stops 0, 10, 1 pay 4.
    EXPECT_EQ(p.c->credit, 1 + 4);
    EXPECT_EQ(p.view.Count("StopSound"), 0) << "sound effects on: the stop sound replaces the loop";
}

// The spin loop started with sound effects on must not outlive them.
TEST(SlotClientFlow, SoundSwitchedOffMidSpinStopsTheLoopWithTheFirstReel)
{
    JoinedPair p;
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.Window().Insert(1);
    p.Window().BetOne();
    p.Window().Spin();
    ASSERT_TRUE(p.RunToState(kWaitSpinAnswer));
    EXPECT_TRUE(p.view.Has("PlayWaveLoop(../wav/slotspin.wav)"));
    // Changed after the loop has started, so the client has to stop a sound that the current
    // setting would no longer play.
    p.module.soundEffects = 0;
    ASSERT_TRUE(p.RunToState(kStopReel2));
    ASSERT_EQ(p.view.Count("StopSound"), 1);
    // Right after reel 1 reported its stop.
    auto at = std::find(p.view.log.begin(), p.view.log.end(), "StopSound");
    ASSERT_NE(at, p.view.log.begin());
    // No draws are set in this test, so the entry is matched up to the reel number and the stop is
    // left open. The assertion before it keeps `at - 1` inside the log.
    EXPECT_EQ((at - 1)->rfind("StopReel(1,", 0), 0u) << *(at - 1);
    ASSERT_TRUE(p.RunToState(kWaitBet));
    EXPECT_EQ(p.view.Count("StopSound"), 1);
}

TEST(SlotClientFlow, ExitNoticeIsRepeatedUntilItGoesThrough)
{
    JoinedPair p;
    p.ClientLink().FailExitNotices(2);
    ASSERT_TRUE(p.RunToState(kWaitBet));
    p.c->quitRequested = 1;
    ASSERT_TRUE(p.RunToState(kExitNotice));
    // The client is stepped directly to see the result of each try: two failed notices give 0, the
    // third goes through and gives -1. A further step repeats -1 without another notice.
    EXPECT_EQ(ClientStep(*p.c, p.client), 0);
    EXPECT_EQ(ClientStep(*p.c, p.client), 0);
    EXPECT_EQ(ClientStep(*p.c, p.client), -1);
    EXPECT_EQ(ClientStep(*p.c, p.client), -1);
    EXPECT_EQ(p.ClientLink().ExitNotices(), 1);
}

TEST(SlotClientFlow, RefusedRequestIsSentAgain)
{
    JoinedPair p;
    // While the link refuses, the client stays in kSentClientInit and no packet gets out. Once it
    // accepts, the same request goes through and the session opens as usual.
    p.ClientLink().SetRefusing(true);
    for (int i = 0; i < 5; ++i)
        p.Tick();
    EXPECT_EQ(p.c->state, kSentClientInit);
    EXPECT_TRUE(p.packets.empty());
    p.ClientLink().SetRefusing(false);
    ASSERT_TRUE(p.RunToState(kWaitBet));
    EXPECT_EQ(p.c->money, 100);
}

TEST(SlotClient, InitLocksTheMachineAndOnlyTheSpinKeyRequests)
{
    SlotModule module;
    test::RecordingView view;
    auto c = ClientInit(module, view);
    ASSERT_TRUE(c);
    EXPECT_EQ(module.spinLock, 1);
    EXPECT_EQ(c->message, "No error");
    EXPECT_EQ(module.coinValue, 1.0);
    // Code 13 leaves the request unset and 83 sets it, so the caller may pass on keys without
    // sorting them first.
    RequestSpin(*c, 13);
    EXPECT_EQ(c->spinRequested, 0);
    RequestSpin(*c, 83);
    EXPECT_EQ(c->spinRequested, 1);
    ClearSpinRequest(*c);
    EXPECT_EQ(c->spinRequested, 0);
    // Takes over ownership; `c` is empty from here on.
    ClientFree(std::move(c));
}

} // namespace
} // namespace lumbra::sl
