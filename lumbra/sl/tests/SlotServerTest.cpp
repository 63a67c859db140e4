/*
 * Drives the slot server through its text protocol with scripted draws and a scripted money
 * service. A round runs CLIENTINIT, BEGINPLAY, SPIN, ENDPLAY and then BEGINPLAY again, while an
 * ENDPLAY without a spin leads to CLIENTEXIT. The tests bring a fresh server to a chosen point
 * with a prefix of requests, send one request, and compare the answer text, the step result and
 * the balance. They also cover answers that the link refuses at first.
 */
#include "lumbra/sl/server/SlotServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/sl/tests/ServerHarness.h"

namespace lumbra::sl {
namespace {

using test::ServerHarness;

// The prefixes are named after the request the server waits for once they have run.
const std::vector<std::string> kToBeginPlay = {"command=CLIENTINIT"};
const std::vector<std::string> kToSpin = {"command=CLIENTINIT", "command=BEGINPLAY"};
const std::vector<std::string> kToEndPlay = {"command=CLIENTINIT", "command=BEGINPLAY",
                                             "command=SPIN&BET=1,1"};
// ENDPLAY comes without a spin here, which is what makes the server wait for CLIENTEXIT; after a
// spin, ENDPLAY leads back to BEGINPLAY.
const std::vector<std::string> kToClientExit = {"command=CLIENTINIT", "command=BEGINPLAY", "command=ENDPLAY"};

TEST(SlotServer, InitNamesTheRecordAndRefusesLongNames)
{
    lumbra::testing::ScriptedServices services;
    auto server = ServerInit(services);
    ASSERT_TRUE(server);
    EXPECT_STREQ(ServerGameNameText(server->game), "SL");
    EXPECT_EQ(server->state, 0);
    EXPECT_EQ(server->moneyAtBeginPlay, 0);
    // Sixteen letters are one case of too long: the server is still made, but its name stays empty
    // and the error goes to the playback errors.
    auto named = ServerInit(services, "SIXTEEN-LETTERS!");
    ASSERT_TRUE(named);
    EXPECT_STREQ(ServerGameNameText(named->game), "");
    ASSERT_EQ(services.playbackErrors.size(), 1u);
    EXPECT_EQ(services.playbackErrors[0], "ServerInit: gameName inputstring to long");
    ServerFree(std::move(server));
}

// Scripted draws: each stop is drawn as r % 22, so r is the stop plus a multiple of 22.
TEST(SlotServer, PaysTheLineOfTheDrawnStopsAndSettlesTheDifference)
{
    // The win in winList counts coins, while change is money: the win times the coin value, less
    // the stake. For "2,5" on 0,1,3 the win is 4 coins, so 4 * 5 - 2 * 5 = 10.
    struct Case {
        std::vector<int> draws;
        const char* bet;
        const char* winList;
        double change;
    };
    const Case cases[] = {
        {{4, 4 + 22, 4 + 22 * 1489}, "3.000000,1.000000", "4,4,4,5000.000000", 4997},
        {{2, 6, 12}, "2,1", "2,6,12,8.000000", 6},
        {{2, 8, 18}, "2,1", "2,8,18,20.000000", 18},
        {{0, 10, 1}, "1,1", "0,10,1,4.000000", 3},
        {{0, 1, 3}, "1,1", "0,1,3,2.000000", 1},
        {{1, 3, 5}, "1,1", "1,3,5,0.000000", -1},
        {{1, 3, 5}, "1,0.25", "1,3,5,0.000000", -0.25},
        {{0, 1, 3}, "2,5", "0,1,3,4.000000", 10},
        {{0, 1, 3}, "2,1", "0,1,3,4.000000", 2},
        {{12, 20, 12}, "1,1", "12,20,12,50.000000", 49},
        // 2.5 coins pay as 2 and settle as 2.5.
        {{2, 6, 12}, "2.5,1", "2,6,12,8.000000", 5.5},
        {{1, 3, 5}, "2.5,2", "1,3,5,0.000000", -5},
        {{0, 2, 6}, "1,1", "0,2,6,2.000000", 1}, // 1, 2, 3: one 1 before line 7
        {{32767, 32767, 32767}, "1,1", "9,9,9,0.000000", -1},
    };
    // The large draws check the remainder: 4 + 22 * 1489 = 32762 still gives stop 4, and 32767 -
    // 22 * 1489 = 9 gives stop 9.
    for (const Case& c : cases) {
        ServerHarness h;
        h.Prefix(kToSpin);
        // The draws are set after the prefix, so that the spin under test is the one that takes
        // them.
        h.services.draws.assign(c.draws.begin(), c.draws.end());
        std::string answer = h.Ask(std::string("command=SPIN&BET=") + c.bet);
        EXPECT_EQ(answer, std::string("command=SPINANSWER&answer=ok&WINLIST=") + c.winList) << c.bet;
        EXPECT_DOUBLE_EQ(h.services.balance, 100 + c.change) << c.winList;
        EXPECT_EQ(h.result, 0);
        // ENDPLAY and the next BEGINPLAY show that the round was closed and that the new balance
        // is what the client is told.
        EXPECT_EQ(h.Ask("command=ENDPLAY"), "command=ENDPLAYANSWER&answer=ok");
        EXPECT_EQ(h.Ask("command=BEGINPLAY"),
                  "command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=" + SlotMoneyText(100 + c.change));
    }
}

TEST(SlotServer, BetCheck)
{
    struct Case {
        const char* spin; // the whole request
        double money;
        const char* error; // null: accepted
    };
    // A bet is a coin count and a coin value. The rows sit on both sides of the limits: 4 and 0.5
    // coins are refused and 3 and 2.5 taken, values 0.1 and 5.01 are refused and 0.25 and 5 taken.
    // A stake equal to the balance passes (3 * 5 = 15), while 3 against 2.99 does not. Text that
    // is no number fails as a list, but nan and inf parse and must be caught by the range check.
    const Case cases[] = {
        {"command=SPIN", 100, "Can't find bet tag"},
        {"command=SPIN&BETS=1,1", 100, "Can't find bet tag"},
        {"command=SPIN&BET=", 100, "Can't get bet list"},
        {"command=SPIN&BET=1", 100, "Can't get bet list"},
        {"command=SPIN&BET=x,1", 100, "Can't get bet list"},
        {"command=SPIN&BET=1,x", 100, "Can't get bet list"},
        {"command=SPIN&BET=1+,1", 100, "Can't get bet list"},
        {"command=SPIN&BET=nan,1", 100, "Invalid bet list"},
        {"command=SPIN&BET=1,nan", 100, "Invalid bet list"},
        {"command=SPIN&BET=inf,1", 100, "Invalid bet list"},
        {"command=SPIN&BET=4,1", 100, "Invalid bet list"},
        {"command=SPIN&BET=0.5,1", 100, "Invalid bet list"},
        {"command=SPIN&BET=-1,1", 100, "Invalid bet list"},
        {"command=SPIN&BET=1,0.1", 100, "Invalid bet list"},
        {"command=SPIN&BET=1,5.01", 100, "Invalid bet list"},
        {"command=SPIN&BET=3,1", 2.99, "Invalid bet list"},
        {"command=SPIN&BET=1,1", 0, "Invalid bet list"},
        {"command=SPIN&BET=3,1", 3, nullptr},
        {"command=SPIN&BET=3,5", 15, nullptr},
        {"command=SPIN&BET=1,0.25", 0.25, nullptr},
        {"command=SPIN&BET=1,+1", 100, nullptr},
        {"command=SPIN&BET=2.5,1.5", 100, nullptr},
        {"BET=1,1&command=SPIN", 100, nullptr},
        {"command=spin&bet=3,1", 100, nullptr},
    };
    for (const Case& c : cases) {
        ServerHarness h(c.money);
        h.Prefix(kToSpin);
        h.services.draws = {1, 3, 5, 0, 0, 0}; // a loss: the stake alone moves
        std::string answer = h.Ask(c.spin);
        if (c.error) {
            EXPECT_EQ(answer, std::string("command=SPINANSWER&answer=fail&errormsg=") + c.error) << c.spin;
            EXPECT_EQ(h.result, -2) << c.spin;
            // A refused bet must leave the balance exactly as it was, hence the exact comparison
            // of doubles.
            EXPECT_EQ(h.services.balance, c.money) << c.spin;
        } else {
            // Finding the text at position 0 makes this a test of the beginning only.
            EXPECT_EQ(answer.rfind("command=SPINANSWER&answer=ok&WINLIST=1,3,5,0.000000", 0), 0u)
                << c.spin << " -> " << answer;
            EXPECT_EQ(h.result, 0) << c.spin;
            EXPECT_LT(h.services.balance, c.money) << c.spin;
        }
    }
}

TEST(SlotServer, ProtocolOutOfTurnAndMoneyFailures)
{
    struct Case {
        const char* name;
        const std::vector<std::string>* prefix;
        const char* failCall; // a money call that fails with -9 or -8 once
        int failCode;
        const char* request;
        const char* answer;
        // 0 means the server goes on, -1 that it ended after CLIENTEXIT, and -2 that it ended on
        // an error.
        int result;
    };
    const Case cases[] = {
        {"init", nullptr, nullptr, 0, "command=CLIENTINIT",
         "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000", 0},
        {"init any case", nullptr, nullptr, 0, "COMMAND=clientinit",
         "command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000", 0},
        {"no command", nullptr, nullptr, 0, "BET=1,1",
         "command=unknowncommand&answer=fail&errormsg=Got unknowncommand wanted CLIENTINIT", -2},
        {"empty packet", nullptr, nullptr, 0, "",
         "command=unknowncommand&answer=fail&errormsg=Got unknowncommand wanted CLIENTINIT", -2},
        {"begin before init", nullptr, nullptr, 0, "command=BEGINPLAY",
         "command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted CLIENTINIT", -2},
        {"init money fails", nullptr, "GetMoney", -9, "command=CLIENTINIT",
         "command=CLIENTINITANSWER&answer=fail&errormsg=A game is already running", -2},
        {"init twice", &kToBeginPlay, nullptr, 0, "command=CLIENTINIT",
         "command=CLIENTINITanswer&answer=fail&errormsg=Got CLIENTINIT wanted BEGINPLAY", -2},
        {"spin before begin", &kToBeginPlay, nullptr, 0, "command=SPIN&BET=1,1",
         "command=SPINanswer&answer=fail&errormsg=Got SPIN wanted BEGINPLAY", -2},
        {"begin money fails", &kToBeginPlay, "GetMoney", -3, "command=BEGINPLAY",
         "command=BEGINPLAYANSWER&answer=fail&errormsg=DB_CUSTOMER_NOT_FOUND_ERR", -2},
        {"begin twice", &kToSpin, nullptr, 0, "command=BEGINPLAY",
         "command=BEGINPLAYanswer&answer=fail&errormsg=Expected FIRSTDEAL/ENDPLAY command at this point", -2},
        {"exit without endplay", &kToSpin, nullptr, 0, "command=CLIENTEXIT",
         "command=CLIENTEXITanswer&answer=fail&errormsg=Expected FIRSTDEAL/ENDPLAY command at this point",
         -2},
        {"no command after begin", &kToSpin, nullptr, 0, "x=1",
         "command=unknowncommand&answer=fail&errormsg=Expected FIRSTDEAL/ENDPLAY command at this point", -2},
        {"spin loses, money fails", &kToSpin, "SubtractMoney", -8, "command=SPIN&BET=1,1",
         "command=SPINANSWER&answer=fail&errormsg=DB_NOT_ENOUGH_MONEY_ERR", -2},
        {"endplay without spin", &kToSpin, nullptr, 0, "command=ENDPLAY", "command=ENDPLAYANSWER&answer=ok",
         0},
        {"spin twice", &kToEndPlay, nullptr, 0, "command=SPIN&BET=1,1",
         "command=SPINanswer&answer=fail&errormsg=Got SPIN wanted ENDPLAY", -2},
        {"exit after spin", &kToEndPlay, nullptr, 0, "command=CLIENTEXIT",
         "command=CLIENTEXITanswer&answer=fail&errormsg=Got CLIENTEXIT wanted ENDPLAY", -2},
        {"begin after quitting endplay", &kToClientExit, nullptr, 0, "command=BEGINPLAY",
         "command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted CLIENTEXIT", -2},
        {"spin after quitting endplay", &kToClientExit, nullptr, 0, "command=SPIN&BET=1,1",
         "command=SPINanswer&answer=fail&errormsg=Got SPIN wanted CLIENTEXIT", -2},
        {"exit", &kToClientExit, nullptr, 0, "command=CLIENTEXIT", "command=CLIENTEXITANSWER&answer=ok", -1},
    };
    for (const Case& c : cases) {
        ServerHarness h;
        if (c.prefix)
            h.Prefix(*c.prefix);
        // A list of one code, so that the named money call fails once.
        if (c.failCall)
            h.services.failures[c.failCall] = {c.failCode};
        // Stops 1,3,5 win nothing, so the spin case reaches SubtractMoney, the call it wants to
        // fail.
        h.services.draws = {1, 3, 5};
        // Read after the prefix, because kToEndPlay already contains a spin that can have moved
        // the balance.
        double before = h.services.balance;
        EXPECT_EQ(h.Ask(c.request), c.answer) << c.name;
        EXPECT_EQ(h.result, c.result) << c.name;
        // None of the requests in the table completes a spin, so the money must stay put even
        // where a money call fails.
        EXPECT_EQ(h.services.balance, before) << c.name;
        EXPECT_EQ(h.channel.IsHolding(), 0) << c.name << ": the request was released";
        if (c.result != 0) {
            // Over for ever: nothing more is taken or answered.
            std::size_t sent = h.link->sent.size();
            // A request that would be valid on a fresh server is offered, to show that an ended
            // server keeps its result and sends nothing more.
            h.channel.Receive("command=CLIENTINIT");
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(ServerStep(*h.server, h.channel, 1), c.result) << c.name;
            EXPECT_EQ(h.link->sent.size(), sent) << c.name;
        }
    }
}

TEST(SlotServer, RefusedAnswerIsSentAgainAndTheRequestWaitsForAFreeChannel)
{
    ServerHarness h;
    // While the link refuses, the server has to stay in its sending state and try again on the
    // next step, without taking another request or losing the answer.
    h.link->refuse = true;
    ASSERT_EQ(h.channel.Receive("command=CLIENTINIT"), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ServerStep(*h.server, h.channel, 1), 0);
    EXPECT_EQ(h.server->state, kSendClientInit);
    h.link->refuse = false;
    ServerStep(*h.server, h.channel, 1);
    // Exactly one answer after four refused tries: a retry must not queue a second copy.
    ASSERT_EQ(h.link->sent.size(), 1u);
    EXPECT_EQ(h.server->state, kWaitBeginPlay);
    // Four refused steps and the one that succeeds make five.
    EXPECT_GE(h.link->flushes, 5) << "every step flushes first";
}

} // namespace
} // namespace lumbra::sl
