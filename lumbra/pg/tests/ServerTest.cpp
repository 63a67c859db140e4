/*
 * Plays pai gow rounds against the server state machine, sending tagged requests through an
 * in-memory channel and comparing the answers, the account balance and the server record. The
 * services are scripted: the card draws, the starting balance and the failures of money calls are
 * set by a test before the request that uses them. A round follows a fixed order, CLIENTINIT,
 * BEGINPLAY, FIRSTDEAL, PLAYERDONE, ENDPLAY, and most tests bring the server to one point in it
 * and then send the request under test. The cards are already drawn when BEGINPLAY has been
 * answered, so draws must be queued before that. The last tests save a record in the middle of a
 * round and load it back, or spoil it and expect the load to be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/SaveFolder.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/pg/server/PaiGowServer.h"
#include "lumbra/pg/server/Settlement.h"
#include "lumbra/pg/tests/Cards.h"

namespace pg {
namespace {

namespace fs = std::filesystem;
using lumbra::MessageChannel;
using lumbra::testing::ExchangeRunner;
using lumbra::testing::TagPairs;

// Player K-K-Q-Q with A-J to split low; the dealer's house way puts K-7 low (positions
// 1 and 3) and keeps A-10-5-4-2: the player wins both hands.
constexpr const char* kPlayer = "Kc Kd Qh Qs Ac Jd 3h";
// Two numberings meet in these tests. SECONDCARDS counts the player's cards from 1, so "5,6" is Ac
// Jd; the dealer's low positions in DEALERCARDS count from 0, so "3,1" is 7d Ks.
constexpr const char* kDealer = "As Ks Th 7d 5c 4h 2s";

// Gives a hand in the form the answers use: card numbers joined by commas, with no comma at either
// end, so that a test can append the result and the low positions directly.
std::string Numbers(const std::string& cards)
{
    std::string s;
    for (int32_t c : test::Cards(cards))
        s += (s.empty() ? "" : ",") + std::to_string(c);
    return s;
}

// Members are initialised in the order they stand: services comes first because ServerInit takes
// it while record is being built. The runner's lambda looks up record at each step rather than
// when it is made.
class ServerTest : public ::testing::Test {
protected:
    lumbra::testing::ScriptedServices services;
    std::unique_ptr<PaiGowServerRecord> record = ServerInit(kServerTag, services);
    ExchangeRunner run{[this](MessageChannel& ch) { return ServerStep(*record, ch, 1, services); }};

    // Queues the fourteen draws of a round, the player's seven before the dealer's seven, which is
    // the order the deal takes them in. Call it before BEGINPLAY.
    void Script(const std::string& player, const std::string& dealer)
    {
        for (int32_t c : test::Cards(player + " " + dealer))
            services.draws.push_back(c);
    }
    // Without an answer this returns a "(none)" pair, so a comparison of the text fails with
    // something readable instead of dereferencing an empty result.
    TagPairs Ask(const TagPairs& request)
    {
        auto a = run.Exchange(request);
        return a ? *a : TagPairs{{"(none)", ""}};
    }
    // CLIENTINIT, BEGINPLAY and FIRSTDEAL of `bet`: the round waits for PLAYERDONE.
    void OpenRound(const char* bet = "100")
    {
        Ask({{"command", "CLIENTINIT"}});
        Ask({{"command", "BEGINPLAY"}});
        Ask({{"command", "FIRSTDEAL"}, {"BET", bet}});
    }
};

TEST_F(ServerTest, AWonRoundThroughTheChannel)
{
    services.balance = 1000;
    Script(kPlayer, kDealer);
    const std::vector<ExchangeRunner::Row> rows = {
        {{{"command", "CLIENTINIT"}},
         {{"command", "CLIENTINITANSWER"},
          {"answer", "ok"},
          {"MONEYAMOUNT", "1000.000000"},
          {"MINBET", "5.000000"},
          {"MAXBET", "500.000000"}}},
        {{{"command", "BEGINPLAY"}},
         {{"command", "BEGINPLAYANSWER"}, {"answer", "ok"}, {"MONEYAMOUNT", "1000.000000"}}},
        {{{"command", "FIRSTDEAL"}, {"BET", "100"}},
         {{"command", "FIRSTDEALANSWER"},
          {"answer", "ok"},
          {"FIRSTCARDS", Numbers(kPlayer)},
          {"MONEYLEFT", "900.000000"}}},
        {{{"command", "PLAYERDONE"}, {"SECONDCARDS", "5,6"}},
         {{"command", "PLAYERDONEANSWER"}, {"answer", "ok"}, {"DEALERCARDS", Numbers(kDealer) + ",0,3,1"}}},
        {{{"command", "ENDPLAY"}}, {{"command", "ENDPLAYANSWER"}, {"answer", "ok"}}},
    };
    EXPECT_EQ(run.Run(rows), "");
    // The stake leaves the account at FIRSTDEAL and comes back with the winnings at PLAYERDONE:
    // 1000 - 100 = 900, then 900 + 195 = 1095.
    EXPECT_DOUBLE_EQ(services.balance, 1095.0); // 900 after the stake, 1.95 x 100 back
    // The record's own money must agree with the account after the credit.
    EXPECT_DOUBLE_EQ(record->money, 1095.0);
    EXPECT_EQ(record->win, 0.0);
    EXPECT_EQ(record->result, kPlayerWins);
    EXPECT_EQ(services.resets, 1);
    // ENDPLAY after a finished round leads back to BEGINPLAY. Sent straight after BEGINPLAY it
    // starts the leave instead, as TheLeaveSequence shows.
    EXPECT_EQ(record->state, kWaitBeginPlay);
}

// A refused split is an ordinary answer, not a failure: the server keeps its state and the dealt
// cards, and the player may send another split.
TEST_F(ServerTest, CardFailThenAValidSplitAgainstTheSameDealer)
{
    services.balance = 1000;
    Script(kPlayer, kDealer);
    OpenRound();
    // Kings low over queens high: refused, the round stays open.
    EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "PLAYERDONE"}, {"SECONDCARDS", "1,2"}})),
              "command=PLAYERDONEANSWER&answer=cardfail");
    EXPECT_EQ(record->state, kWaitPlayerDone);
    // Still 1000 - 100: the refusal neither returns the stake nor takes it again.
    EXPECT_DOUBLE_EQ(services.balance, 900.0);
    EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "PLAYERDONE"}, {"SECONDCARDS", "5,6"}})),
              "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=" + Numbers(kDealer) + ",0,3,1");
    // 900 + 195, the same credit as when the first split is valid, so the failed attempt cost
    // nothing.
    EXPECT_DOUBLE_EQ(services.balance, 1095.0);
}

// Covers the two results that AWonRoundThroughTheChannel does not reach. A push gives back the
// bare stake, 900 + 100 = 1000, without the 5 percent taken from a win; a loss credits nothing and
// leaves 900.
TEST_F(ServerTest, PushAndLossCredits)
{
    struct Case {
        const char* dealer;
        const char* tail; // result, dealer's first and second low positions
        double balance;
    };
    // The tails read result, then zero-based positions. ",2,5,0" is a push with Ks (5) and As (0)
    // low; ",1,6,5" is a dealer win with Ks (6) and As (5) low.
    const Case cases[] = {
        // Three aces: an ace and the king low. The player's high hand wins, his low loses.
        {"As Ah Ad 7d 5c Ks 2s", ",2,5,0", 1000},
        // Nines full of fives kept high, A-K low: the dealer wins both.
        {"9s 9h 9d 5c 5d As Ks", ",1,6,5", 900},
    };
    for (const auto& c : cases) {
        // The services and the record are new for each case, so the balance starts from 1000 and
        // no draws are left over from the case before.
        lumbra::testing::ScriptedServices s;
        s.balance = 1000;
        for (int32_t card : test::Cards(std::string(kPlayer) + " " + c.dealer))
            s.draws.push_back(card);
        auto r = ServerInit(kServerTag, s);
        ExchangeRunner x([&](MessageChannel& ch) { return ServerStep(*r, ch, 1, s); });
        x.Exchange({{"command", "CLIENTINIT"}});
        x.Exchange({{"command", "BEGINPLAY"}});
        x.Exchange({{"command", "FIRSTDEAL"}, {"BET", "100"}});
        auto a = x.Exchange({{"command", "PLAYERDONE"}, {"SECONDCARDS", "5,6"}});
        // Stops here when no answer came, because the next line dereferences it.
        ASSERT_TRUE(a);
        EXPECT_EQ(*ExchangeRunner::Find(*a, "DEALERCARDS"), Numbers(c.dealer) + c.tail) << c.dealer;
        EXPECT_DOUBLE_EQ(s.balance, c.balance) << c.dealer;
        EXPECT_DOUBLE_EQ(r->money, c.balance) << c.dealer;
    }
}

// ENDPLAY in place of FIRSTDEAL means that the player is leaving: the server then waits for
// CLIENTEXIT and does not begin another round.
TEST_F(ServerTest, TheLeaveSequence)
{
    Script(kPlayer, kDealer);
    Ask({{"command", "CLIENTINIT"}});
    Ask({{"command", "BEGINPLAY"}});
    EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "ENDPLAY"}})), "command=ENDPLAYANSWER&answer=ok");
    EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "CLIENTEXIT"}})), "command=CLIENTEXITANSWER&answer=ok");
    // The result is looked at after one more step without a request. -1 is the ordinary end,
    // against -2 after a failure.
    run.Idle(1);
    EXPECT_EQ(run.LastResult(), -1);
    // Further steps must keep returning -1, so a caller that steps once too often still sees that
    // the game has ended.
    run.Idle(3);
    EXPECT_EQ(run.LastResult(), -1);
    // The scripted services start with 4000. No stake was placed, so nothing may have moved.
    EXPECT_DOUBLE_EQ(services.balance, 4000.0);
}

TEST_F(ServerTest, DealDrawsAgainOnARepeatAndTakesEveryNumber)
{
    // 53 and 106 are the joker again (mod 53); the repeats are drawn again.
    services.draws = {52, 105, 0, 53, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    Ask({{"command", "CLIENTINIT"}});
    Ask({{"command", "BEGINPLAY"}});
    // Sixteen draws give fourteen cards. 52 is kept, 105 - 53 = 52 is dropped as a repeat, 0 is
    // kept, 53 - 53 = 0 is dropped, and 1 to 12 follow unchanged.
    const std::array<int32_t, 14> want = {52, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    EXPECT_EQ(record->cards, want);
    EXPECT_EQ(record->lastCard, 12);
    // Card 52 was dealt first, so it is the player's first card, and its rank and suit are the
    // joker's own values.
    EXPECT_EQ(record->playerRanks[0], kJokerRank);
    EXPECT_EQ(record->playerSuits[0], kJokerSuit);
}

// One way to break the conversation: how far to play before it, what to send, and what must be
// left afterwards.
struct FailureCase {
    const char* name;
    int opened;         // 0 nothing, 1 CLIENTINIT, 2 BEGINPLAY, 3 FIRSTDEAL, 4 PLAYERDONE
    TagPairs request;   // the failing request
    std::string answer; // its answer, exactly
    // Runs after the opening exchanges, so a scripted failure or a lowered balance meets the
    // failing request and not the steps that lead to it.
    std::function<void(lumbra::testing::ScriptedServices&)> setUp;
    // 1000 before FIRSTDEAL, 900 once the stake of 100 is taken, 1095 once the win is credited; a
    // refused credit therefore leaves 900.
    double balance; // after the failure
};

// Any of these requests ends the game for good: the answer carries the message, the step result
// becomes -2, and the record stays in kFatal.
TEST_F(ServerTest, FailureTable)
{
    auto noSetUp = [](lumbra::testing::ScriptedServices&) {};
    // Whole answers are compared, so the spelling and the repeated tags count. A name ending in
    // "ANSWER" belongs to the command that was awaited, one ending in "answer" is made from the
    // command that arrived, and some states send both. In "Bet too big" the account drops to 99
    // after BEGINPLAY reported 1000, and a bet of 100 is refused: what counts is the balance when
    // the stake is placed.
    const FailureCase cases[] = {
        {"no CLIENTINIT",
         0,
         {{"command", "BEGINPLAY"}},
         "command=CLIENTINITANSWER&command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted "
         "CLIENTINIT",
         noSetUp,
         1000},
        {"balance unreadable",
         0,
         {{"command", "CLIENTINIT"}},
         "command=CLIENTINITANSWER&answer=fail&errormsg=DB_INVALID_DATA_ERR",
         [](auto& s) { s.failures["GetMoney"] = {-1}; },
         1000},
        {"limit unreadable",
         0,
         {{"command", "CLIENTINIT"}},
         "command=CLIENTINITANSWER&answer=fail&errormsg=UNKNOWN DB ERROR",
         [](auto& s) { s.failures["GetBetLimit"] = {-16}; },
         1000},
        {"no BEGINPLAY",
         1,
         {{"command", "FIRSTDEAL"}, {"BET", "10"}},
         "command=BEGINPLAYANSWER&command=FIRSTDEALanswer&answer=fail&errormsg=Got FIRSTDEAL wanted "
         "BEGINPLAY",
         noSetUp,
         1000},
        {"not FIRSTDEAL",
         2,
         {{"command", "PLAYERDONE"}, {"SECONDCARDS", "1,2"}},
         "command=PLAYERDONEanswer&answer=fail&errormsg=Expected FIRSTDEAL/ENDPLAY command at this point",
         noSetUp,
         1000},
        {"no BET",
         2,
         {{"command", "FIRSTDEAL"}},
         "command=FIRSTDEALANSWER&errormsg=Can't find bet tag",
         noSetUp,
         1000},
        {"BET text",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "ten"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Can't get bet data",
         noSetUp,
         1000},
        {"BET empty",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", ""}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Can't get bet data",
         noSetUp,
         1000},
        {"BET nan",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "nan"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount",
         noSetUp,
         1000},
        {"BET inf",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "inf"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount",
         noSetUp,
         1000},
        {"BET below",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "4.99"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount",
         noSetUp,
         1000},
        {"BET above",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "500.01"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount",
         noSetUp,
         1000},
        {"BET negative",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "-100"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Invalid bet amount",
         noSetUp,
         1000},
        {"Bet too big",
         2,
         {{"command", "FIRSTDEAL"}, {"BET", "100"}},
         "command=FIRSTDEALANSWER&answer=fail&errormsg=Bet too big",
         [](auto& s) { s.balance = 99; },
         99},
        {"not PLAYERDONE",
         3,
         {{"command", "ENDPLAY"}},
         "command=PLAYERDONEANSWER&answer=fail&errormsg=UNKNOWN PAI GOW ERROR!",
         noSetUp,
         900},
        {"no SECONDCARDS",
         3,
         {{"command", "PLAYERDONE"}},
         "command=PLAYERDONEANSWER&answer=fail&errormsg=Can't find tag SECONDCARDS",
         noSetUp,
         900},
        {"credit refused",
         3,
         {{"command", "PLAYERDONE"}, {"SECONDCARDS", "5,6"}},
         "command=PLAYERDONEANSWER&answer=fail&errormsg=DB_NOT_ENOUGH_MONEY_ERR",
         [](auto& s) { s.failures["AddMoney"] = {-8}; },
         900},
        {"not ENDPLAY",
         4,
         {{"command", "BEGINPLAY"}},
         "command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted ENDPLAY",
         noSetUp,
         1095},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed record cannot be used again, so each case builds its own services, record and
        // runner.
        lumbra::testing::ScriptedServices s;
        s.balance = 1000;
        for (int32_t card : test::Cards(std::string(kPlayer) + " " + kDealer))
            s.draws.push_back(card);
        auto r = ServerInit(kServerTag, s);
        ExchangeRunner x([&](MessageChannel& ch) { return ServerStep(*r, ch, 1, s); });
        // The opening requests in order. A case sends the first `opened` of them, so that number
        // must not exceed four.
        const TagPairs opening[] = {{{"command", "CLIENTINIT"}},
                                    {{"command", "BEGINPLAY"}},
                                    {{"command", "FIRSTDEAL"}, {"BET", "100"}},
                                    {{"command", "PLAYERDONE"}, {"SECONDCARDS", "5,6"}}};
        for (int i = 0; i < c.opened; ++i)
            ASSERT_TRUE(x.Exchange(opening[i]));
        // Must come after the opening exchanges: a GetMoney failure set earlier, for example,
        // would already stop CLIENTINIT.
        c.setUp(s);
        auto a = x.Exchange(c.request);
        ASSERT_TRUE(a);
        EXPECT_EQ(ExchangeRunner::Text(*a), c.answer);
        EXPECT_EQ(x.LastResult(), -2);
        EXPECT_EQ(r->state, kFatal);
        // Nothing more is answered, and no money moves.
        EXPECT_FALSE(x.Exchange({{"command", "CLIENTEXIT"}}, 4));
        // One more step without a request must still report -2, just as a normal leave keeps
        // reporting -1.
        x.Idle(1);
        EXPECT_EQ(x.LastResult(), -2);
        EXPECT_DOUBLE_EQ(s.balance, c.balance);
    }
}

// Once the leave has begun it cannot be turned back into a new round: BEGINPLAY is answered with a
// failure and the game ends with -2.
TEST_F(ServerTest, LeaveFailsOnAnythingButClientExit)
{
    Ask({{"command", "CLIENTINIT"}});
    Ask({{"command", "BEGINPLAY"}});
    Ask({{"command", "ENDPLAY"}});
    EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "BEGINPLAY"}})),
              "command=BEGINPLAYanswer&answer=fail&errormsg=Got BEGINPLAY wanted CLIENTEXIT");
    EXPECT_EQ(run.LastResult(), -2);
}

// All the bad values are sent within one round, which also shows that repeated refusals do not
// close it: the valid split at the end is still accepted.
TEST_F(ServerTest, SecondCardsThatAreNoSplitGiveCardFail)
{
    services.balance = 1000;
    Script(kPlayer, kDealer);
    OpenRound();
    // In turn: no number, one number, the same card twice, below 1, above 7, negative, a blank
    // before the comma, octal 010 which is 8 and so out of range, a number too large for 32 bits,
    // and nothing at all.
    const char* values[] = {"abc", "1", "1,1", "0,2", "8,1", "1,-1", "1 ,2", "010,2", "99999999999,1", ""};
    for (const char* v : values)
        EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "PLAYERDONE"}, {"SECONDCARDS", v}})),
                  "command=PLAYERDONEANSWER&answer=cardfail")
            << v;
    // "%i" takes blanks before a number and hexadecimal: this is 5,6.
    EXPECT_EQ(ExchangeRunner::Text(Ask({{"command", "PLAYERDONE"}, {"SECONDCARDS", " 0x5, 6"}})),
              "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=" + Numbers(kDealer) + ",0,3,1");
}

// Both limits belong to the permitted range. FailureTable has the values just outside it, 4.99 and
// 500.01.
TEST_F(ServerTest, StakesAtTheLimitsAreTaken)
{
    for (const char* bet : {"5", "500"}) {
        lumbra::testing::ScriptedServices s;
        auto r = ServerInit(kServerTag, s);
        ExchangeRunner x([&](MessageChannel& ch) { return ServerStep(*r, ch, 1, s); });
        x.Exchange({{"command", "CLIENTINIT"}});
        x.Exchange({{"command", "BEGINPLAY"}});
        auto a = x.Exchange({{"command", "FIRSTDEAL"}, {"BET", bet}});
        ASSERT_TRUE(a);
        EXPECT_EQ(*ExchangeRunner::Find(*a, "answer"), "ok") << bet;
        // 4000 is the scripted services' starting balance, so 3995 and 3500 must remain.
        EXPECT_DOUBLE_EQ(s.balance, 4000 - std::stod(bet));
    }
}

// A name of 16 characters is too long. ServerInit still returns a record, but with an empty name,
// and reports the error to the services.
TEST(ServerInit, NameLimit)
{
    lumbra::testing::ScriptedServices s;
    auto r = ServerInit("PG", s);
    EXPECT_STREQ(r->gameName.data(), "PG");
    EXPECT_EQ(r->state, 0);
    auto longName = ServerInit("ABCDEFGHIJKLMNOP", s);
    EXPECT_EQ(longName->gameName[0], '\0');
    // Both records share these services, so a count of one also shows that the short name raised
    // no error.
    ASSERT_EQ(s.playbackErrors.size(), 1u);
    EXPECT_EQ(s.playbackErrors[0], "ServerInit: gameName inputstring to long");
    // ServerFree takes the pointer by reference and leaves it null.
    ServerFree(longName);
    EXPECT_EQ(longName, nullptr);
}

// The saved-game store in a folder of the test's own.
class SavedGameTest : public ServerTest {
protected:
    lumbra::testing::SaveFolder folder{"pgdata"};
    // Refers into folder, which therefore has to be declared before it.
    const std::string& path = folder.file;
    // Wraps the bytes as a database record for user 1 and this game. The name is part of what the
    // loader looks for, so another name makes the record count as missing.
    void Save(std::span<const uint8_t> data, const char* name = kRecordName)
    {
        folder.Write(lumbra::EncodeDbRecord(1, kServerTag, name, 0, data));
    }
};

// The record alone is enough to go on with a round: the new server gets no CLIENTINIT and no
// scripted draws, yet answers PLAYERDONE with the same dealer cards.
TEST_F(SavedGameTest, ARoundResumesFromTheSavedRecord)
{
    services.balance = 1000;
    Script(kPlayer, kDealer);
    OpenRound();
    ASSERT_EQ(record->state, kWaitPlayerDone);
    auto saved = SerializeRecord(*record);
    Save(saved);

    lumbra::testing::ScriptedServices host;
    // The stake had been taken before the save, so the new host starts at 900. Loading must not
    // charge it again: 900 + 195 = 1095.
    host.balance = 900;
    auto loaded = ServerInit(kServerTag, host);
    ASSERT_EQ(GameServerLoad(*loaded, 1, kServerTag, host, path.c_str()), 0);
    // Compares the serialised bytes, so a saved field that the load drops or changes shows up
    // here.
    EXPECT_EQ(SerializeRecord(*loaded), saved);
    ExchangeRunner resumed([&](MessageChannel& ch) { return ServerStep(*loaded, ch, 1, host); });
    auto a = resumed.Exchange({{"command", "PLAYERDONE"}, {"SECONDCARDS", "5,6"}});
    ASSERT_TRUE(a);
    EXPECT_EQ(ExchangeRunner::Text(*a),
              "command=PLAYERDONEANSWER&answer=ok&DEALERCARDS=" + Numbers(kDealer) + ",0,3,1");
    EXPECT_DOUBLE_EQ(host.balance, 1095.0);
    EXPECT_TRUE(host.playbackErrors.empty());
}

// Loads over a record that is in the middle of a round. A refused load must leave it byte for byte
// as it was: -18 means that no matching record was found, -1 that one was found but its size or
// content is wrong.
TEST_F(SavedGameTest, RefusedRecordsLeaveTheLiveOneUnchanged)
{
    Script(kPlayer, kDealer);
    OpenRound();
    const auto live = SerializeRecord(*record);
    const std::string readError = "GameServerLoad: dbRead returned error (trying to load game data)";
    const std::string sizeError = "GameServerLoad: size of data read is invalid (trying to load game data)";
    const std::string invalid = "GameServerLoad: data read is invalid (trying to load game data)";

    // Missing file, then a record of another name only.
    EXPECT_EQ(GameServerLoad(*record, 1, kServerTag, services, path.c_str()), -18);
    Save(live, "PGOTHER");
    EXPECT_EQ(GameServerLoad(*record, 1, kServerTag, services, path.c_str()), -18);
    // One byte short is enough for the size check, which reports its own message before the
    // content is judged.
    std::vector<uint8_t> shorter(live.begin(), live.end() - 1);
    Save(shorter);
    EXPECT_EQ(GameServerLoad(*record, 1, kServerTag, services, path.c_str()), -1);
    ASSERT_EQ(services.playbackErrors.size(), 3u);
    EXPECT_EQ(services.playbackErrors[0], readError);
    EXPECT_EQ(services.playbackErrors[2], sizeError);

    struct Bad {
        const char* name;
        // Changes one thing in a valid record. The length stays right, so the load gets past the
        // size check and has to judge the values.
        std::function<void(PaiGowServerRecord&)> spoil;
    };
    // The checks depend on the state. State 8 refuses low positions 0 and 8, which leaves 1 to 7,
    // while state 10 already refuses 7. Card numbers run from 0 to 52 without repeats, and the
    // stored ranks must match the cards they were derived from.
    const Bad bads[] = {
        {"state 15", [](auto& r) { r.state = 15; }},
        {"state 23", [](auto& r) { r.state = 23; }},
        {"state -1", [](auto& r) { r.state = -1; }},
        {"card 53", [](auto& r) { r.cards[3] = 53; }},
        {"card -1", [](auto& r) { r.cards[13] = -1; }},
        {"repeated card", [](auto& r) { r.cards[8] = r.cards[1]; }},
        {"ranks not the cards'", [](auto& r) { r.dealerRanks[2] = 99; }},
        {"state 8 position 0", [](auto& r) { r.state = 8, r.lowFirst = 0, r.lowSecond = 2; }},
        {"state 8 position 8", [](auto& r) { r.state = 8, r.lowFirst = 1, r.lowSecond = 8; }},
        {"state 9 equal", [](auto& r) { r.state = 9, r.lowFirst = 2, r.lowSecond = 2; }},
        {"state 10 position 7", [](auto& r) { r.state = 10, r.lowFirst = 7, r.lowSecond = 2; }},
        {"result 3", [](auto& r) { r.result = 3; }},
        {"money NaN", [](auto& r) { r.money = std::nan(""); }},
        {"bet negative", [](auto& r) { r.bet = -1; }},
        {"max infinite", [](auto& r) { r.maxBet = INFINITY; }},
    };
    for (const auto& b : bads) {
        // Parsed anew from the live bytes for each case, so the faults do not add up.
        PaiGowServerRecord spoilt = *ParseRecord(live);
        b.spoil(spoilt);
        Save(SerializeRecord(spoilt));
        // Cleared so that the count of one below belongs to this load.
        services.playbackErrors.clear();
        EXPECT_EQ(GameServerLoad(*record, 1, kServerTag, services, path.c_str()), -1) << b.name;
        ASSERT_EQ(services.playbackErrors.size(), 1u) << b.name;
        EXPECT_EQ(services.playbackErrors[0], invalid) << b.name;
        EXPECT_EQ(SerializeRecord(*record), live) << b.name;
    }
    // Before the deal the cards are all zero: that loads.
    PaiGowServerRecord fresh = *ParseRecord(live);
    // Fourteen zeros would be a repeated card in a dealt round, and the ranks still belong to the
    // old cards. While the state is kWaitBeginPlay neither counts against the record.
    fresh.state = kWaitBeginPlay;
    fresh.cards.fill(0);
    Save(SerializeRecord(fresh));
    EXPECT_EQ(GameServerLoad(*record, 1, kServerTag, services, path.c_str()), 0);
}

} // namespace
} // namespace pg
