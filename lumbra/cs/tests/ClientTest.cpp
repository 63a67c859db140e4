// Whole games of the client against the built-in server: the results, the money, the
// leaving roads, and malformed answers ending in the fatal box.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "lumbra/cs/tests/ClientHarness.h"
#include "lumbra/framework/testing/ScriptedPeer.h"

namespace cs::test {
namespace {

// One row plays one game from a balance of 1000 with an ante of 10. The ante leaves 990, a bet of
// twice the ante leaves 970, and whatever comes back is added in server. For the flush that is the
// 30 staked, 10 on the ante and 100 on the bet of 20, so 970 + 140 = 1110.
struct GameCase {
    const char* name;
    const char* player;
    const char* dealer;
    char choice;
    // Read for 'B' rows alone. The surrender row holds -1 here because the test skips its result.
    int32_t result;
    double money;  // the client's balance after the bet (or the surrender)
    double server; // the server's balance after the game
    // A shownWin of -1 is InstantTable's starting value and means ShowWin was not called. A push
    // is such a case: the stakes come back, but there is no win to show.
    double shownWin, anteWin, betWin;
    // The flag is 1 in the rows where the stakes come back, the push included, and 0 where they
    // are lost.
    int payoutFlag;
    const char* voice;
};

// The dealer's hands are picked for the qualifying rule. Ace-king high qualifies and queen high
// does not, so the third row pays 10 on the ante and nothing on the bet: 970 + 30 + 10 = 1010. The
// push has equal ranks in different suits, and its 30 returns unchanged for 1000.
const GameCase kGames[] = {
    {"flush", "2H 5H 8H JH KH", "AS KD 7C 4D 3S", 'B', kPlayerWins, 970, 1110, 110, 10, 100, 1,
     "../wav/PlyWins.wav"},
    {"surrender", "2H 5H 8H JH KH", "AS KD 7C 4D 3S", 'S', -1, 990, 0, -1, 0, 0, 0, "../wav/DeaWins.wav"},
    {"no qualifier", "2H 5D 8C JH KS", "QS JD 7C 4D 3S", 'B', kNoQualifier, 970, 1010, 10, 10, 0, 1,
     "../wav/dnq.wav"},
    {"push", "AS KS 9D 6C 3H", "AD KD 9C 6S 3C", 'B', kPush, 970, 1000, -1, 0, 0, 1, "../wav/Push.wav"},
    {"dealer wins", "2H 5D 8C JH QS", "AS KD 7C 4D 3S", 'B', kDealerWins, 970, 970, -1, 0, 0, 0,
     "../wav/DeaWins.wav"},
};

TEST(ClientGames, ResultsMoneyAndPayout)
{
    // A fresh Table for each row keeps balances, scripted draws and recorded sounds from leaking
    // into the next one.
    for (const GameCase& g : kGames) {
        SCOPED_TRACE(g.name);
        Table t;
        t.Deal(g.player, g.dealer);
        t.Ante(10);
        EXPECT_DOUBLE_EQ(t.client->money, 990);
        // The first two characters of a hand's text are its first card. Index 0 is the player's
        // first card and index 5 the dealer's up card, the one dealer card sent with the first
        // deal.
        EXPECT_EQ(t.client->cards[0], testing::Card(std::string(g.player).substr(0, 2)));
        EXPECT_EQ(t.client->cards[5], testing::Card(std::string(g.dealer).substr(0, 2)));
        t.Choose(g.choice);
        // The client's own money still lacks any win at the pause. The server's figure waits in
        // serverBalance until the next game begins, so the two differ for the flush: 970 against
        // 1110.
        EXPECT_DOUBLE_EQ(t.client->money, g.money);
        EXPECT_DOUBLE_EQ(t.instant.shownWin, g.shownWin);
        // A surrender sends no bet, so there is no result, no new server balance and no bet chips
        // to compare.
        if (g.choice == 'B') {
            EXPECT_EQ(t.client->result, g.result);
            EXPECT_DOUBLE_EQ(t.client->serverBalance, g.server);
            EXPECT_DOUBLE_EQ(t.instant.betChips, 10);
        }
        EXPECT_EQ(t.host.Count(g.voice), 1);
        t.Continue();
        // The payout runs after Continue, not at the pause, so it can't be checked earlier. The
        // fourth value is the bet, 20 for an ante of 10, and 0 after a surrender.
        EXPECT_EQ(t.instant.payout,
                  (std::array<double, 5>{g.anteWin, 10, g.betWin, g.choice == 'B' ? 20.0 : 0.0,
                                         static_cast<double>(g.payoutFlag)}));
        // The next game's BEGINPLAY brings the server's balance.
        EXPECT_DOUBLE_EQ(t.client->money, g.choice == 'S' ? 990 : g.server);
        // The ante is cleared for the new game while lastAnte keeps the 10, which is what lets the
        // client offer or log it again.
        EXPECT_DOUBLE_EQ(t.client->ante, 0);
        EXPECT_DOUBLE_EQ(t.client->lastAnte, 10);
    }
}

// The cards collected have to be the ones lying on the table. After a bet both hands have been
// rearranged, so the display hands are used; after a surrender nothing was rearranged, so the
// dealt order still holds.
TEST(ClientGames, BetCollectsTheDisplayHandsSurrenderTheDealtOnes)
{
    Table bet;
    bet.Deal("2H 5H 8H JH KH", "AS KD 7C 4D 3S");
    bet.Ante(10);
    bet.Choose('B');
    // Ordered for display: the flush high card first, the dealer's ace first.
    EXPECT_EQ(bet.client->playerDisplay, testing::Hand("KH JH 8H 5H 2H"));
    EXPECT_EQ(bet.client->dealerDisplay, testing::Hand("AS KD 7C 4D 3S"));
    bet.Continue();
    EXPECT_EQ(bet.instant.collected, bet.client->playerDisplay);
    // The sixth card is the one in the dealer's last place. After the sort that is his lowest
    // card, 3S.
    EXPECT_EQ(bet.instant.collectedSixth, testing::Card("3S"));

    Table sur;
    sur.Deal("2H 5H 8H JH KH", "AS KD 7C 4D 3S");
    sur.Ante(10);
    sur.Choose('S');
    sur.Continue();
    EXPECT_EQ(sur.instant.collected, testing::Hand("2H 5H 8H JH KH"));
    // Without a showdown the dealer's last place still holds his up card, AS, the first of his
    // five as dealt.
    EXPECT_EQ(sur.instant.collectedSixth, testing::Card("AS"));
}

TEST(ClientGames, SurrenderWinsWhenBothAreSet)
{
    Table t;
    t.Deal("2H 5H 8H JH KH", "AS KD 7C 4D 3S");
    t.Ante(10);
    // No tick runs between this letter and the S that Choose sends, so the client finds both at
    // its next step. Acting on the first to arrive would take the bet road.
    SetClientCommand(*t.client, 'B');
    t.Choose('S');
    // visited holds the state at the start of each tick, so a state passed through for a single
    // tick still leaves a trace, even though the game has already moved on to the pause.
    EXPECT_NE(std::find(t.visited.begin(), t.visited.end(), kBuildSurrender), t.visited.end());
    EXPECT_EQ(std::find(t.visited.begin(), t.visited.end(), kBuildBet), t.visited.end());
}

TEST(ClientGames, AnteOfMoreThanAThirdShowsTheBoxAndStays)
{
    Table t(100);
    ASSERT_TRUE(t.RunTo(kAnte));
    t.Tick();
    // An ante of 50 would need a bet of 100 as well, 150 in all against a balance of 100. A third
    // of the balance is about 33.33.
    t.client->ante = 50;
    SetClientCommand(*t.client, 'D');
    t.Tick();
    t.Tick();
    EXPECT_EQ(t.client->state, kAnte);
    ASSERT_FALSE(t.host.boxes.empty());
    EXPECT_EQ(t.host.boxes.back(), "Invalid Ante: Ante must be 1/3 of total money!");
    // The press has been used up, so the refused ante isn't tried again on the next tick and the
    // box doesn't return until Deal is pressed once more.
    EXPECT_EQ(t.client->deal, 0);
}

TEST(ClientGames, LowBalanceBoxAtEveryBeginPlay)
{
    // One cent short of 15, which is what an ante of 5 and its bet of 10 take together.
    Table t(14.99);
    ASSERT_TRUE(t.RunTo(kAnte));
    // Comparing the whole list also proves that no other box came up on the way to the ante.
    EXPECT_EQ(t.host.boxes, std::vector<std::string>{"Caribbean Poker: Your credit balance is low."});
}

// Leaving: from the ante, ENDPLAY then CLIENTEXIT; from the pause the game is collected,
// a BEGINPLAY without the voice follows, then the same road.
TEST(ClientLeaving, FromTheAnteAndFromThePause)
{
    Table ante;
    ASSERT_TRUE(ante.RunTo(kAnte));
    SetClientCommand(*ante.client, 'E');
    // RunOut gives -1 for an ordinary departure. The failure tests expect -2, the fatal ending.
    EXPECT_EQ(ante.RunOut(), -1);
    EXPECT_NE(std::find(ante.visited.begin(), ante.visited.end(), kBuildQuitEndPlay), ante.visited.end());
    EXPECT_NE(std::find(ante.visited.begin(), ante.visited.end(), kBuildClientExit), ante.visited.end());
    EXPECT_EQ(ante.host.cfgWrites, 1);

    Table pause;
    pause.Deal("2H 5H 8H JH KH", "AS KD 7C 4D 3S");
    pause.Ante(10);
    pause.Choose('B');
    // The states seen before the pause include a BEGINPLAY and an ante already. Left in the list,
    // they could satisfy the search below for the wrong game.
    pause.visited.clear();
    // Taken before leaving, so an equal count at the end shows that the BEGINPLAY on the way out
    // stayed silent.
    const int voices = pause.host.Count("../wav/anteplea.wav");
    SetClientCommand(*pause.client, 'E');
    EXPECT_EQ(pause.RunOut(), -1);
    const std::vector<int32_t> road = {kCollect, kPayout,           kBuildEndPlay,    kBuildBeginPlay,
                                       kAnte,    kBuildQuitEndPlay, kBuildClientExit, kLeave};
    auto at = pause.visited.begin();
    // Each search starts where the last one matched, so the states must appear in this order,
    // though others may lie between them. The names on the road are all different, so one visit
    // can't stand for two of them.
    for (int32_t s : road) {
        at = std::find(at, pause.visited.end(), s);
        ASSERT_NE(at, pause.visited.end()) << "state " << s;
    }
    EXPECT_EQ(pause.host.Count("../wav/anteplea.wav"), voices);
}

// The last ante goes to the log at every BEGINPLAY and a restored one comes back,
// unless it is out of range.
TEST(ClientRestore, LastAnteLoggedAndRestored)
{
    struct Case {
        int32_t step;
        double lastAnte;
        size_t errors;
    };
    // A recorded step is 10000 plus the ante. 10025 restores 25, and 10500 restores 500 because
    // the upper limit is included. 9997 would mean -3 and 10501 would mean 501: both are refused
    // with one error, and the starting value of 5 stays.
    const Case cases[] = {{10000 + 25, 25, 0}, {10000 - 3, 5, 1}, {10000 + 501, 5, 1}, {10000 + 500, 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Table t;
        // The record has to be in place before the first tick, since the client reads it on its
        // way to the ante.
        t.host.recorded.emplace_back(lumbra::kLastAnteButton, c.step);
        ASSERT_TRUE(t.RunTo(kAnte));
        EXPECT_DOUBLE_EQ(t.client->lastAnte, c.lastAnte);
        EXPECT_EQ(t.host.errors.size(), c.errors);
        ASSERT_FALSE(t.host.logged.empty());
        // A refused value is not logged back. Those rows log 10005, built from the ante the client
        // actually kept.
        EXPECT_EQ(
            t.host.logged.back(),
            (std::pair<int32_t, int32_t>{lumbra::kLastAnteButton, 10000 + static_cast<int32_t>(c.lastAnte)}));
    }
}

// ---- Malformed answers --------------------------------------------------------------------

const std::map<std::string, std::string> kGood = {
    {"CLIENTINIT",
     "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000.000000&MINBET=5.000000&MAXBET=500.000000"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=1000.000000"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,51&MONEYLEFT=990.000000"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok&SECONDCARDS=13,14,15,16,1,970.000000"},
    {"PLAYERSUR", "command=PLAYERSURANSWER&answer=ok"},
    {"ENDPLAY", "command=ENDPLAYANSWER&answer=ok"},
    {"CLIENTEXIT", "command=CLIENTEXITANSWER&answer=ok"},
};

// The answer replaces the good one for that command, while the other commands keep their good
// answers, so the client gets as far as this command before it meets the fault. The choice picks
// the road: PLAYERSUR is reached with 'S' alone. The box text leaves out the "FATAL ERROR: " in
// front.
struct FailureCase {
    const char* command;
    std::string answer;
    char choice;
    const char* box;
};

// SECONDCARDS carries the dealer's four hidden cards, the result and the balance. With
// 13,14,15,16,1,970 all is well; a result of 4, a card of 99, a balance of nan, or five or seven
// values fail as a whole. A MAXBET below MINBET is refused too. A "SERVER:" line is expected just
// where the answer has an errormsg. The texts are compared in full, so a changed message in the
// client needs the same change here.
const FailureCase kFailures[] = {
    {"CLIENTINIT", "command=BEGINPLAYANSWER&answer=ok", 'B',
     "CLIENT: CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=fail&errormsg=DB_INVALID_DATA_ERR", 'B',
     "CLIENT: WAITCLIENTINIT: Answer != ok\nSERVER: DB_INVALID_DATA_ERR"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MINBET=5&MAXBET=500", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=nan&MINBET=5&MAXBET=500", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't get moneyamount"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MAXBET=500", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't find tag MINBET"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=0&MAXBET=500", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't get minBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't find tag MAXBET"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=50&MAXBET=10", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't get maxBet"},
    {"CLIENTINIT", "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1000&MINBET=5&MAXBET=inf", 'B',
     "CLIENT: WAITCLIENTINITANSWER: Can't get maxBet"},
    {"BEGINPLAY", "command=ENDPLAYANSWER&answer=ok", 'B',
     "CLIENT: WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=fail", 'B', "CLIENT: WAITBEGINPLAY: Answer != ok"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok", 'B',
     "CLIENT: WAITBEGINPLAYANSWER: Can't find tag MONEYAMOUNT"},
    {"BEGINPLAY", "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=-inf", 'B',
     "CLIENT: WAITBEGINPLAYANSWER: Can't get moneyAmount"},
    {"FIRSTDEAL", "command=BEGINPLAYANSWER&answer=ok", 'B',
     "CLIENT: WAITFIRSTDEAL: Invalid answerstring: wanted FIRSTDEALANSWER"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=fail&errormsg=Ante too big", 'B',
     "CLIENT: WAITFIRSTDEAL: Answer != ok\nSERVER: Ante too big"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&MONEYLEFT=990", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't find tag FIRSTCARDS"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,51", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't find tag MONEYLEFT"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,51&MONEYLEFT=x", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't get MONEYLEFT data"},
    // The cards index the sheet: six, each 0 to 51, all different.
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4&MONEYLEFT=990", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,52&MONEYLEFT=990", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=-1,1,2,3,4,5&MONEYLEFT=990", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=7,1,2,3,4,7&MONEYLEFT=990", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"FIRSTDEAL", "command=FIRSTDEALANSWER&answer=ok&FIRSTCARDS=0,1,2,3,4,5,6&MONEYLEFT=990", 'B',
     "CLIENT: WAITFIRSTDEAL: Can't get FIRSTCARDS data"},
    {"PLAYERSUR", "command=PLAYERBETANSWER&answer=ok", 'S',
     "CLIENT: WAITSURRENDERANSWER: Invalid answerstring: wanted PLAYERSURANSWER"},
    {"PLAYERSUR", "command=PLAYERSURANSWER&answer=fail", 'S', "CLIENT: WAITSTANDANSWER: Answer != ok"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok", 'B',
     "CLIENT: WAITBETANSWER: Can't find tag PLAYERCARD"},
    {"PLAYERBET", "command=PLAYERSURANSWER&answer=ok&SECONDCARDS=13,14,15,16,1,970", 'B',
     "CLIENT: WAITBETANSWER: Invalid answerstring: wanted PLAYERBETANSWER"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=fail&errormsg=DB_NOT_ENOUGH_MONEY", 'B',
     "CLIENT: WAITBETANSWER: Answer != ok\nSERVER: DB_NOT_ENOUGH_MONEY"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok&SECONDCARDS=13,14,15,16,4,970", 'B',
     "CLIENT: WAITBETANSWER: Can't get SECONDCARDS data"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok&SECONDCARDS=13,14,15,99,1,970", 'B',
     "CLIENT: WAITBETANSWER: Can't get SECONDCARDS data"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok&SECONDCARDS=13,14,15,16,1,nan", 'B',
     "CLIENT: WAITBETANSWER: Can't get SECONDCARDS data"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok&SECONDCARDS=13,14,15,16,1", 'B',
     "CLIENT: WAITBETANSWER: Can't get SECONDCARDS data"},
    {"PLAYERBET", "command=PLAYERBETANSWER&answer=ok&SECONDCARDS=13,14,15,16,1,970,7", 'B',
     "CLIENT: WAITBETANSWER: Can't get SECONDCARDS data"},
    {"ENDPLAY", "command=BEGINPLAYANSWER&answer=ok", 'B',
     "CLIENT: WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER"},
    {"ENDPLAY", "command=ENDPLAYANSWER&answer=fail", 'B', "CLIENT: WAITENDPLAYANSWER: Answer != ok"},
};

struct ScriptedPeer : lumbra::testing::ScriptedPeer {
    // Starting from a full set of good answers lets a test spoil one by assigning to its key.
    ScriptedPeer() { answers = kGood; }
};

// Plays by hand instead of through Table::Tick, because Tick would also step the real server and
// it would answer the same requests. Returns the client's nonzero ending, or 0 if 3000 steps pass
// without one, which then fails the caller's comparison.
int PlayScripted(Table& t, ScriptedPeer& peer, char choice)
{
    int result = 0;
    for (int i = 0; i < 3000 && result == 0; ++i) {
        // The ante is zero at the start of a game, so this places it and presses Deal once, not
        // again while the client is still in this state.
        if (t.client->state == kAnte && t.client->ante == 0) {
            t.client->ante = 10;
            SetClientCommand(*t.client, 'D');
        }
        if (t.client->state == kChoice)
            SetClientCommand(*t.client, choice);
        if (t.client->state == kPause)
            t.client->continueFlag = 1;
        // Client first, then the peer, the same order as Tick: a request sent in this step is
        // answered before the next one.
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
        EXPECT_EQ(PlayScripted(t, peer, c.choice), -2);
        // The last command received is the spoiled one, so the client sent nothing more after the
        // bad answer.
        EXPECT_EQ(peer.lastCommand, c.command);
        ASSERT_FALSE(t.host.boxes.empty());
        EXPECT_EQ(t.host.boxes.back(), std::string("FATAL ERROR: ") + c.box);
        // The settings are written on the fatal road as well, once, just as on an ordinary exit.
        EXPECT_EQ(t.host.cfgWrites, 1);
        // Nothing unchecked reaches the drawing.
        EXPECT_DOUBLE_EQ(t.instant.shownWin, -1);
    }
}

// Choose can't be used here, as it insists on reaching the pause and this game ends before it.
TEST(ClientFailures, RealServerRefusingTheBetShowsItsLine)
{
    // The win cannot be credited: the server answers "fail" with its errormsg.
    Table t;
    t.Deal("2H 5H 8H JH KH", "AS KD 7C 4D 3S");
    t.Ante(10);
    // Set after the ante is taken, so the failure falls in the settling of the bet. The flush wins
    // against an ace-king, which makes the server credit money.
    t.services.failures["AddMoney"] = {-8};
    SetClientCommand(*t.client, 'B');
    EXPECT_EQ(t.RunOut(), -2);
    ASSERT_FALSE(t.host.boxes.empty());
    // rfind from position 0 tests for a prefix, so the server's own wording after "SERVER: " is
    // left open.
    EXPECT_EQ(t.host.boxes.back().rfind("FATAL ERROR: CLIENT: WAITBETANSWER: Answer != ok\nSERVER: ", 0), 0u)
        << t.host.boxes.back();
}

} // namespace
} // namespace cs::test
