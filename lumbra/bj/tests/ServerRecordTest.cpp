// The BJDATA record: its layout, the load through db_savef and the load's checks, and a
// hand resumed from what was saved.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "lumbra/bj/testing/BjHarness.h"
#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/SavedGameWriter.h"
#include "lumbra/framework/testing/SaveFolder.h"

namespace bj {
namespace {

namespace fs = std::filesystem;
using test::Describe;
using test::Harness;

// The tests build a hand in one Harness, write its serialized record to a scratch database file,
// then load it into a second Harness, so nothing but the saved bytes links the two. The loaded
// record is then either played on, removed, or refused with an error code and one logged message.
// Save must come before Load. Each test gets its own fixture object, so a record saved by one test
// is not in the member state of another.
class SavedGame : public ::testing::Test {
protected:
    // ASSERT_EQ needs a void function and, on failure, leaves only this helper, not the test that
    // called it.
    void Save(std::span<const uint8_t> data)
    {
        ASSERT_EQ(lumbra::dbAppend(1, kServerTag, kRecordName, 0, data, file.c_str()), 0);
    }
    // Player 1, the tag and the file must match those in Save, or the load does not find the
    // record.
    int Load(Harness& h) { return GameServerLoad(*h.record, 1, kServerTag, h.services, file.c_str()); }

    lumbra::testing::SaveFolder folder{"bj-record"};
    // A reference into folder, so folder has to stay declared first: members are initialized in
    // declaration order.
    const std::string& file = folder.file;
};

// A hand dealt at 10 and doubled, its one hit owed: state 32 is sent, the server waits.
void DealDoubled(Harness& h)
{
    h.Stack({"5S", "6H", "8D", "8C", "TC"});
    h.Start();
    h.Deal(10);
    h.Double();
}

TEST(RecordLayout, FieldsAtTheirOffsets)
{
    BlackJackServerRecord r;
    r.gameName = {'B', 'J'};
    lumbra::AddCardToHand(r.hand, 3, 12);
    lumbra::AddCardToHand(r.dealerHand, 1, 1);
    r.deck.count = 0;
    lumbra::AddCardToHand(r.splitHand, 2, 7);
    r.bet = 25;
    r.doubleState = 1;
    r.splitState = 2;
    r.splitAces = 1;
    r.state = 30;
    r.insurance1 = 1;
    r.stake1 = 50;
    r.maxBet = 500;
    auto bytes = SerializeRecord(r);
    // A hand is 52 cards of 8 bytes (suit, then value) followed by its count at +416, 420 bytes in
    // all. The hands therefore start 420 apart: 16, 436, 856, 1276, 1696 and 2116.
    ASSERT_EQ(bytes.size(), 2624u);
    using lumbra::bytes::GetI32;
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'J');
    EXPECT_EQ(GetI32(bytes, 16), 3);       // hand: suit of slot 0
    EXPECT_EQ(GetI32(bytes, 20), 12);      // and its value
    EXPECT_EQ(GetI32(bytes, 16 + 416), 1); // its count
    EXPECT_EQ(GetI32(bytes, 436 + 4), 1);  // the dealer's up card, an ace
    EXPECT_EQ(GetI32(bytes, 2116 + 4), 7); // splitHand
    EXPECT_EQ(GetI32(bytes, 2548), 1);
    EXPECT_EQ(GetI32(bytes, 2552), 2);
    EXPECT_EQ(GetI32(bytes, 2556), 1);
    EXPECT_EQ(GetI32(bytes, 2560), 30);
    EXPECT_EQ(GetI32(bytes, 2564), 1);
    // 50.0 and 500.0 as little-endian doubles: the high words 0x40490000 and 0x407F4000.
    EXPECT_EQ(lumbra::bytes::GetU32(bytes, 2576 + 4), 0x40490000u);
    EXPECT_EQ(lumbra::bytes::GetU32(bytes, 2616 + 4), 0x407F4000u);
    // These two words must come out as zero with the fields set above.
    EXPECT_EQ(lumbra::bytes::GetU32(bytes, 2544), 0u);
    EXPECT_EQ(lumbra::bytes::GetU32(bytes, 2572), 0u);

    auto back = ParseRecord(bytes);
    ASSERT_TRUE(back);
    // Comparing all the bytes also catches a value the parser lost or moved where no offset is
    // checked above, such as bet.
    EXPECT_EQ(SerializeRecord(*back), bytes);
}

TEST_F(SavedGame, HandResumesFromTheLoadedRecord)
{
    Harness live;
    // A fatal failure inside DealDoubled only returns from it; this macro stops the test too, so
    // no half-played hand is saved.
    ASSERT_NO_FATAL_FAILURE(DealDoubled(live));
    Save(SerializeRecord(*live.record));

    // A fresh module: the record loaded, the answer held by the client already gone.
    Harness h;
    ASSERT_EQ(Load(h), 0);
    EXPECT_TRUE(h.services.playbackErrors.empty());
    EXPECT_EQ(h.record->state, kWaitDecision);
    // The bet of 10 after doubling.
    EXPECT_EQ(h.record->stake1, 20);
    // 8C is the fourth stacked card and the dealer's TC below is the fifth, so the order of the
    // undealt cards must survive the save.
    EXPECT_EQ(Describe(h.Command("PLAYERHIT")),
              "command=PLAYERHITANSWER answer=ok PLAYERCARD= TYPE=CLUB VALUE=8");
    EXPECT_EQ(Describe(h.Command("PLAYERSTAND")), "command=PLAYERSTANDANSWER answer=ok");
    EXPECT_EQ(Describe(h.Insure("no", "no")), "command=INSURANCEANSWER answer=ok MONEYLEFT=980.000000");
    // The win returns the stake of 20 and pays 20 more: 980 + 40 = 1020.
    EXPECT_EQ(Describe(h.Command("WANTDEALERCARDS")),
              "command=WANTDEALERCARDSANSWER answer=ok NUMCARDDEALER=1 DEALERCARD= TYPE=CLUB VALUE=10 "
              "MONEYLEFT=1020.000000 WINFLAG1=WIN WINFLAG2=NOPLAY WININS1FLAG=NOPLAY WININS2FLAG=NOPLAY");
    EXPECT_DOUBLE_EQ(h.services.balance, 1020);
}

TEST_F(SavedGame, RemoveForfeitsTheLoadedStakes)
{
    Harness live;
    ASSERT_NO_FATAL_FAILURE(DealDoubled(live));
    // With 20 already in stake1 the total is 30, and 100 - 30 = 70. The three amounts differ, so a
    // skipped stake shows in the balance: 73 without the 3, 77 without the 7.
    live.record->insuranceStake2 = 3; // every stake counts, in its order
    live.record->stake2 = 7;
    Save(SerializeRecord(*live.record));
    Harness h(100);
    ASSERT_EQ(Load(h), 0);
    GameServerRemove(*h.record, 1, h.services);
    EXPECT_DOUBLE_EQ(h.services.balance, 70);
    EXPECT_EQ(h.record->stake1 + h.record->stake2 + h.record->insuranceStake2, 0);
}

TEST_F(SavedGame, MissingRecordIsReported)
{
    Harness h;
    // Nothing was saved. A missing record gives -18, while data that was found but refused gives
    // -1.
    EXPECT_EQ(Load(h), -18);
    ASSERT_EQ(h.services.playbackErrors.size(), 1u);
    EXPECT_EQ(h.services.playbackErrors[0],
              "GameServerLoad: dbRead returned error (trying to load game data)");
}

TEST_F(SavedGame, WrongSizeIsReported)
{
    Harness live;
    auto bytes = SerializeRecord(*live.record);
    // One byte short of the 2624 a record takes.
    Save(std::span<const uint8_t>(bytes).first(2623));
    Harness h;
    EXPECT_EQ(Load(h), -1);
    ASSERT_EQ(h.services.playbackErrors.size(), 1u);
    EXPECT_EQ(h.services.playbackErrors[0],
              "GameServerLoad: size of data read is invalid (trying to load game data)");
}

// A row sets one of the two functions and leaves the other null; the test calls whichever is set.
struct BadRecord {
    const char* name;
    std::function<void(BlackJackServerRecord&)> spoil;
    // Or a byte-level change for what the record type cannot hold.
    std::function<void(std::array<uint8_t, kRecordSize>&)> spoilBytes;
};

// Each row breaks a single rule. The byte-level rows write a count at +416 of the hands at 856 and
// 1276: 53 is one more than the 52 slots. NaN needs its own row because it compares false with
// everything, so a plain "less than zero" test would let it pass.
const BadRecord kBadRecords[] = {
    {"UnusedState", [](BlackJackServerRecord& r) { r.state = 10; }, nullptr},
    {"StatePastTheTable", [](BlackJackServerRecord& r) { r.state = 34; }, nullptr},
    {"NegativeState", [](BlackJackServerRecord& r) { r.state = -1; }, nullptr},
    {"CardValueFourteen", [](BlackJackServerRecord& r) { r.hand.cards[1].value = 14; }, nullptr},
    {"CardValueZero", [](BlackJackServerRecord& r) { r.deck.cards[0].value = 0; }, nullptr},
    {"SuitFour", [](BlackJackServerRecord& r) { r.dealerHand.cards[0].suit = 4; }, nullptr},
    {"DeckCount53", nullptr, [](auto& b) { lumbra::bytes::PutI32(b, 856 + 416, 53); }},
    {"NegativeHandCount", nullptr, [](auto& b) { lumbra::bytes::PutI32(b, 1276 + 416, -1); }},
    {"SplitStateThree", [](BlackJackServerRecord& r) { r.splitState = 3; }, nullptr},
    {"DoubleStateMinus", [](BlackJackServerRecord& r) { r.doubleState = -1; }, nullptr},
    {"InsuranceFlagTwo", [](BlackJackServerRecord& r) { r.insurance2 = 2; }, nullptr},
    {"NanStake", [](BlackJackServerRecord& r) { r.stake1 = std::nan(""); }, nullptr},
    {"NegativeInsuranceStake", [](BlackJackServerRecord& r) { r.insuranceStake1 = -5; }, nullptr},
    {"InfiniteMaxBet", [](BlackJackServerRecord& r) { r.maxBet = std::numeric_limits<double>::infinity(); },
     nullptr},
};

class BadRecords : public SavedGame, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadRecords, AreRefusedAndLeaveTheLiveRecord)
{
    Harness live;
    ASSERT_NO_FATAL_FAILURE(DealDoubled(live));
    // Starting from a hand that loads when unspoilt leaves the spoilt field as the only reason for
    // refusal.
    BlackJackServerRecord spoilt = *live.record;
    if (GetParam().spoil)
        GetParam().spoil(spoilt);
    auto bytes = SerializeRecord(spoilt);
    if (GetParam().spoilBytes)
        GetParam().spoilBytes(bytes);
    Save(bytes);

    Harness h;
    // The load has to check everything before it writes to the caller's record; a partial copy
    // would change these bytes.
    auto before = SerializeRecord(*h.record);
    EXPECT_EQ(Load(h), -1);
    EXPECT_EQ(SerializeRecord(*h.record), before);
    ASSERT_EQ(h.services.playbackErrors.size(), 1u);
    EXPECT_EQ(h.services.playbackErrors[0],
              "GameServerLoad: data read is invalid (trying to load game data)");
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadRecords, ::testing::ValuesIn(kBadRecords),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace bj
