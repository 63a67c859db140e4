// The roulette client against its own server: spins with and without chips, the sweep,
// the marker, the payout and the settled balance, the re-bet, a quit while the ball runs,
// and the answers it must refuse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/ro/tests/ClientHarness.h"
#include "platform/win/user_constants.h"

namespace lumbra::ro::test {
namespace {

// Reads the back buffer `above` pixels over the spot's point. The test sheet fills each picture
// with one colour, so the value tells a chip from the bare table.
int SpotColour(const Spins& s, int id, int above = 12)
{
    const L::SpotPoint p = L::RouletteSpotPositions[static_cast<std::size_t>(id)];
    return s.sheet.At(p.x, p.y - above);
}

TEST(RouletteClient, ASpinWithoutChipsSendsAnEmptyBetListAndTurnsTheWheel)
{
    Spins s;
    ASSERT_TRUE(s.RunTo(kBetting));
    EXPECT_EQ(s.table.Shown().money, "$4000.00");
    EXPECT_EQ(s.table.Shown().total, "Total Bet $0.00");
    // With no chips down the list is just its end marker, and the server must still take it and
    // spin.
    EXPECT_EQ(BetListText(s.client->bets), "0,0");
    s.SpinTo(9);
    EXPECT_EQ(s.table.result, 9);
    EXPECT_FALSE(s.table.anyWin);
    // Tick notes the state before each step, so Visits counts the ticks spent in a state, not the
    // times it was entered.
    EXPECT_GT(s.Visits(kWheelRun), 100) << "the ball runs its steps";
    EXPECT_EQ(s.recorder.Count("../wav/roll2.wav loop"), 1);
    EXPECT_EQ(s.recorder.Count("../wav/bounce2.wav"), 1);
    EXPECT_EQ(s.Visits(kSweep), 1) << "nothing to sweep";
    EXPECT_EQ(s.recorder.Count("../wav/plywins.wav"), 0);
    EXPECT_EQ(s.table.Shown().win, " ");
    EXPECT_EQ(s.table.Shown().result, "9 RED ODD");
    EXPECT_EQ(s.sheet.At(L::kPileAt.x, L::kPileAt.y - 4), kTableIndex) << "no pile";
    EXPECT_EQ(s.table.History()[0], 9);
    EXPECT_EQ(s.services.balance, 4000.0);
}

TEST(RouletteClient, AStraightAndRedOnSeventeenSweepRedMarkSeventeenAndPayTheStraight)
{
    Spins s;
    ASSERT_TRUE(s.RunTo(kBetting));
    // Chip 1 is worth 5: the two placed below take the money from 4000 to 3990.
    s.table.SelectChip(1);
    // 17 is the middle number of the row 16, 17, 18, the sixth of the inside table, so its spot is
    // 32 + 12 * 5 + 2 = 94.
    const int straight17 = RouletteStraightSpot(17);
    ASSERT_EQ(straight17, 94);
    s.table.PlaceChip(straight17);
    s.table.PlaceChip(kRedSpot);
    EXPECT_EQ(s.table.Shown().money, "$3990.00");
    EXPECT_EQ(s.table.Shown().total, "Total Bet $10.00");
    EXPECT_EQ(BetListText(s.client->bets), "94,5,178,5,0,0");
    EXPECT_EQ(SpotColour(s, kRedSpot, 6), kChipIndex + 1);

    s.SpinTo(17);
    EXPECT_EQ(s.client->bets[kRedSpot], 0) << "17 is black: red is swept";
    EXPECT_EQ(SpotColour(s, kRedSpot, 6), kTableIndex);
    EXPECT_EQ(s.client->bets[straight17], 5) << "winning chips stay";
    const L::SpotPoint p = L::RouletteSpotPositions[straight17];
    EXPECT_EQ(s.sheet.At(p.x, p.y - L::kChipStep - 26 + 10), kWinMarkerIndex) << "the marker on 17";
    EXPECT_EQ(s.table.Shown().win, "Player wins $175.00");
    // The straight pays 35 * 5 = 175 on top of the 3990 left after betting. The winning stake is
    // still on the layout and is not counted yet.
    EXPECT_EQ(s.table.Shown().money, "$4165.00");
    EXPECT_EQ(s.table.Shown().result, "17 BLACK ODD");
    EXPECT_EQ(s.recorder.Count("../wav/17.wav wait"), 1);
    EXPECT_EQ(s.recorder.Count("../wav/black.wav wait"), 1);
    EXPECT_EQ(s.recorder.Count("../wav/odd.wav wait"), 1);
    EXPECT_EQ(s.recorder.Count("../wav/plywins.wav"), 1);
    EXPECT_NE(s.sheet.At(L::kPileAt.x, L::kPileAt.y), kTableIndex) << "the pile";

    // SpinTo stops in kWaitKey; setting the flag stands in for a key and lets the round go on to
    // the next betting, where 4165 + 5 gives 4170.
    s.table.keyPressed = true;
    ASSERT_TRUE(s.RunTo(kBetting));
    EXPECT_DOUBLE_EQ(s.client->money, 4170.0) << "the stake of 17 comes back with the win";
    EXPECT_EQ(s.table.Shown().money, "$4170.00");
    EXPECT_EQ(SpotColour(s, straight17), kTableIndex) << "the layout is cleared";
}

TEST(RouletteClient, SpaceRebetsOnlyWhatTheMoneyCovers)
{
    // 30 on black and red, then 0: 25 left, so Space after the spin bets nothing.
    Spins s(55);
    ASSERT_TRUE(s.RunTo(kBetting));
    s.table.SelectChip(2);
    s.table.PlaceChip(kBlackSpot);
    s.table.SelectChip(1);
    s.table.PlaceChip(kRedSpot);
    s.SpinTo(0);
    // The key arrives in kWaitKey, so it both ends the wait and asks for the last bets again. They
    // cost 30 and only 55 - 30 = 25 is left; the re-bet is dropped whole, not cut down to the chip
    // that would fit.
    s.table.OnKey(win::WM_KEYDOWN, win::VK_SPACE, 0);
    ASSERT_TRUE(s.RunTo(kBetting));
    EXPECT_DOUBLE_EQ(s.client->money, 25.0);
    EXPECT_DOUBLE_EQ(s.client->totalBet, 0.0);
    EXPECT_EQ(BetListText(s.client->bets), "0,0");

    // With the money for it, the same Space puts the last bets back.
    Spins rich(1000);
    ASSERT_TRUE(rich.RunTo(kBetting));
    rich.table.SelectChip(2);
    rich.table.PlaceChip(kBlackSpot);
    rich.SpinTo(0);
    rich.table.OnKey(win::WM_KEYDOWN, win::VK_SPACE, 0);
    ASSERT_TRUE(rich.RunTo(kBetting));
    EXPECT_EQ(BetListText(rich.client->bets), "179,25,0,0");
    // 1000 less the 25 lost on 0 and the 25 put down again.
    EXPECT_DOUBLE_EQ(rich.client->money, 950.0);
    EXPECT_EQ(rich.table.Shown().total, "Total Bet $25.00");
}

TEST(RouletteClient, AQuitConfirmedWhileTheBallRunsPlaysTheSpinOutAndLeavesWithoutAKey)
{
    Spins s;
    ASSERT_TRUE(s.RunTo(kBetting));
    s.services.draws.push_back(3);
    s.table.Spin();
    ASSERT_TRUE(s.RunTo(kWheelRun));
    // One more step inside kWheelRun, so that the quit comes while the ball is already moving and
    // not on entry to the state.
    s.Tick();
    s.client->quitRequest = 1;
    // A quit ends the client with -1; the refused answers further down end it with -2.
    EXPECT_EQ(s.RunOut(), -1);
    // No key was ever seen, so it is the quit request that let the client out of kWaitKey, after
    // the result was announced and paid like any other.
    EXPECT_FALSE(s.table.keyPressed);
    EXPECT_EQ(s.Visits(kAnnounce), 1);
    EXPECT_EQ(s.Visits(kPayOut), 1);
    EXPECT_EQ(s.Visits(kWaitKey), 1) << "left at once";
    EXPECT_EQ(s.Visits(kBuildQuitEndPlay), 1);
    EXPECT_EQ(s.server->state, kDone);
    EXPECT_EQ(s.recorder.cfgWrites, 1);
}

TEST(RouletteClient, WithAnimationsOffTheAnswerGoesStraightToTheHistory)
{
    Spins s;
    s.recorder.animations = false;
    ASSERT_TRUE(s.RunTo(kBetting));
    s.SpinTo(5);
    // The state is still passed through, but for a single tick: the result is taken over without
    // running the ball, so neither the bounce sound nor a wheel frame may appear.
    EXPECT_EQ(s.Visits(kWheelRun), 1);
    EXPECT_EQ(s.recorder.Count("../wav/bounce2.wav"), 0);
    EXPECT_EQ(s.sheet.At(L::kWheelArea.x + 5, L::kWheelArea.y + 5), kTableIndex) << "no wheel frame";
    EXPECT_EQ(s.table.History()[0], 5);
}

// A peer that answers each request of the client with the next line of a script.
int RunScripted(Spins& s, const std::vector<std::string>& answers, std::string& fatal)
{
    // Counts the requests answered so far. The script goes by order alone, so a case must list an
    // answer for each request that comes before the one it tests.
    std::size_t next = 0;
    // The cap ends a client that neither fails nor quits, for example one left waiting when the
    // script runs out. The 0 returned then fails the caller's check for -2.
    for (int tick = 0; tick < 3000; ++tick) {
        // Spinning as soon as betting opens makes the client send its spin request, which the
        // WINLIST cases need.
        if (s.client->state == kBetting)
            s.table.Spin();
        // Steps the client directly instead of through Tick, so the real server in Spins never
        // runs and cannot answer in place of the script.
        const int r = ClientStep(*s.client, s.clientChannel, s.table, s.wheel);
        if (r != 0) {
            fatal = s.recorder.fatal.empty() ? "" : s.recorder.fatal.back();
            return r;
        }
        if (s.serverChannel.Poll()) {
            // The request is dropped unread; only its arrival matters.
            s.serverChannel.ReleasePacket();
            if (next < answers.size())
                s.clientChannel.Receive(answers[next++].c_str());
        }
    }
    return 0;
}

TEST(RouletteClient, AnswersThatDoNotFitEndTheModuleWithTheirText)
{
    // Complete, valid answers for the first two requests, so that later cases get as far as the
    // state they are about.
    const std::string init = "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000&MINTABLE=5.000000&"
                             "MAXTABLE=500.000000&MINNR=1.000000&MAXNR=100.000000&MINEXTERN=5.000000&"
                             "MAXEXTERN=500.000000";
    const std::string begin = "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=100.000000";
    auto spin = [](const std::string& list) { return "command=SPINANSWER&answer=ok&WINLIST=" + list; };
    struct Case {
        std::vector<std::string> answers;
        const char* message;
    };
    // Ordered by how far the exchange gets: first answer, begin of play, spin. The WINLIST cases
    // break one rule each, such as spot 186 or 31 outside 32 to 185, result 38 or -1 outside 0 to
    // 37, a missing end marker, spot 94 twice, a win of 0, or a win too large for 32 bits.
    const Case cases[] = {
        {{"command=BEGINPLAYANSWER&answer=ok"},
         "CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER"},
        {{"command=CLIENTINITANSWER&answer=fail&errormsg=DB_NO_PROPERTY_ERR"},
         "WAITCLIENTINIT: Answer != ok"},
        {{"command=CLIENTINITANSWER&answer=ok"}, "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT"},
        {{"command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=nan"},
         "WAITCLIENTINITANSWER: Can't get moneyamount"},
        {{"command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1&MINTABLE=5"},
         "WAITCLIENTINITANSWER: Can't get one of the max/min amounts"},
        {{"command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=1&MINTABLE=5&MAXTABLE=inf&MINNR=1&MAXNR=1&"
          "MINEXTERN=1&"
          "MAXEXTERN=1"},
         "WAITCLIENTINITANSWER: Can't get one of the max/min amounts"},
        {{init, "command=SPINANSWER&answer=ok"},
         "WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER"},
        {{init, "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=x"},
         "WAITBEGINPLAYANSWER: Can't get moneyAmount"},
        {{init, begin, "command=SPINANSWER&answer=fail&errormsg=Can't get bet list"},
         "WAITSPINANSWER: Answer != ok"},
        {{init, begin, "command=SPINANSWER&answer=ok"}, "WAITSPINANSWER: Can't find tag WINLIST"},
        {{init, begin, spin("17,186,10,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("38,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("-1,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("17;0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("17,94,175")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("17,94,175,94,10,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("17,94,0,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("17,94,9999999999,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
        {{init, begin, spin("17,31,5,0,0")}, "WAITSPINANSWER: Can't get WINLIST data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Spins s;
        std::string fatal;
        EXPECT_EQ(RunScripted(s, c.answers, fatal), -2);
        EXPECT_EQ(s.client->message, c.message);
        // rfind from position 0 tests only the start of the box text, since a line with the
        // server's own message can follow.
        EXPECT_EQ(fatal.rfind(std::string("CLIENT: ") + c.message, 0), 0u) << fatal;
        EXPECT_FALSE(s.table.anyWin) << "no field changed";
        // Several refused lists open with a good 17, so a result still at 0 shows that nothing
        // reaches the table before the list has been read to its end.
        EXPECT_EQ(s.table.result, 0);
    }
    // The server's refusal reaches the box.
    Spins s;
    std::string fatal;
    RunScripted(s, {"command=CLIENTINITANSWER&answer=fail&errormsg=DB_NO_PROPERTY_ERR"}, fatal);
    EXPECT_EQ(fatal, "CLIENT: WAITCLIENTINIT: Answer != ok\nSERVER: DB_NO_PROPERTY_ERR");
}

TEST(RouletteClient, TheWinListReaderTakesTheBetListsForm)
{
    // Spot 178 takes the first 0 as its win, which leaves a single 0 where the end marker needs
    // two.
    const auto list = ReadWinList("17,94,175,178,0,0");
    EXPECT_FALSE(list.has_value()) << "a win of 0 is not a pair";
    // The first number is the result and the pairs follow it; wins are then looked up by spot id.
    const auto ok = ReadWinList("37,183,85,184,175,185,30,0,0");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->result, 37);
    EXPECT_EQ(ok->wins[184], 175);
    EXPECT_TRUE(ok->anyWin);
    // The first 0 is the result zero and the other two are the end marker: a valid spin on which
    // no bet won.
    const auto none = ReadWinList("0,0,0");
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->anyWin);
    EXPECT_FALSE(ReadWinList("").has_value());
    EXPECT_FALSE(ReadWinList("5,").has_value());
}

} // namespace
} // namespace lumbra::ro::test
