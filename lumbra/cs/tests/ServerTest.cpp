/*
 * Drives the server of a card game through whole client sessions, with scripted draws, balances
 * and database errors, and compares each reply tag by tag. A Table joins the services, the server
 * record and an exchange runner, so a test queues cards, sends requests in protocol order and then
 * reads the record and the balance. The usual order is CLIENTINIT, BEGINPLAY, FIRSTDEAL, a bet or
 * a surrender, then ENDPLAY; a request out of order ends the session. Further tests cover
 * settlement amounts, the saved record's byte layout, and loads that must either restore a game
 * exactly or leave the live record alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/cs/tests/Cards.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/SavedGameWriter.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/SaveFolder.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace cs {
namespace {

namespace fs = std::filesystem;
using lumbra::MessageChannel;
using lumbra::testing::ExchangeRunner;
using lumbra::testing::TagPairs;
using testing::Hand;

const TagPairs kClientInit = {{"command", "CLIENTINIT"}};
const TagPairs kBeginPlay = {{"command", "BEGINPLAY"}};
const TagPairs kEndPlay = {{"command", "ENDPLAY"}};
const TagPairs kClientExit = {{"command", "CLIENTEXIT"}};
const TagPairs kPlayerBet = {{"command", "PLAYERBET"}};
const TagPairs kPlayerSur = {{"command", "PLAYERSUR"}};

// The ante travels as text, so the tests can also send values that are not numbers, such as "ten"
// or an empty string.
TagPairs FirstDeal(const char* ante)
{
    return {{"command", "FIRSTDEAL"}, {"ANTE", ante}};
}

// Command comes first, then the answer tag, then the extras. The replies are compared as ordered
// lists, so the same tags in another order would not match.
TagPairs Ok(const char* command, TagPairs tags = {})
{
    TagPairs p = {{"command", command}, {"answer", "ok"}};
    p.insert(p.end(), tags.begin(), tags.end());
    return p;
}

// A server on its channel with scripted services, and the harness client.
struct Table {
    // Declared first because the initializer of record passes services to ServerInit, and members
    // are built in declaration order.
    lumbra::testing::ScriptedServices services;
    std::unique_ptr<CaribbeanServerRecord> record = ServerInit(kServerTag, services);
    // The lambda captures this, so a Table must stay where it was built; a copy's runner would
    // still step the first one's record.
    ExchangeRunner runner{[this](MessageChannel& ch) { return ServerStep(*record, ch, 1, services); }};

    // The balance is set after ServerInit has already run. That is early enough, because the money
    // is asked for when CLIENTINIT is handled.
    explicit Table(double balance = 1000.0) { services.balance = balance; }

    // The draws of the next BEGINPLAY: the player's five, then the dealer's up card first.
    void Deal(const char* player, const char* dealer)
    {
        // Cards are queued in the order the server stores them: indexes 0 to 4 for the player, 5
        // to 9 for the dealer. Codes run by suit in clubs, diamonds, hearts, spades, from the two
        // up to the ace, so 2C is 0, 2H is 26 and 9S is 39 + 7 = 46.
        for (int32_t c : Hand(player))
            services.draws.push_back(c);
        for (int32_t c : Hand(dealer))
            services.draws.push_back(c);
    }

    // Sends the requests in turn and stops at the first one that gets no reply or a reply other
    // than ok. An empty string means success, so callers compare with "" and a failure prints its
    // reason.
    std::string Play(const std::vector<TagPairs>& requests)
    {
        for (const TagPairs& req : requests) {
            auto answer = runner.Exchange(req);
            if (!answer)
                return "no answer to " + lumbra::testing::Describe(req);
            // The size test must come first, since a reply with fewer than two tags has no element
            // 1 to read.
            if (answer->size() < 2 || (*answer)[1] != std::pair<std::string, std::string>{"answer", "ok"})
                return "failed: " + lumbra::testing::Describe(*answer);
        }
        return {};
    }
};

TEST(ServerInit, NameOfSixteenOrMoreIsReported)
{
    // Fifteen characters and the terminating zero exactly fill the sixteen bytes of the name.
    lumbra::testing::ScriptedServices services;
    auto ok = ServerInit("ABCDEFGHIJKLMNO", services);
    EXPECT_STREQ(ok->gameName.data(), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(services.playbackErrors.empty());
    // One character more leaves no room for the terminator. The name is then left empty rather
    // than cut short, and a record is still returned.
    auto cut = ServerInit("ABCDEFGHIJKLMNOP", services);
    EXPECT_STREQ(cut->gameName.data(), "");
    EXPECT_EQ(cut->state, 0);
    ASSERT_EQ(services.playbackErrors.size(), 1u);
    EXPECT_EQ(services.playbackErrors[0], "ServerInit: gameName inputstring to long");
    // ServerFree takes the owning pointer itself and leaves it null, so the record can't be used
    // through it afterwards.
    ServerFree(cut);
    EXPECT_EQ(cut, nullptr);
}

// An ENDPLAY after a finished round leads back to BEGINPLAY, while an ENDPLAY sent in place of
// FIRSTDEAL leads on to CLIENTEXIT. The second round here uses that way out.
TEST(ServerProtocol, RoundWithABetThenLeave)
{
    Table t;
    // The ante of 10 leaves 990. The flush then credits 120, which is 20 for the ante and five
    // times the bet of 20, giving 1110. The first deal shows only QC (10) of the dealer's hand;
    // the other four cards follow in SECONDCARDS, before the result 0 and the new balance.
    t.Deal("2H 5H 9H JH KH", "QC 3D 3S 8C 7D"); // a flush against a pair of threes
    const std::vector<ExchangeRunner::Row> rows = {
        {kClientInit, Ok("CLIENTINITANSWER",
                         {{"MONEYAMOUNT", "1000.000000"}, {"MINBET", "5.000000"}, {"MAXBET", "500.000000"}})},
        {kBeginPlay, Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1000.000000"}})},
        {FirstDeal("10.000000"),
         Ok("FIRSTDEALANSWER", {{"FIRSTCARDS", "26,29,33,35,37,10"}, {"MONEYLEFT", "990.000000"}})},
        {kPlayerBet, Ok("PLAYERBETANSWER", {{"SECONDCARDS", "14,40,6,18,0,1110.000000"}})},
        {kEndPlay, Ok("ENDPLAYANSWER")},
        {kBeginPlay, Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1110.000000"}})},
        {kEndPlay, Ok("ENDPLAYANSWER")},
        {kClientExit, Ok("CLIENTEXITANSWER"), -1},
    };
    EXPECT_EQ(t.runner.Run(rows), "");
    EXPECT_EQ(t.services.balance, 1110.0);
    EXPECT_EQ(t.services.resets, 2);
    // After CLIENTEXIT the server gives -1 at further steps too, and a new BEGINPLAY gets no
    // reply.
    EXPECT_EQ(t.runner.Idle(5), 0);
    EXPECT_EQ(t.runner.LastResult(), -1);
    EXPECT_FALSE(t.runner.Exchange(kBeginPlay));
}

// Tag names and command words match in either case, and the first of two equal tags wins: the
// BEGINPLAY request below also carries ENDPLAY, which has no effect.
TEST(ServerProtocol, SurrenderRoundInAnyCaseWithRepeatedTags)
{
    Table t;
    t.Deal("2H 5D 9S JH KC", "AC AD 3S 8C 7D");
    const std::vector<ExchangeRunner::Row> rows = {
        {{{"Command", "clientinit"}},
         Ok("CLIENTINITANSWER",
            {{"MONEYAMOUNT", "1000.000000"}, {"MINBET", "5.000000"}, {"MAXBET", "500.000000"}})},
        {{{"command", "BeginPlay"}, {"command", "ENDPLAY"}},
         Ok("BEGINPLAYANSWER", {{"MONEYAMOUNT", "1000.000000"}})},
        // The first ANTE counts; a second one changes nothing.
        {{{"COMMAND", "firstdeal"}, {"ante", "25"}, {"ANTE", "400"}},
         Ok("FIRSTDEALANSWER", {{"FIRSTCARDS", "26,16,46,35,11,12"}, {"MONEYLEFT", "975.000000"}})},
        {{{"command", "playersur"}}, Ok("PLAYERSURANSWER")},
        {kEndPlay, Ok("ENDPLAYANSWER")},
    };
    EXPECT_EQ(t.runner.Run(rows), "");
    // Surrender costs the ante and nothing more: 1000 - 25 = 975. No further debit follows when
    // the round ends.
    EXPECT_EQ(t.services.balance, 975.0);
    EXPECT_EQ(t.record->state, kWaitBeginPlay);
}

TEST(ServerProtocol, EveryDealHasTenDifferentCards)
{
    // The loop below loses 10 a round, 3000 in total, so the default balance of 1000 would not
    // last.
    Table t(1e9);
    ASSERT_EQ(t.Play({kClientInit}), "");
    // Draws that repeat are drawn again: 7, 7, 59 (= 7), 8 ... gives 7, 8, ...
    t.services.draws = {7, 7, 59, 8, 60, 61, 1, 2, 3, 4, 5, 6, -1};
    ASSERT_EQ(t.Play({kBeginPlay}), "");
    // The draws 60 and 61 reduce to 8 and 9, and the 8 is drawn again. The last draw, -1, is
    // reduced as an unsigned number and gives 47; a signed remainder would give -1, which is no
    // card.
    EXPECT_EQ(t.record->cards, (std::array<int32_t, 10>{7, 8, 9, 1, 2, 3, 4, 5, 6, 4294967295u % 52}));
    EXPECT_EQ(t.record->lastCard, t.record->cards[9]);
    std::vector<int> seen(52);
    for (int round = 0; round < 300; ++round) {
        // The round already begun is played first and the next BEGINPLAY comes last, so the record
        // holds a freshly dealt set of cards when it is checked.
        ASSERT_EQ(t.Play({FirstDeal("10"), kPlayerSur, kEndPlay, kBeginPlay}), "") << round;
        std::vector<bool> here(52);
        for (int32_t c : t.record->cards) {
            ASSERT_TRUE(c >= 0 && c < 52);
            ASSERT_FALSE(here[c]);
            here[c] = true;
            ++seen[c];
        }
    }
    // Over 300 deals of ten cards, a card that never turns up would mean part of the deck can't be
    // reached.
    for (int c = 0; c < 52; ++c)
        EXPECT_GT(seen[c], 0) << c;
}

// A reply the link won't take is kept, not dropped. The server stays in its send state and tries
// again on later steps, without the client repeating the request.
TEST(ServerProtocol, RefusedSendIsRetried)
{
    Table t;
    auto* link = dynamic_cast<lumbra::LoopbackLink*>(t.runner.Server().GetLink());
    ASSERT_NE(link, nullptr);
    link->SetRefusing(true);
    EXPECT_FALSE(t.runner.Exchange(kClientInit, 5));
    // The request has been consumed by now; only the sending is outstanding, so the state is the
    // send state and not the wait for CLIENTINIT.
    EXPECT_EQ(t.record->state, kSendClientInit);
    link->SetRefusing(false);
    // No request is sent here, so the one reply counted is the CLIENTINIT answer that was held
    // back.
    EXPECT_EQ(t.runner.Idle(2), 1);
    EXPECT_EQ(t.record->state, kWaitBeginPlay);
}

// Ante 10 from 1000; each row checks the credit, the result, the balance the answer
// shows and the local balance.
TEST(ServerSettlement, Table)
{
    struct Case {
        const char* what;
        const char* player;
        const char* dealer;
        bool surrender;
        double credit;
        int32_t result;
        const char* secondCards;
        double balance;
    };
    // The balance is 990 after the ante, and the credit is added to it. A dealer without ace-king
    // or a pair pays even money on the ante only: 990 + 20 = 1010. A royal credits 20 + 200 * 20 =
    // 4020. A tie gives back the 10. When the dealer wins, the credit is 0 and the bet of 20 is
    // debited as well, leaving 970.
    const Case cases[] = {
        {"no qualifier", "2H 5H 9H JH KH", "2C 5D 8S JC QD", false, 20, 2, "16,45,9,23,2,1010.000000", 1010},
        {"flush", "2H 5H 9H JH KH", "QC 3D 3S 8C 7D", false, 120, 0, "14,40,6,18,0,1110.000000", 1110},
        {"tie", "AS KH 7D 5C 3S", "AC KD 7H 5D 3C", false, 10, 3, "24,31,16,1,3,1000.000000", 1000},
        {"dealer wins", "AS KH 7D 5C 2S", "AC KD 7H 5D 3C", false, 0, 1, "24,31,16,1,1,970.000000", 970},
        {"royal", "TS JS QS KS AS", "2C 2D 8H JC KD", false, 4020, 0, "13,32,9,24,0,5010.000000", 5010},
        {"surrender", "AS KH 7D 5C 2S", "AC KD 7H 5D 3C", true, 0, 0, nullptr, 990},
    };
    for (const Case& c : cases) {
        Table t;
        t.Deal(c.player, c.dealer);
        ASSERT_EQ(t.Play({kClientInit, kBeginPlay, FirstDeal("10.000000")}), "") << c.what;
        auto answer = t.runner.Exchange(c.surrender ? kPlayerSur : kPlayerBet);
        ASSERT_TRUE(answer) << c.what;
        // A surrender reply carries no cards or balance, which the null in the table stands for.
        if (c.secondCards)
            EXPECT_EQ(*answer, Ok("PLAYERBETANSWER", {{"SECONDCARDS", c.secondCards}})) << c.what;
        else
            EXPECT_EQ(*answer, Ok("PLAYERSURANSWER")) << c.what;
        EXPECT_EQ(t.record->credit, c.credit) << c.what;
        EXPECT_EQ(t.record->result, c.result) << c.what;
        EXPECT_EQ(t.services.balance, c.balance) << c.what;
        // The record keeps its own copy of the money, which must agree with the services' balance
        // after a credit as well as after a debit.
        EXPECT_EQ(t.record->money, c.balance) << c.what;
    }
}

TEST(ServerSettlement, AnteAgainstAThirdOfTheBalance)
{
    struct Case {
        const char* ante;
        const char* error; // null: taken
    };
    // With 300 in the account, 100 is exactly a third and is taken, while 101 would need 303. The
    // ante of 4 fails earlier, against the minimum of 5.
    const Case cases[] = {
        {"100", nullptr}, {"101", "Ante is less than 1/3 of total"}, {"4", "Invalid ante amount"}};
    for (const Case& c : cases) {
        Table t(300);
        ASSERT_EQ(t.Play({kClientInit, kBeginPlay}), "");
        auto answer = t.runner.Exchange(FirstDeal(c.ante));
        ASSERT_TRUE(answer);
        if (!c.error) {
            ASSERT_EQ(answer->size(), 4u);
            EXPECT_EQ((*answer)[3], (std::pair<std::string, std::string>{"MONEYLEFT", "200.000000"}));
            EXPECT_EQ(t.services.balance, 200.0);
        } else {
            EXPECT_EQ(*answer,
                      (TagPairs{{"command", "FIRSTDEALANSWER"}, {"answer", "fail"}, {"errormsg", c.error}}))
                << c.ante;
            // A refused ante is not debited, and the step result -2 marks the session as failed.
            EXPECT_EQ(t.services.balance, 300.0);
            EXPECT_EQ(t.runner.LastResult(), -2);
        }
    }
}

// Each row plays the requests in before without trouble, sends one request that must fail, and
// checks the exact reply and the balance. Afterwards the session has to stay closed.
TEST(ServerFailures, Table)
{
    const std::vector<TagPairs> atClientInit = {};
    const std::vector<TagPairs> atBeginPlay = {kClientInit};
    const std::vector<TagPairs> atFirstDeal = {kClientInit, kBeginPlay};
    const std::vector<TagPairs> atDecision = {kClientInit, kBeginPlay, FirstDeal("10")};
    const std::vector<TagPairs> atEndPlay = {kClientInit, kBeginPlay, FirstDeal("10"), kPlayerSur};
    // With no FIRSTDEAL between them, ENDPLAY after BEGINPLAY means the client is leaving, so the
    // server now waits for CLIENTEXIT.
    const std::vector<TagPairs> atClientExit = {kClientInit, kBeginPlay, kEndPlay};
    // Takes several commands because some states put their own answer name in the reply before the
    // wrong-command path adds the received name with "answer" behind it. The missing ANTE reply
    // has no answer tag at all, hence withAnswer.
    auto fail = [](std::vector<std::string> commands, const char* error, bool withAnswer = true) {
        TagPairs p;
        for (auto& c : commands)
            p.emplace_back("command", c);
        if (withAnswer)
            p.emplace_back("answer", "fail");
        p.emplace_back("errormsg", error);
        return p;
    };
    // The codes are used up one per call, and 0 lets a call succeed. {0, -3} for GetMoney passes
    // the call made at CLIENTINIT and fails the one at BEGINPLAY; {0, -8} for SubtractMoney lets
    // the ante through and refuses the debit of the bet.
    auto failing = [](const char* call, std::deque<int> codes) {
        return [=](lumbra::testing::ScriptedServices& s) { s.failures[call] = codes; };
    };
    struct Case {
        const char* what;
        std::function<void(lumbra::testing::ScriptedServices&)> setup;
        std::vector<TagPairs> before;
        TagPairs request;
        TagPairs answer;
        double balance;
    };
    // Where the balance is 990, the ante was already paid when the failure came, and it is not
    // given back. The ante of 334 is within the limit of 500 but fails the third rule, since 3 *
    // 334 = 1002 is more than 1000.
    const Case cases[] = {
        {"money at CLIENTINIT", failing("GetMoney", {-1}), atClientInit, kClientInit,
         fail({"CLIENTINITANSWER"}, "DB_INVALID_DATA_ERR"), 1000},
        {"limit at CLIENTINIT", failing("GetBetLimit", {0, -16}), atClientInit, kClientInit,
         fail({"CLIENTINITANSWER"}, "UNKNOWN DB ERROR"), 1000},
        {"money at BEGINPLAY", failing("GetMoney", {0, -3}), atBeginPlay, kBeginPlay,
         fail({"BEGINPLAYANSWER"}, "DB_CUSTOMER_NOT_FOUND_ERR"), 1000},
        {"no ANTE",
         nullptr,
         atFirstDeal,
         {{"command", "FIRSTDEAL"}},
         fail({"FIRSTDEALANSWER"}, "Can't find bet tag", false),
         1000},
        {"ANTE not a number", nullptr, atFirstDeal, FirstDeal("ten"),
         fail({"FIRSTDEALANSWER"}, "Can't get bet data"), 1000},
        {"ANTE empty", nullptr, atFirstDeal, FirstDeal(""), fail({"FIRSTDEALANSWER"}, "Can't get bet data"),
         1000},
        {"ANTE nan", nullptr, atFirstDeal, FirstDeal("nan"), fail({"FIRSTDEALANSWER"}, "Invalid ante amount"),
         1000},
        {"ANTE inf", nullptr, atFirstDeal, FirstDeal("inf"), fail({"FIRSTDEALANSWER"}, "Invalid ante amount"),
         1000},
        {"ANTE negative", nullptr, atFirstDeal, FirstDeal("-10"),
         fail({"FIRSTDEALANSWER"}, "Invalid ante amount"), 1000},
        {"ANTE zero", nullptr, atFirstDeal, FirstDeal("0"), fail({"FIRSTDEALANSWER"}, "Invalid ante amount"),
         1000},
        {"ANTE huge", nullptr, atFirstDeal, FirstDeal("1e300"),
         fail({"FIRSTDEALANSWER"}, "Invalid ante amount"), 1000},
        {"ANTE above a third", nullptr, atFirstDeal, FirstDeal("334"),
         fail({"FIRSTDEALANSWER"}, "Ante is less than 1/3 of total"), 1000},
        {"ante debit refused", failing("SubtractMoney", {-8}), atFirstDeal, FirstDeal("10"),
         fail({"FIRSTDEALANSWER"}, "Ante too big"), 1000},
        {"neither bet nor surrender",
         nullptr,
         atDecision,
         {{"command", "ENDPLAY"}},
         fail({"PLAYERBETANSWER"}, "UNKNOWN LAME-O-RIBBEAN ERROR!"),
         990},
        {"not FIRSTDEAL", nullptr, atFirstDeal, kBeginPlay,
         fail({"BEGINPLAYanswer"}, "Expected FIRSTDEAL/ENDPLAY command at this point"), 1000},
        {"not CLIENTINIT",
         nullptr,
         atClientInit,
         {{"command", "HELLO"}},
         fail({"CLIENTINITANSWER", "HELLOanswer"}, "Got HELLO wanted CLIENTINIT"),
         1000},
        {"no command",
         nullptr,
         atClientInit,
         {{"ANTE", "10"}},
         fail({"CLIENTINITANSWER", "unknowncommand"}, "Got unknowncommand wanted CLIENTINIT"),
         1000},
        {"not BEGINPLAY", nullptr, atBeginPlay, kEndPlay,
         fail({"BEGINPLAYANSWER", "ENDPLAYanswer"}, "Got ENDPLAY wanted BEGINPLAY"), 1000},
        {"not ENDPLAY", nullptr, atEndPlay, kBeginPlay,
         fail({"BEGINPLAYanswer"}, "Got BEGINPLAY wanted ENDPLAY"), 990},
        {"not CLIENTEXIT", nullptr, atClientExit, kBeginPlay,
         fail({"BEGINPLAYanswer"}, "Got BEGINPLAY wanted CLIENTEXIT"), 1000},
        {"dealer-win debit refused", failing("SubtractMoney", {0, -8}), atDecision, kPlayerBet,
         fail({"PLAYERBETANSWER"}, "DB_NOT_ENOUGH_MONEY_ERR"), 990},
        {"win credit refused", failing("AddMoney", {-4}), atDecision, kPlayerBet,
         fail({"PLAYERBETANSWER"}, "DB_INVALID_CONTENT_ERR"), 990},
    };
    for (const Case& c : cases) {
        Table t;
        // The dealer wins against the player's ace high; the player wins the other way.
        if (std::string(c.what) == "win credit refused")
            t.Deal("AS KH 7D 5C 3S", "AC KD 7H 5D 2C");
        else
            t.Deal("AS KH 7D 5C 2S", "AC KD 7H 5D 3C");
        // Installed before the opening requests are played, because the queued codes count the
        // calls made during those requests too.
        if (c.setup)
            c.setup(t.services);
        ASSERT_EQ(t.Play(c.before), "") << c.what;
        auto answer = t.runner.Exchange(c.request);
        ASSERT_TRUE(answer) << c.what;
        EXPECT_EQ(*answer, c.answer) << c.what;
        EXPECT_EQ(t.runner.LastResult(), -2) << c.what;
        EXPECT_EQ(t.services.balance, c.balance) << c.what;
        // Nothing more is answered, and no money moves.
        EXPECT_EQ(t.runner.Idle(3), 0) << c.what;
        // These are requests the server accepts in other states, so a session that had only
        // slipped into another state would show itself by replying.
        for (const TagPairs& more : {kPlayerBet, kEndPlay, kClientExit})
            EXPECT_FALSE(t.runner.Exchange(more, 4)) << c.what;
        EXPECT_EQ(t.services.balance, c.balance) << c.what;
        EXPECT_EQ(t.runner.LastResult(), -2) << c.what;
    }
}

// A state number without a handler ends the session with -2 and sends no reply. The values 13 and
// 21 are also refused when a saved record is loaded.
TEST(ServerStep, StatesOutsideTheTableEnd)
{
    for (int32_t state : {13, 21, -1}) {
        Table t;
        t.record->state = state;
        EXPECT_EQ(t.runner.Idle(1), 0);
        EXPECT_EQ(t.runner.LastResult(), -2) << state;
    }
}

// Each test that touches db_savef runs in a folder of its own: the store uses the
// current folder.
class SavedGame : public ::testing::Test {
protected:
    // The current folder belongs to the whole process, so the previous one is remembered before
    // the switch.
    void SetUp() override
    {
        old = fs::current_path();
        fs::current_path(folder.dir);
    }
    // Runs before the fixture's members are destroyed, so the process has left the folder by the
    // time the folder object goes away.
    void TearDown() override { fs::current_path(old); }

    // Writes the first size bytes of the record, which lets a test store a short one. A failed
    // ASSERT here returns from this helper only; the calling test carries on.
    static void Save(const std::array<uint8_t, kRecordSize>& bytes, std::size_t size = kRecordSize)
    {
        ASSERT_EQ(
            lumbra::dbAppend(1, kServerTag, kRecordName, 0, std::span<const uint8_t>(bytes.data(), size)), 0);
    }

    lumbra::testing::SaveFolder folder{"cs-saved"};
    fs::path old;
};

TEST_F(SavedGame, LiveRecordRoundTripsAndPlayResumes)
{
    Table live;
    live.Deal("2H 5H 9H JH KH", "QC 3D 3S 8C 7D");
    ASSERT_EQ(live.Play({kClientInit, kBeginPlay, FirstDeal("10")}), "");
    ASSERT_EQ(live.record->state, kWaitDecision);
    const auto bytes = SerializeRecord(*live.record);
    Save(bytes);

    // The balance lives in the services and not in the record, so the second table has to be given
    // the 990 left after the ante.
    Table restored(live.services.balance);
    ASSERT_EQ(GameServerLoad(*restored.record, 1, kServerTag, restored.services), 0);
    EXPECT_TRUE(restored.services.playbackErrors.empty());
    EXPECT_EQ(SerializeRecord(*restored.record), bytes);
    EXPECT_EQ(*restored.record, *live.record);

    // The dealer's cards and the ante come from the restored record, as no draws are queued on
    // this table. The reply is the one the uninterrupted round would have given.
    auto answer = restored.runner.Exchange(kPlayerBet);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, Ok("PLAYERBETANSWER", {{"SECONDCARDS", "14,40,6,18,0,1110.000000"}}));
    EXPECT_EQ(restored.services.balance, 1110.0);
}

// A load checks the data before it touches the live record: on any failure below it returns a
// code, reports one message and changes no field.
TEST_F(SavedGame, RefusedRecordsLeaveTheLiveOneUnchanged)
{
    Table donor;
    // The donor is stopped after the deal, a state in which its ten cards must differ. Otherwise
    // the repeated-card row would be accepted.
    ASSERT_EQ(donor.Play({kClientInit, kBeginPlay, FirstDeal("10")}), "");
    const CaribbeanServerRecord good = *donor.record;

    struct Case {
        const char* what;
        std::function<void(CaribbeanServerRecord&)> spoil;
        std::size_t size;
        int code;
        const char* text;
    };
    const char* kInvalid = "GameServerLoad: data read is invalid (trying to load game data)";
    // A null spoil writes no file, which gives the read error -18. The other rows give -1, with
    // one text for a wrong size and another for bad contents. Card 52 is the first value past the
    // deck of 0 to 51.
    const Case cases[] = {
        {"missing", nullptr, 0, -18, "GameServerLoad: dbRead returned error (trying to load game data)"},
        {"407 bytes", [](CaribbeanServerRecord&) {}, 407, -1,
         "GameServerLoad: size of data read is invalid (trying to load game data)"},
        {"state 13", [](CaribbeanServerRecord& r) { r.state = 13; }, kRecordSize, -1, kInvalid},
        {"state 21", [](CaribbeanServerRecord& r) { r.state = 21; }, kRecordSize, -1, kInvalid},
        {"card 52", [](CaribbeanServerRecord& r) { r.cards[9] = 52; }, kRecordSize, -1, kInvalid},
        {"negative card", [](CaribbeanServerRecord& r) { r.lastCard = -1; }, kRecordSize, -1, kInvalid},
        {"repeated card", [](CaribbeanServerRecord& r) { r.cards[9] = r.cards[0]; }, kRecordSize, -1,
         kInvalid},
        {"NaN ante", [](CaribbeanServerRecord& r) { r.ante = std::nan(""); }, kRecordSize, -1, kInvalid},
        {"negative money", [](CaribbeanServerRecord& r) { r.money = -1; }, kRecordSize, -1, kInvalid},
        {"infinite limit", [](CaribbeanServerRecord& r) { r.maxAnte = INFINITY; }, kRecordSize, -1, kInvalid},
    };
    for (const Case& c : cases) {
        // Saving appends, so the record of the row before has to go first. Removing a file that
        // does not exist is no error.
        fs::remove(lumbra::kDbSaveFile);
        if (c.spoil) {
            CaribbeanServerRecord bad = good;
            c.spoil(bad);
            Save(SerializeRecord(bad), c.size);
        }
        Table t;
        // State and money are set to values that differ from the donor's, so even a partly copied
        // record would fail the comparison below.
        t.record->state = kWaitBeginPlay;
        t.record->money = 42;
        const CaribbeanServerRecord before = *t.record;
        EXPECT_EQ(GameServerLoad(*t.record, 1, kServerTag, t.services), c.code) << c.what;
        ASSERT_EQ(t.services.playbackErrors.size(), 1u) << c.what;
        EXPECT_EQ(t.services.playbackErrors[0], c.text) << c.what;
        EXPECT_EQ(*t.record, before) << c.what;
    }
    // Repeats are allowed before the deal: a zeroed record of state 0 holds ten zeros.
    CaribbeanServerRecord fresh;
    EXPECT_TRUE(IsPlayableRecord(fresh));
}

// Pins the byte layout of saved games: 408 bytes, little-endian, with fixed offsets. Moving or
// resizing a field would make older saves load wrongly, even if writing and reading still agreed
// with each other.
TEST(ServerRecord, OffsetsFieldByField)
{
    CaribbeanServerRecord r;
    r.gameName[0] = 'C';
    r.gameName[1] = 'S';
    r.state = 7;
    r.bet = 2.0;
    r.ante = 1.0;
    // Two different bytes show the byte order. The value is no valid card, yet ParseRecord accepts
    // it below: parsing checks the size, and the ranges are left to IsPlayableRecord.
    r.cards[0] = 0x0102;
    r.cards[9] = 51;
    r.lastCard = 51;
    r.result = 3;
    r.player.aceKing = 0x11;
    r.player.royal = 0x22;
    r.dealer.aceKing = 0x33;
    r.playerSuits[0] = 0x44;
    r.dealerRanks[4] = 0x55;
    r.dnq = 1;
    r.lastKickers = 3;
    r.unused404 = 0x66;
    const auto b = SerializeRecord(r);
    EXPECT_EQ(b[0], 'C');
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[16], 7);
    // The state ends at byte 20 and the bet starts at 24, so four bytes of padding keep the double
    // on a multiple of eight. Its highest byte is therefore the last one, at 31.
    EXPECT_EQ(b[31], 0x40); // 2.0: 0x4000000000000000
    EXPECT_EQ(b[55], 0x3f); // 1.0: 0x3ff0000000000000
    EXPECT_EQ(b[54], 0xf0);
    EXPECT_EQ(b[72], 0x02);
    EXPECT_EQ(b[73], 0x01);
    // Ten cards of four bytes start at 72, so the last one is at 72 + 9 * 4 = 108.
    EXPECT_EQ(b[108], 51);
    EXPECT_EQ(b[112], 51);
    EXPECT_EQ(b[116], 3);
    EXPECT_EQ(b[120], 0x11);
    EXPECT_EQ(b[200], 0x22); // the 21st field
    // A hand's block takes 23 fields of four bytes: 120 + 92 = 212 for the dealer, and 212 + 92 =
    // 304 for the arrays that follow.
    EXPECT_EQ(b[212], 0x33);
    EXPECT_EQ(b[304], 0x44);
    EXPECT_EQ(b[380], 0x55);
    EXPECT_EQ(b[388], 1);
    EXPECT_EQ(b[400], 3);
    EXPECT_EQ(b[404], 0x66);
    auto back = ParseRecord(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
    EXPECT_FALSE(ParseRecord(std::span<const uint8_t>(b.data(), 407)));
}

} // namespace
} // namespace cs
