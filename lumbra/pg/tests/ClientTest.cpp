// The Pai Gow client against the real server (rounds, the refused split, leaving, the low
// balance) and against a scripted peer (every malformed answer ends with its text).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "lumbra/framework/testing/ScriptedPeer.h"
#include "lumbra/pg/layout.h"
#include "lumbra/pg/testing/ClientHarness.h"
#include "lumbra/pg/tests/Cards.h"

namespace pg::test {
namespace {

namespace L = lumbra::pg::layout;

// One full round, described by its deal and split. From 1000 the bet of 100 leaves 900; a win adds
// 195 (the bet and 95) for 1095, a push adds the bet back for 1000, and a loss adds nothing.
struct RoundCase {
    const char* name;
    const char* player;
    const char* dealer;
    int low1, low2; // deal positions 1 to 7
    int32_t result;
    double money; // shown after the result, from 1000 with a bet of 100
    double win;
    const char* voice;
};
// Positions 5 and 6 are the two kings in the first row and the 2 and 3 in the second. In the last
// row the 3-2 low lies under a jack-high hand, so the split is accepted before it loses.
const RoundCase kRounds[] = {
    // Four aces and a pair of kings against nothing.
    {"won", "As Ah Ad Ac Ks Kh 2c", "2d 3h 5s 7c 8d 9h Jc", 5, 6, kResultPlayer, 1095, 95,
     "../wav/PlyWins.wav"},
    // The aces win high, the dealer's low pair beats 3-2.
    {"push", "As Ah Ad Ac 2c 3d 7h", "Ks Kh Qs Qh Js Jh Tc", 5, 6, kResultPush, 1000, 0, "../wav/Push.wav"},
    {"lost", "2c 3d 4h 6s 8c 9d Jh", "As Ah Ad Ac Ks Kh Qs", 1, 2, kResultDealer, 900, 0,
     "../wav/DeaWins.wav"},
};

// Each case gets its own table, so voice counts and balance start afresh. The round is driven in
// stages (bet, split, pause, next bet), and a stage that is not reached ends the whole test, later
// cases included.
TEST(ClientRounds, ResultMoneyAndVoice)
{
    for (const RoundCase& c : kRounds) {
        SCOPED_TRACE(c.name);
        Table t;
        t.Deal(Cards(c.player), Cards(c.dealer));
        ASSERT_TRUE(t.Bet(100));
        EXPECT_EQ(t.instant.dealt, SevenCards(c.player));
        // The bet is already off the shown money during the choice: 1000 - 100.
        EXPECT_DOUBLE_EQ(t.host.shownMoney, 900);
        ASSERT_TRUE(t.Split(c.low1, c.low2));
        ASSERT_TRUE(t.RunTo(kPause));
        EXPECT_EQ(t.client->result, c.result);
        EXPECT_DOUBLE_EQ(t.client->money, c.money);
        EXPECT_DOUBLE_EQ(t.host.shownMoney, c.money);
        EXPECT_DOUBLE_EQ(t.client->win, c.win);
        if (c.result == kResultPlayer) {
            EXPECT_DOUBLE_EQ(t.instant.shownWin, c.win);
        }
        EXPECT_EQ(t.host.Count(c.voice), 1);
        EXPECT_EQ(t.instant.shownDealer.high.size(), 5u);
        // The pause: Exit and New game, then the payout of this round and the next bet.
        EXPECT_TRUE(t.host.enabled.count(L::kRowExit));
        EXPECT_TRUE(t.host.enabled.count(L::kRowNewGame));
        EXPECT_EQ(t.host.status, "Press new game to continue ");
        // Sets the flag the pause waits for instead of going through the New game row.
        t.client->continueFlag = 1;
        ASSERT_TRUE(t.RunTo(kBet));
        // The payout step runs between the pause and the next bet. It still has to receive the bet
        // of 100, although the client's bet is 0 by the time kBet is reached.
        EXPECT_EQ(t.instant.payout, (std::array<double, 3>{double(c.result), 100, c.win}));
        EXPECT_DOUBLE_EQ(t.client->bet, 0);
        EXPECT_DOUBLE_EQ(t.services.balance, c.money);
    }
}

// After a refusal the round stays open with the same cards, the slots keep the refused choice, and
// a second split is settled against the dealer's hand that was already dealt.
TEST(ClientRounds, RefusedSplitThenTheSameCardsSplitAgain)
{
    Table t;
    t.Deal(Cards("2c 3d 4h 6s 8c 9d Jh"), Cards("As Ah Ad Ac Ks Kh Qs"));
    ASSERT_TRUE(t.Bet(100));
    // J-9 low over an 8-high hand: refused.
    ASSERT_TRUE(t.Split(7, 6));
    // Split ends in kBuildPlayerDone, so seeing kDoneChoice again means the refusal has come back.
    ASSERT_TRUE(t.RunTo(kDoneChoice));
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0], "Invalid Second Hand: Your 2nd highest is better than your highest");
    EXPECT_TRUE(t.host.enabled.count(L::kRowLowFirst));
    EXPECT_TRUE(t.host.enabled.count(L::kRowLowSecond));
    EXPECT_TRUE(t.host.enabled.count(L::kRowDone));
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{7, 6}));
    // Both back, then 1 and 2: settled against the same dealer cards.
    for (int code : {kCommandBackFirst, kCommandBackSecond}) {
        // Two ticks for each command, as in Table::Choose: the move is over at once on the instant
        // table, and the choice then goes on.
        SetClientCommand(*t.client, code);
        t.Tick();
        t.Tick();
    }
    EXPECT_FALSE(t.host.enabled.count(L::kRowDone));
    // Slots hold 1-based deal positions, so 0 can mean empty.
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{0, 0}));
    // The low hand is now 3-2 under J-9-8-6-4: 3 < 11, so it is accepted.
    ASSERT_TRUE(t.Split(1, 2));
    ASSERT_TRUE(t.RunTo(kPause));
    EXPECT_EQ(t.client->result, kResultDealer);
    EXPECT_EQ(t.client->dealerCards, SevenCards("As Ah Ad Ac Ks Kh Qs"));
    EXPECT_EQ(t.host.boxes.size(), 1u);
}

// The host reports a replay through IsPlaying, and the refusal then has to lead back to the choice
// without a box.
TEST(ClientRounds, NoBoxForARefusedSplitDuringAReplay)
{
    Table t;
    t.host.playing = true;
    t.Deal(Cards("2c 3d 4h 6s 8c 9d Jh"), Cards("As Ah Ad Ac Ks Kh Qs"));
    ASSERT_TRUE(t.Bet(100));
    ASSERT_TRUE(t.Split(7, 6));
    // Without reaching this state again, the empty list of boxes would prove nothing about a
    // refusal.
    ASSERT_TRUE(t.RunTo(kDoneChoice));
    EXPECT_TRUE(t.host.boxes.empty());
}

// One table of choice sequences: what the low slots hold, what goes out, what is enabled.
TEST(ClientChoice, MovesFillAndEmptyTheSlots)
{
    Table t;
    t.Deal(Cards("2c 3d 4h 6s 8c 9d Jh"), Cards("As Ah Ad Ac Ks Kh Qs"));
    ASSERT_TRUE(t.Bet(10));
    const auto rows = [&](int first, int last) {
        int n = 0;
        for (int row = first; row <= last; ++row)
            n += static_cast<int>(t.host.enabled.count(row));
        return n;
    };
    EXPECT_EQ(rows(L::kRowFirstCard, L::kRowLastCard), 7);
    // The first card goes to the first empty slot. Position 5 belongs to row kRowFirstCard + 4,
    // because positions count from 1.
    t.Choose(5);
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{5, 0}));
    EXPECT_FALSE(t.host.enabled.count(L::kRowFirstCard + 4));
    EXPECT_TRUE(t.host.enabled.count(L::kRowLowFirst));
    t.Choose(2);
    ASSERT_TRUE(t.RunTo(kDoneChoice));
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{5, 2}));
    EXPECT_EQ(rows(L::kRowFirstCard, L::kRowLastCard), 0);
    EXPECT_TRUE(t.host.enabled.count(L::kRowDone));
    // A third card with both slots full: nothing moves.
    const std::size_t moves = t.instant.moves.size();
    // The command is set although the row is disabled, so the client itself has to ignore it.
    SetClientCommand(*t.client, kCommandCard1 + 6);
    t.Tick();
    t.Tick();
    EXPECT_EQ(t.instant.moves.size(), moves);
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{5, 2}));
    // The first back: the second stays, the next card fills the first.
    SetClientCommand(*t.client, kCommandBackFirst);
    t.Tick();
    t.Tick();
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{0, 2}));
    EXPECT_FALSE(t.host.enabled.count(L::kRowDone));
    EXPECT_EQ(rows(L::kRowFirstCard, L::kRowLastCard), 6);
    t.Choose(3);
    ASSERT_TRUE(t.RunTo(kDoneChoice));
    EXPECT_EQ(t.client->lowSlot, (std::array<int32_t, 2>{3, 2}));
    // The frame counts by deal position, the slot 0-based.
    ASSERT_GE(t.instant.moves.size(), 4u);
    // Four moves have been recorded: 5 in, 2 in, the first slot back, and 3 in. The ignored card
    // added none, so the last entry is card 3, the 4h.
    EXPECT_EQ(t.instant.moves[0].slot, 4);
    EXPECT_EQ(t.instant.moves[0].frames, 6);
    EXPECT_EQ(t.instant.moves[1].frames, 8);
    EXPECT_EQ(t.instant.moves.back().card, Card("4h"));
    // SECONDCARDS as chosen.
    SetClientCommand(*t.client, kCommandDone);
    ASSERT_TRUE(t.RunTo(client::kWaitPlayerDone));
    // At this point the positions are still 1-based; after the server's check the same split would
    // be 2 and 1.
    EXPECT_EQ(t.server->lowFirst, 3); // "3,2" as received
    EXPECT_EQ(t.server->lowSecond, 2);
}

// Leaving from the bet state has to finish the end-of-play exchange with the server before the
// client reports -1.
TEST(ClientLeaving, ExitFromTheBetEndsTheExchange)
{
    Table t;
    ASSERT_TRUE(t.RunTo(kBet));
    SetClientCommand(*t.client, kCommandExit);
    // Clearing the commands must not lose the exit, which is why exitRequest is checked after it.
    ClearClientCommands(*t.client);
    EXPECT_EQ(t.client->exitRequest, 1);
    ASSERT_TRUE(t.RunTo(kWaitQuitEndPlay));
    EXPECT_EQ(t.RunOut(), -1);
    EXPECT_EQ(t.client->state, kLeave);
    EXPECT_EQ(t.server->state, kEnded);
    EXPECT_EQ(t.host.cfgWrites, 1);
}

TEST(ClientLeaving, LowBalanceShowsTheBoxAndStillWaitsForABet)
{
    Table t(0);
    ASSERT_TRUE(t.RunTo(kBet));
    // Extra ticks in the same state show that the box and the voice come once, not on every step.
    for (int i = 0; i < 20; ++i)
        t.Tick();
    EXPECT_EQ(t.client->state, kBet);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0], "Pai Gow Poker: Your credit balance is low.");
    EXPECT_EQ(t.host.status, "Place your bet please");
    EXPECT_EQ(t.host.Count("../wav/Place.wav"), 1);
}

// A bet is recorded as 10000 plus its amount under code 10001, so 10250 restores 250. The entry
// has to be in place before the run to kBet, on the way to which it is taken up and logged again.
TEST(ClientRestore, LastBetLoggedAndRestored)
{
    Table t;
    t.host.recorded = {{10001, 10000 + 250}};
    ASSERT_TRUE(t.RunTo(kBet));
    EXPECT_DOUBLE_EQ(t.client->lastBet, 250);
    ASSERT_FALSE(t.host.logged.empty());
    EXPECT_EQ(t.host.logged.back(), (std::pair<int32_t, int32_t>{10001, 10250}));
    // Out of range: a playback error, the minimum stays.
    Table bad;
    bad.host.recorded = {{10001, 10000 + 1000000}};
    ASSERT_TRUE(bad.RunTo(kBet));
    EXPECT_DOUBLE_EQ(bad.client->lastBet, bad.client->minBet);
    EXPECT_EQ(bad.host.errors.size(), 1u);
}

// ---- Malformed answers --------------------------------------------------------------------

const std::map<std::string, std::string> kGood = {
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5&MAXBET=500"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=1000"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,52&MONEYLEFT=990"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=13,14,15,16,17,18,19,1,0,1"},
    {"ENDPLAY", "command=ENDPLAYANSWER&answer=ok"},
    {"CLIENTEXIT", "command=CLIENTEXITANSWER&answer=ok"},
};

// command names the request whose good answer is replaced by answer; box is the text expected
// after the "FATAL ERROR: " prefix that the test adds.
struct FailureCase {
    const char* command;
    const char* answer;
    const char* box;
};
// The other requests keep their good answers, so the client gets as far as the spoiled one.
// FIRSTCARDS fails on too few, too many, a number past the joker's 52 and a repeat. DEALERCARDS is
// ten numbers: seven cards, the result, then two low positions; its 52 clashes with the joker in
// the good FIRSTCARDS.
const FailureCase kFailures[] = {
    {"CLIENTINIT", "command=BEGINPLAYANSWER&answer=ok",
     "CLIENT: CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=fail&errormsg=DB_ERROR",
     "CLIENT: WAITCLIENTINIT: Answer != ok\nSERVER: DB_ERROR"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MINBET=5&MAXBET=500",
     "CLIENT: WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=inf&MINBET=5&MAXBET=500",
     "CLIENT: WAITCLIENTINITANSWER: Can't get moneyamount"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=0&MAXBET=500",
     "CLIENT: WAITCLIENTINITANSWER: Can't get minBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5",
     "CLIENT: WAITCLIENTINITANSWER: Can't find tag MAXBET"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5&MAXBET=4",
     "CLIENT: WAITCLIENTINITANSWER: Can't get maxBet"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=x",
     "CLIENT: WAITBEGINPLAYANSWER: Can't get moneyAmount"},
    {"BEGINPLAY", "command=ENDPLAYANSWER&answer=ok",
     "CLIENT: WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=fail&errormsg=Bet too big",
     "CLIENT: WAITFIRSTDEAL: Answer != ok\nSERVER: Bet too big"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&MONEYLEFT=990",
     "CLIENT: WAITFIRSTDEAL: Can't find tag FIRSTCARDS"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5&MONEYLEFT=990",
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,6,7&MONEYLEFT=990",
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,53&MONEYLEFT=990",
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,5&MONEYLEFT=990",
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,6",
     "CLIENT: WAITFIRSTDEAL: Can't find tag MONEYLEFT"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,6&MONEYLEFT=nan",
     "CLIENT: WAITFIRSTDEAL: Can't get MONEYLEFT data"},
    {"PLAYERDONE", "command=ENDPLAYANSWER&answer=ok",
     "CLIENT: WAITDONEANSWER: Invalid answerstring: wanted PLAYERDONEANSWER"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=fail&errormsg=UNKNOWN PAI GOW ERROR!",
     "CLIENT: WAITDONEANSWER: Wanted answed cardfail\nSERVER: UNKNOWN PAI GOW ERROR!"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok",
     "CLIENT: WAITDONEANSWER: Can't find tag DEALERCARDS"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=13,14,15,16,17,18,19,1,0",
     "CLIENT: WAITDONEANSWER: Can't get DEALERCARDS data"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=13,14,15,16,17,18,19,1,0,1,2",
     "CLIENT: WAITDONEANSWER: Can't get DEALERCARDS data"},
    // A card of the player's, a result out of range, low positions out of range or equal.
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=52,14,15,16,17,18,19,1,0,1",
     "CLIENT: WAITDONEANSWER: Can't get DEALERCARDS data"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=13,14,15,16,17,18,19,3,0,1",
     "CLIENT: WAITDONEANSWER: Can't get DEALERCARDS data"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=13,14,15,16,17,18,19,1,0,7",
     "CLIENT: WAITDONEANSWER: Can't get DEALERCARDS data"},
    {"PLAYERDONE", "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=13,14,15,16,17,18,19,1,4,4",
     "CLIENT: WAITDONEANSWER: Can't get DEALERCARDS data"},
    {"ENDPLAY", "command=ENDPLAYANSWER&answer=fail", "CLIENT: WAITENDPLAYANSWER: Answer != ok"},
    {"ENDPLAY", "command=BEGINPLAYANSWER&answer=ok",
     "CLIENT: WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER"},
};

struct ScriptedPeer : lumbra::testing::ScriptedPeer {
    // Each peer starts with its own full set of good answers, so a test overwrites only the one it
    // spoils.
    ScriptedPeer() { answers = kGood; }
};

// Plays against the peer, not the table's server, by giving each state the command it waits for.
// Returns the client's first non-zero result, or 0 when 3000 steps bring none.
int PlayScripted(Table& t, ScriptedPeer& peer)
{
    int result = 0;
    for (int i = 0; i < 3000 && result == 0; ++i) {
        // The test on bet keeps Deal to one command per round. A bet of 10 lies within the limits
        // 5 to 500 and matches the good MONEYLEFT, 1000 - 10 = 990.
        if (t.client->state == kBet && t.client->bet == 0) {
            t.client->bet = 10;
            SetClientCommand(*t.client, kCommandDeal);
        }
        if (t.client->state == kChoice && t.client->lowSlot[0] == 0)
            SetClientCommand(*t.client, kCommandCard1);
        else if (t.client->state == kChoice && t.client->lowSlot[1] == 0)
            SetClientCommand(*t.client, kCommandCard1 + 1);
        if (t.client->state == kDoneChoice)
            SetClientCommand(*t.client, kCommandDone);
        if (t.client->state == kPause)
            t.client->continueFlag = 1;
        result = ClientStep(*t.client, t.clientChannel, t.host, t.table);
        peer.Step(t.serverChannel, t.clientChannel);
    }
    return result;
}

TEST(ClientFailures, EachBadAnswerEndsWithItsText)
{
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.answer);
        Table t;
        ScriptedPeer peer;
        peer.answers[c.command] = c.answer;
        // A failure ends with -2, unlike the -1 of an ordinary exit; 0 would mean that the loop
        // ran out.
        EXPECT_EQ(PlayScripted(t, peer), -2);
        // The spoiled request is the last one the peer saw, so nothing was sent after the bad
        // answer.
        EXPECT_EQ(peer.lastCommand, c.command);
        ASSERT_FALSE(t.host.boxes.empty());
        EXPECT_EQ(t.host.boxes.back(), std::string("FATAL ERROR: ") + c.box);
        EXPECT_EQ(t.host.cfgWrites, 1);
        // Still the harness's starting value: no win was shown.
        EXPECT_DOUBLE_EQ(t.instant.shownWin, -1);
    }
}

} // namespace
} // namespace pg::test
