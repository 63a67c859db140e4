// The VPDATA record: its layout, the round trip through db_savef and the load's checks.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "lumbra/VP/tests/VpHarness.h"
#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/framework/SavedGameWriter.h"
#include "lumbra/framework/testing/SaveFolder.h"

namespace vp {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::Harness;
using Bytes = std::vector<uint8_t>;

// A db_savef of its own in a temporary folder.
class SavedGame : public ::testing::Test {
protected:
    // Opening the stream truncates the file, so each call replaces what the previous case wrote.
    // The stream closes on return, before Load opens the same file.
    void Write(const std::vector<Bytes>& records)
    {
        std::ofstream f(file, std::ios::binary);
        for (const Bytes& r : records)
            f.write(reinterpret_cast<const char*>(r.data()), static_cast<std::streamsize>(r.size()));
    }
    // The record is filed under 1, "VP" and index 0, the keys that Load looks for. A test of a
    // missing record changes one of them.
    Bytes VpData(std::span<const uint8_t> data)
    {
        return lumbra::EncodeDbRecord(1, "VP", kRecordName, 0, data);
    }
    int Load(Harness& h) { return GameServerLoad(*h.record, 1, "VP", h.services, file.c_str()); }

    // The folder must be declared before the reference below it, because members are initialised
    // in order of declaration and the reference binds to a member of the folder.
    lumbra::testing::SaveFolder folder{"vp-record"};
    const std::string& file = folder.file;
};

// A live record in state 7: a hand dealt, 47 cards left.
void DealOpenHand(Harness& h)
{
    // Five cards are dealt and JC, 5D, 9S, AS and KS stay on top of the deck, so a final deal
    // after a restore has a known outcome. The stake is 4 * 0.25 = 1.
    h.Stack({"JH", "JD", "4C", "8S", "2H", "JC", "5D", "9S", "AS", "KS"});
    h.Start();
    auto first = h.FirstDeal("4", "0.25");
    ASSERT_TRUE(first && (*first)[1].second == "ok") << Describe(first);
    // The offset and restore tests count on exactly this state and deck size, so the helper checks
    // both itself.
    ASSERT_EQ(h.record->state, kWaitFinalDeal);
    ASSERT_EQ(h.record->deck.count, 47);
}

// Saved games depend on this layout: a field that moves makes existing files unreadable, even if
// saving and loading still agree with each other.
TEST_F(SavedGame, FieldsLieAtTheirOffsets)
{
    Harness h(100.0);
    DealOpenHand(h);
    auto bytes = SerializeRecord(*h.record);
    // The name takes 16 bytes, the five hand cards 5 * 12 = 60, the scratch 20 and the deck slots
    // 52 * 8 = 416, which puts the count at 512. The doubles start at 520 and the state is at 544.
    ASSERT_EQ(bytes.size(), 552u);
    using lumbra::bytes::GetI32;
    // The double is put together from two 32-bit halves, low half first, so the check follows the
    // file's byte order and not the layout of the struct in memory.
    auto getDouble = [&](std::size_t at) {
        uint64_t bits = lumbra::bytes::GetU32(bytes, at) | uint64_t{lumbra::bytes::GetU32(bytes, at + 4)}
                                                               << 32;
        return std::bit_cast<double>(bits);
    };
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "VP");
    // JH: suit 1, value 11, not held; the fifth card 2H at 16 + 48.
    EXPECT_EQ(GetI32(bytes, 16), 1);
    EXPECT_EQ(GetI32(bytes, 20), 11);
    EXPECT_EQ(GetI32(bytes, 24), 0);
    // A hand card takes 12 bytes for suit, value and hold flag, so the fifth begins at 16 + 4 * 12
    // = 64.
    EXPECT_EQ(GetI32(bytes, 64), 1);
    EXPECT_EQ(GetI32(bytes, 68), 2);
    for (std::size_t i = 76; i < 96; ++i)
        EXPECT_EQ(bytes[i], 0) << "scratch at " << i;
    // The deck: the next card dealt (JC) is the top, slot 46.
    EXPECT_EQ(GetI32(bytes, 96 + 46 * 8), 2);
    // Cards are dealt from the high end of the deck: with 47 left the next one is in slot 46, at
    // 96 + 46 * 8 = 464.
    EXPECT_EQ(GetI32(bytes, 96 + 46 * 8 + 4), 11);
    EXPECT_EQ(GetI32(bytes, 96 + 47 * 8 + 4), 0) << "slots from the count on are zero";
    EXPECT_EQ(GetI32(bytes, 96 + 416), 47);
    // Stake, balance and coin value follow one another. The balance is still 100 because the first
    // deal moves no money.
    EXPECT_EQ(getDouble(520), 1.0);
    EXPECT_EQ(getDouble(528), 100.0);
    EXPECT_EQ(getDouble(536), 0.25);
    EXPECT_EQ(GetI32(bytes, 544), 7);
}

TEST_F(SavedGame, ALiveRecordComesBackAndPlayResumesFromIt)
{
    Harness live(100.0);
    DealOpenHand(live);
    auto saved = SerializeRecord(*live.record);
    // Scratch bytes in the file are ignored.
    Bytes withScratch(saved.begin(), saved.end());
    // The fill is not zero, so the comparison after the load would show any scratch byte that was
    // carried over.
    for (std::size_t i = 76; i < 96; ++i)
        withScratch[i] = 0xEE;
    // Through the framework's record writer, among other records.
    ASSERT_EQ(lumbra::dbAppend(1, "VP", "EXISTANCEFLAG", 0, Bytes{1, 0, 0, 0}, file.c_str()), 0);
    // This record has the same game and name and comes first in the file, but it is filed under 2.
    // A search that ignored that number would load its zeros.
    ASSERT_EQ(lumbra::dbAppend(2, "VP", kRecordName, 0, Bytes(552, 0), file.c_str()), 0);
    ASSERT_EQ(lumbra::dbAppend(1, "VP", kRecordName, 0, withScratch, file.c_str()), 0);

    Harness restored(100.0);
    ASSERT_EQ(Load(restored), 0);
    // Serialising the restored record gives the saved bytes again, with zeros where the file had
    // 0xEE.
    EXPECT_EQ(SerializeRecord(*restored.record), saved);
    EXPECT_TRUE(restored.services.playbackErrors.empty());

    // The final deal draws the saved deck's top cards, exactly as the live server does.
    auto fromLive = live.FinalDeal("11000");
    // Both servers get the same holds from the same saved position, so their answers must agree in
    // cards, rank and money.
    auto fromRestored = restored.FinalDeal("11000");
    EXPECT_EQ(Describe(fromRestored), Describe(fromLive));
    EXPECT_NE(Describe(fromRestored).find("CARD3= TYPE=CLUB VALUE=11"), std::string::npos)
        << Describe(fromRestored);
    // The stake is 4 * 0.25 = 1 and three jacks pay 3 * 4 = 12 coins of 0.25, so the balance ends
    // at 102. The stake is taken at the final deal, which is why the restored server starts from a
    // full 100.
    EXPECT_DOUBLE_EQ(restored.services.balance, 100.0 - 1.0 + 0.25 * 12);
    EXPECT_EQ(Describe(restored.Exchange({{"command", "ENDPLAY"}})), "command=ENDPLAYANSWER answer=ok");
}

TEST_F(SavedGame, ARefusedRecordLeavesTheLiveOneAsItWas)
{
    // Each case changes a valid open hand just enough to break one rule, so a refusal can be put
    // down to that rule.
    struct Case {
        const char* name;
        std::function<void(VideoPokerServerRecord&)> spoil;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The hold flag of -1 is tried in kWaitBeginPlay to show that the flags are checked even when
    // no hand is open. The coin value rows keep a hand open, since a zero-filled record with coin
    // value 0 is accepted in state 0.
    const Case cases[] = {
        {"state 8", [](auto& r) { r.state = 8; }},
        {"state 14", [](auto& r) { r.state = 14; }},
        {"state 27", [](auto& r) { r.state = 27; }},
        {"state -1", [](auto& r) { r.state = -1; }},
        {"a deck card below the count", [](auto& r) { r.deck.cards[3].value = 0; }},
        {"a deck suit of 4", [](auto& r) { r.deck.cards[46].suit = 4; }},
        {"a hand card of value 14", [](auto& r) { r.cards[2].value = 14; }},
        {"a hand suit of -1", [](auto& r) { r.cards[0].suit = -1; }},
        {"a hold flag of 2", [](auto& r) { r.cards[4].hold = 2; }},
        {"a hold flag of -1 outside a hand",
         [](auto& r) {
             r.state = kWaitBeginPlay;
             r.cards[1].hold = -1;
         }},
        {"a NaN stake", [nan](auto& r) { r.stake = nan; }},
        {"a negative stake", [](auto& r) { r.stake = -1; }},
        {"an infinite balance", [inf](auto& r) { r.money = inf; }},
        {"a negative balance", [](auto& r) { r.money = -0.01; }},
        {"a coin value of 0.5 with a hand open", [](auto& r) { r.coinValue = 0.5; }},
        {"a coin value of 0 in state 25",
         [](auto& r) {
             r.state = kFinalDeal;
             r.coinValue = 0;
         }},
    };
    Harness source(100.0);
    DealOpenHand(source);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is spoiled, so the source stays valid for the next case.
        VideoPokerServerRecord spoiled = *source.record;
        c.spoil(spoiled);
        auto bytes = SerializeRecord(spoiled);
        Write({VpData(bytes)});
        Harness h(50.0);
        // The whole record is compared, because a load that copied some fields before finding the
        // bad one would leave the live game half replaced.
        auto before = SerializeRecord(*h.record);
        EXPECT_EQ(Load(h), -1);
        EXPECT_EQ(SerializeRecord(*h.record), before);
        ASSERT_EQ(h.services.playbackErrors.size(), 1u);
        EXPECT_EQ(h.services.playbackErrors[0],
                  "GameServerLoad: data read is invalid (trying to load game data)");
    }

    // A deck count above 52 (or below 0) is refused as well.
    for (int32_t count : {53, -1, 1000}) {
        auto bytes = SerializeRecord(*source.record);
        // The count is written into the finished bytes, so everything else in the record stays
        // valid and the count alone can cause the refusal.
        lumbra::bytes::PutI32(bytes, 96 + 416, count);
        Write({VpData(bytes)});
        Harness h;
        EXPECT_EQ(Load(h), -1) << count;
        EXPECT_EQ(h.record->state, 0);
    }
}

TEST_F(SavedGame, RecordsThatAreNotThereOrOfTheWrongSize)
{
    struct Case {
        const char* name;
        std::vector<Bytes> file;
        int result;
        const char* error;
    };
    const char* readError = "GameServerLoad: dbRead returned error (trying to load game data)";
    const char* sizeError = "GameServerLoad: size of data read is invalid (trying to load game data)";
    // -18 means that no matching record was found, while -1 means that one was found but its data
    // was refused. The sizes 551 and 553 sit one byte to either side of the right one.
    const Case cases[] = {
        {"no file", {}, -18, readError},
        {"another game's record",
         {lumbra::EncodeDbRecord(1, "BJ", kRecordName, 0, Bytes(552, 0))},
         -18,
         readError},
        {"index 1 only", {lumbra::EncodeDbRecord(1, "VP", kRecordName, 1, Bytes(552, 0))}, -18, readError},
        {"551 bytes", {VpData(Bytes(551, 0))}, -1, sizeError},
        {"553 bytes", {VpData(Bytes(553, 0))}, -1, sizeError},
        {"empty", {VpData(Bytes())}, -1, sizeError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's file must go first, or the "no file" case would find it. Write is
        // skipped when there are no records, since it would create an empty file.
        fs::remove(file);
        if (!c.file.empty())
            Write(c.file);
        Harness h;
        EXPECT_EQ(Load(h), c.result);
        ASSERT_EQ(h.services.playbackErrors.size(), 1u);
        EXPECT_EQ(h.services.playbackErrors[0], c.error);
    }
    // A zero-filled record of the right size is a fresh server in state 0.
    Write({VpData(Bytes(552, 0))});
    Harness h;
    // Zero cards and a zero coin value pass here because no hand is open in state 0. The empty
    // name from the file replaces the one that ServerInit had set.
    EXPECT_EQ(Load(h), 0);
    EXPECT_EQ(GameName(*h.record), "");
}

TEST_F(SavedGame, ARemoveFlagRestoreChargesAnOpenHandOnce)
{
    struct Case {
        int32_t state;
        double balanceAfter;
    };
    // In kWaitFinalDeal the stake of 5 is still owed, so 100 becomes 95. In kWaitEndPlay the hand
    // is settled and nothing is taken.
    const Case cases[] = {{kWaitFinalDeal, 95.0}, {kWaitEndPlay, 100.0}};
    for (const Case& c : cases) {
        VideoPokerServerRecord r;
        r.gameName = {'V', 'P'};
        r.state = c.state;
        r.cards = test::Hand({"2C", "5D", "9H", "JS", "4C"});
        // A deck count of 0 is accepted by the load, so the test needs no deck.
        r.deck.count = 0;
        r.stake = 5.0;
        r.money = 100.0;
        r.coinValue = 1.0;
        Write({VpData(SerializeRecord(r))});
        Harness h(100.0);
        ASSERT_EQ(Load(h), 0) << c.state;
        // The second call must change nothing: a stake charged twice would leave 90.
        GameServerRemove(*h.record, 1, h.services);
        GameServerRemove(*h.record, 1, h.services);
        EXPECT_DOUBLE_EQ(h.services.balance, c.balanceAfter) << c.state;
    }
}

TEST_F(SavedGame, AStakeLeftBehindASettledHandIsNotChargedAgain)
{
    VideoPokerServerRecord r;
    r.gameName = {'V', 'P'};
    r.state = kWaitEndPlay;
    r.cards = test::Hand({"2C", "5D", "9H", "JS", "4C"});
    // The saved record still names a stake although its hand is settled and its balance already
    // stands at 95. The load has to clear it.
    r.stake = 5.0;
    r.money = 95.0;
    r.coinValue = 1.0;
    Write({VpData(SerializeRecord(r))});
    Harness h(95.0);
    ASSERT_EQ(Load(h), 0);
    EXPECT_EQ(h.record->stake, 0.0);
    // A command out of turn makes the server fail. A leftover stake charged at that point would
    // bring the balance down to 90.
    EXPECT_EQ(Describe(h.Exchange({{"command", "FIRSTDEAL"}})),
              "command=FIRSTDEALanswer answer=fail errormsg=Got FIRSTDEAL wanted ENDPLAY");
    EXPECT_EQ(h.last, -2);
    EXPECT_DOUBLE_EQ(h.services.balance, 95.0);
}

TEST(VideoPokerServerInit, TheNameAndItsLimit)
{
    lumbra::testing::ScriptedServices services;
    auto r = ServerInit("VP", services);
    ASSERT_TRUE(r);
    EXPECT_EQ(GameName(*r), "VP");
    EXPECT_EQ(r->state, 0);
    EXPECT_TRUE(services.playbackErrors.empty());

    // Fifteen characters and the terminating zero just fill the 16 bytes of the name field.
    auto fifteen = ServerInit("ABCDEFGHIJKLMNO", services);
    EXPECT_EQ(GameName(*fifteen), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(services.playbackErrors.empty());

    // With sixteen characters there is no room for the terminator. The record is still created,
    // but with an empty name and one logged error, so a caller cannot detect this from a null
    // result.
    auto sixteen = ServerInit("ABCDEFGHIJKLMNOP", services);
    ASSERT_TRUE(sixteen);
    EXPECT_EQ(GameName(*sixteen), "");
    ASSERT_EQ(services.playbackErrors.size(), 1u);
    EXPECT_EQ(services.playbackErrors[0], "ServerInit: gameName inputstring to long");
    // ServerFree also empties the caller's pointer, as the next check shows.
    ServerFree(sixteen);
    EXPECT_FALSE(sixteen);
}

} // namespace
} // namespace vp
