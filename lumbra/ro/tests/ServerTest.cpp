/*
 * Plays requests against the roulette server and compares its answers, its step results and the
 * host's scripted balance. A row holds a request, the expected answer and the step result: 0 to go
 * on, -1 after an orderly exit, -2 after a refusal; a run returns an empty text when its rows
 * match. The server takes CLIENTINIT, BEGINPLAY, SPIN and ENDPLAY in that order, and after a spin
 * the next BEGINPLAY starts a new round. Most tests first bring a new harness to the state they
 * need, then send the request under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/ro/server/RouletteTables.h"
#include "lumbra/ro/tests/ServerHarness.h"

namespace lumbra::ro {
namespace {

using Row = lumbra::testing::ExchangeRunner::Row;
using testing::ServerHarness;
using H = ServerHarness;

// The balance is checked twice after each spin: as the next BEGINPLAYANSWER reports it and as the
// host holds it. With 5 on spot 32 and draw 1, the win list carries 175 and the balance goes from
// 1000 to 1175.
TEST(RouletteServer, SpinsSettleAndTheNextBeginPlayShowsTheBalance)
{
    struct Case {
        // Pairs of spot and stake, closed by the pair 0,0.
        const char* betList;
        int draw;
        // The result first, then pairs of spot and win, closed by 0,0. The win leaves out the
        // returned stake, and losing spots are not listed.
        const char* winList;
        // Wins less lost stakes. In the row with three winning bets on draw 1 it is 175 + 10 + 5 =
        // 190.
        double change;
    };
    const Case cases[] = {
        {"32,5,0,0", 1, "1,32,175,0,0", +175},
        {"32,5,0,0", 2, "2,0,0", -5},
        {"32,5,0,0", 38 + 1, "1,32,175,0,0", +175}, // the result is the draw mod 38
        {"32,5,0,0", 37, "37,0,0", -5},
        {"185,10,0,0", 2, "2,185,60,0,0", +60}, // 70 comes back
        {"185,10,0,0", 37, "37,185,60,0,0", +60},
        {"0,0", 5, "5,0,0", 0}, // the wheel turns without a stake
        // Wins go out in the win list's order, not the bet list's.
        {"178,5,32,5,176,10,0,0", 1, "1,32,175,176,10,178,5,0,0", +190},
        {"184,5,183,5,185,5,0,0", 37, "37,183,85,184,175,185,30,0,0", +290},
        {"178,5,179,5,0,0", 0, "0,0,0", -10},
    };
    for (const Case& c : cases) {
        ServerHarness h;
        h.services.draws = {c.draw};
        ASSERT_EQ(h.Begin(), "");
        EXPECT_EQ(h.runner.Run({
                      {H::Spin(c.betList), H::SpinAnswer(c.winList), 0},
                      {H::Request("ENDPLAY"), H::Ok("ENDPLAYANSWER"), 0},
                      {H::Request("BEGINPLAY"), H::BeginPlayAnswer(1000 + c.change), 0},
                  }),
                  "")
            << c.betList << " draw " << c.draw;
        EXPECT_EQ(h.services.balance, 1000 + c.change);
    }
}

// A refusal must come before any money moves and must finish the exchange, whether the list cannot
// be read, breaks a limit or costs more than the balance.
TEST(RouletteServer, RefusedBetListsMoveNoMoneyAndEndTheExchange)
{
    struct Case {
        lumbra::testing::TagPairs request;
        const char* text;
        double balance = 1000;
    };
    // Spots 31 and 186 lie just outside the accepted 32 to 185. The stake 4294967301 is 2^32 + 5,
    // which would pass as 5 if it were cut to 32 bits. The last row stakes 200, within every
    // limit, so that only the balance of 100 can refuse it.
    const Case cases[] = {
        {{{"command", "SPIN"}}, "Can't find bet tag"},
        {H::Spin("31,5,0,0"), "Can't get bet list"},
        {H::Spin("186,5,0,0"), "Can't get bet list"},
        {H::Spin("32,5"), "Can't get bet list"},
        {H::Spin("32,5,176"), "Can't get bet list"},
        // A negative stake and a later pair for the same id would leave 105 standing for 10.
        {H::Spin("32,-95,32,100,176,5,0,0"), "Can't get bet list"},
        {H::Spin("32,5,32,5,0,0"), "Can't get bet list"},
        {H::Spin("32,0,0,0"), "Can't get bet list"},
        {H::Spin("32,4294967301,0,0"), "Can't get bet list"},
        {H::Spin("176,300,181,300,0,0"), "The table's maximum is set to $500!"},
        {H::Spin("32,101,0,0"), "The maximum limit on a number is set to $100!"},
        {H::Spin("185,101,0,0"), "The maximum limit on a number is set to $100!"},
        {H::Spin("32,1,0,0"), "The table's minimum is set to $5!"},
        {H::Spin("178,4,0,0"), "The minimum limit on all none numbers is set to $5!"},
        {H::Spin("178,501,0,0"), "The maximum limit on all none numbers is set to $500!"},
        {H::Spin("176,200,0,0"), "you don't have enough money to play your bet", 100},
    };
    for (const Case& c : cases) {
        ServerHarness h(c.balance);
        ASSERT_EQ(h.Begin(), "");
        EXPECT_EQ(h.runner.Run({{c.request, H::Failed("SPINANSWER", c.text), -2}}), "") << c.text;
        EXPECT_EQ(h.services.balance, c.balance) << c.text;
        // Nothing more is answered.
        EXPECT_FALSE(h.runner.Exchange(H::Request("ENDPLAY")));
        EXPECT_EQ(h.runner.Idle(5), 0);
        // The result of the refusal stands: neither the extra request nor the idle steps replace
        // it.
        EXPECT_EQ(h.runner.LastResult(), -2);
    }
}

// Each command sent in the wrong state gets a failure answer and ends the exchange with -2. The
// answer's name is built from the command received, with a lower-case "answer" added, or is
// "unknowncommand" if the request has no command tag.
TEST(RouletteServer, CommandsOutOfOrder)
{
    struct Case {
        std::vector<Row> before;
        lumbra::testing::TagPairs request;
        lumbra::testing::TagPairs answer;
    };
    // Each list extends the one before it or begun, and leaves the server waiting at a different
    // point: for BEGINPLAY, for SPIN or ENDPLAY, for ENDPLAY alone, and for CLIENTEXIT.
    const std::vector<Row> init = {{H::Request("CLIENTINIT"), H::ClientInitAnswer(1000), 0}};
    const std::vector<Row> begun = {init[0], {H::Request("BEGINPLAY"), H::BeginPlayAnswer(1000), 0}};
    const std::vector<Row> spun = {begun[0], begun[1], {H::Spin("0,0"), H::SpinAnswer("0,0,0"), 0}};
    // ENDPLAY without a spin means the player is leaving, so BEGINPLAY is then refused. After a
    // spin, the same ENDPLAY leads to another round.
    const std::vector<Row> leaving = {begun[0], begun[1], {H::Request("ENDPLAY"), H::Ok("ENDPLAYANSWER"), 0}};
    const Case cases[] = {
        // States 0 and 2 have begun their answer before the test: two command tags.
        {{},
         H::Request("BEGINPLAY"),
         {{"command", "CLIENTINITANSWER"},
          {"command", "BEGINPLAYanswer"},
          {"answer", "fail"},
          {"errormsg", "Got BEGINPLAY wanted CLIENTINIT"}}},
        {init,
         H::Spin("32,5,0,0"),
         {{"command", "BEGINPLAYANSWER"},
          {"command", "SPINanswer"},
          {"answer", "fail"},
          {"errormsg", "Got SPIN wanted BEGINPLAY"}}},
        {begun, H::Request("CLIENTEXIT"),
         H::Failed("CLIENTEXITanswer", "Expected FIRSTDEAL/ENDPLAY command at this point")},
        {begun,
         {{"answer", "x"}},
         H::Failed("unknowncommand", "Expected FIRSTDEAL/ENDPLAY command at this point")},
        {spun, H::Spin("0,0"), H::Failed("SPINanswer", "Got SPIN wanted ENDPLAY")},
        {leaving, H::Request("BEGINPLAY"), H::Failed("BEGINPLAYanswer", "Got BEGINPLAY wanted CLIENTEXIT")},
    };
    for (const Case& c : cases) {
        ServerHarness h;
        // Used only by the rows that spin. They stake nothing, so the balance must still be 1000
        // at the end.
        h.services.draws = {0};
        ASSERT_EQ(h.runner.Run(c.before), "");
        EXPECT_EQ(h.runner.Run({{c.request, c.answer, -2}}), "") << lumbra::testing::Describe(c.request);
        EXPECT_EQ(h.runner.Idle(5), 0);
        EXPECT_EQ(h.services.balance, 1000);
    }
}

TEST(RouletteServer, FailedMoneyAndLimitCallsAnswerTheirNames)
{
    struct Case {
        const char* call;
        int code;
        // Also the index of the request that fails: 2 means that CLIENTINIT and BEGINPLAY succeed
        // and SPIN fails.
        int rowsBefore; // of CLIENTINIT, BEGINPLAY, SPIN
        const char* answer;
        const char* text;
    };
    const Case cases[] = {
        {"GetMoney", -1, 0, "CLIENTINITANSWER", "DB_INVALID_DATA_ERR"},
        {"GetBetLimit", -16, 0, "CLIENTINITANSWER", "DB_NO_PROPERTY_ERR"},
        {"GetMoney", -3, 1, "BEGINPLAYANSWER", "DB_CUSTOMER_NOT_FOUND_ERR"},
        {"SubtractMoney", -8, 2, "SPINANSWER", "DB_NOT_ENOUGH_MONEY_ERR"}, // the spin loses
        {"AddMoney", -9, 2, "SPINANSWER", "UNKNOWN DB ERROR"},             // the spin wins
    };
    const lumbra::testing::TagPairs requests[] = {H::Request("CLIENTINIT"), H::Request("BEGINPLAY"),
                                                  H::Spin("32,5,0,0")};
    // There is no answer for SPIN, because it is only ever the failing request here.
    const lumbra::testing::TagPairs answers[] = {H::ClientInitAnswer(1000), H::BeginPlayAnswer(1000)};
    for (const Case& c : cases) {
        ServerHarness h;
        // Draw 1 makes the bet on 32 win and draw 2 makes it lose, which decides whether the spin
        // is settled by AddMoney or SubtractMoney.
        h.services.draws = {std::string(c.call) == "AddMoney" ? 1 : 2};
        std::vector<Row> rows;
        for (int i = 0; i < c.rowsBefore; ++i)
            rows.push_back({requests[i], answers[i], 0});
        ASSERT_EQ(h.runner.Run(rows), "") << c.call;
        // Set only after the earlier rows have run. CLIENTINIT reads the money too, so an earlier
        // failure of GetMoney would stop the BEGINPLAY case one command too soon.
        h.services.failures[c.call] = {c.code};
        EXPECT_EQ(h.runner.Run({{requests[c.rowsBefore], H::Failed(c.answer, c.text), -2}}), "") << c.call;
        // In the AddMoney case this also shows that the stake is not taken by a separate call
        // first; that would leave 995.
        EXPECT_EQ(h.services.balance, 1000) << c.call;
        EXPECT_EQ(h.runner.Idle(5), 0);
    }
}

TEST(RouletteServer, MissingLimitNameInTheHostsTable)
{
    ServerHarness h;
    // Five names for six limits: the one for MAXEXTERN is left out. The server must answer as it
    // does when GetBetLimit returns -16.
    h.services.limits = {{"minTableRoulette", 5},
                         {"maxTableRoulette", 500},
                         {"minNrRoulette", 1},
                         {"maxNrRoulette", 100},
                         {"minExternRoulette", 5}};
    EXPECT_EQ(
        h.runner.Run({{H::Request("CLIENTINIT"), H::Failed("CLIENTINITANSWER", "DB_NO_PROPERTY_ERR"), -2}}),
        "");
}

// An orderly exit ends with -1, where a refusal gives -2, and further idle steps leave that result
// unchanged.
TEST(RouletteServer, LeaveSequence)
{
    ServerHarness h;
    ASSERT_EQ(h.Begin(), "");
    EXPECT_EQ(h.runner.Run({
                  {H::Request("endplay"), H::Ok("ENDPLAYANSWER"), 0}, // commands compare without case
                  {H::Request("CLIENTEXIT"), H::Ok("CLIENTEXITANSWER"), -1},
              }),
              "");
    EXPECT_EQ(h.runner.Idle(5), 0);
    EXPECT_EQ(h.runner.LastResult(), -1);
    EXPECT_EQ(h.server->state, kDone);
}

TEST(RouletteServer, BetsLiveFromSpinToTheNextBeginPlay)
{
    ServerHarness h;
    // One draw for each of the two spins. Result 3 makes the 5 on spot 36 win 175, hence the 1175
    // below.
    h.services.draws = {3, 3};
    ASSERT_EQ(h.Begin(), "");
    ASSERT_EQ(h.runner.Run({{H::Spin("36,5,0,0"), H::SpinAnswer("3,36,175,0,0"), 0}}), "");
    EXPECT_EQ(h.server->bets[36], 5);
    ASSERT_EQ(h.runner.Run({{H::Request("ENDPLAY"), H::Ok("ENDPLAYANSWER"), 0},
                            {H::Request("BEGINPLAY"), H::BeginPlayAnswer(1175), 0}}),
              "");
    EXPECT_EQ(h.server->bets, SpotBets{});
    // The stake of the last spin does not stand again.
    EXPECT_EQ(h.runner.Run({{H::Spin("0,0"), H::SpinAnswer("3,0,0"), 0}}), "");
}

// A name that is too long is dropped whole and reported, not cut to fit. A null name also gives an
// empty one, but without a report. A server is created in each case.
TEST(RouletteServer, ServerInitNames)
{
    struct Case {
        const char* name;
        const char* kept;
        bool reported;
    };
    const Case cases[] = {
        {"RO", "RO", false},
        {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO", false}, // 15 fit
        {"ABCDEFGHIJKLMNOP", "", true},
        {nullptr, "", false},
    };
    for (const Case& c : cases) {
        lumbra::testing::ScriptedServices services;
        auto server = ServerInit(services, c.name);
        ASSERT_TRUE(server);
        EXPECT_STREQ(server->gameName.data(), c.kept);
        EXPECT_EQ(server->state, kWaitClientInit);
        EXPECT_EQ(services.playbackErrors,
                  c.reported ? std::vector<std::string>{"ServerInit: gameName inputstring to long"}
                             : std::vector<std::string>{});
        ServerFree(std::move(server));
    }
}

// While its link refuses, the server must keep the finished answer and try again, without treating
// the refusal as an error. The client is driven by hand because no answer can arrive during that
// time.
TEST(RouletteServer, RefusedSendsAreRetried)
{
    ServerHarness h;
    auto* link = static_cast<LoopbackLink*>(h.runner.Server().GetLink());
    ASSERT_TRUE(link);
    // Only the server's side refuses; the client's request below still gets through.
    link->SetRefusing(true);
    auto& client = h.runner.Client();
    ASSERT_TRUE(client.BeginPacket());
    client.AddCommand("CLIENTINIT");
    ASSERT_TRUE(client.Send());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ServerStep(*h.server, h.runner.Server(), 1), 0);
    EXPECT_FALSE(client.IsHolding());
    link->SetRefusing(false);
    // One step is enough once the link accepts, and the answer must arrive complete.
    ServerStep(*h.server, h.runner.Server(), 1);
    ASSERT_TRUE(client.IsHolding());
    EXPECT_EQ(lumbra::testing::PairsOf(client.In()), H::ClientInitAnswer(1000));
}

// Many spins of the tool's bet list: every BEGINPLAYANSWER shows the balance the win
// lists add up to.
TEST(RouletteServer, ThousandsOfSpinsKeepTheBooks)
{
    const char* betList = "94,5,95,5,97,5,99,5,103,5,183,5,185,5,170,5,174,5,178,5,0,0";
    // The same ten bets as in betList, 50 in all; the two must be changed together.
    const int stakes[][2] = {{94, 5},  {95, 5},  {97, 5},  {99, 5},  {103, 5},
                             {183, 5}, {185, 5}, {170, 5}, {174, 5}, {178, 5}};
    ServerHarness h(100000);
    ASSERT_EQ(h.Begin(), "");
    double money = 100000;
    for (int round = 0; round < 3000; ++round) {
        auto answer = h.runner.Exchange(H::Spin(betList));
        ASSERT_TRUE(answer && answer->size() == 3 && (*answer)[2].first == "WINLIST");
        const std::string& list = (*answer)[2].second;
        // Conversion stops at the first comma, so this reads only the result. The wins are worked
        // out from the tables instead of being taken from the list.
        int result = std::stoi(list);
        ASSERT_TRUE(result >= 0 && result < kResultCount);
        int returned = 0;
        // A winning spot returns its stake as well as the win: 5 at 35 to 1 gives 5 * 36 = 180.
        // The 50 staked is subtracted once below.
        for (auto [id, stake] : stakes)
            if (BetSpotCovers(id, result))
                returned += stake * (RoulettePayouts[id] + 1);
        money += returned - 50;
        ASSERT_EQ(h.runner.Run({{H::Request("ENDPLAY"), H::Ok("ENDPLAYANSWER"), 0},
                                {H::Request("BEGINPLAY"), H::BeginPlayAnswer(money), 0}}),
                  "")
            << "round " << round << " " << list;
    }
}

} // namespace
} // namespace lumbra::ro
