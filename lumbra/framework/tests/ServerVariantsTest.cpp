// The pieces the built-in game servers share beyond the channel: the error-name choices,
// the game name rule, list scanning and the loopback's exit notices.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "lumbra/framework/Limits.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/ScanList.h"
#include "lumbra/framework/ServerGameName.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace lumbra {
namespace {

TEST(DbErrorNameChoice, EachChoiceNamesOnlyItsOwnExtraCode)
{
    struct Case {
        int code;
        const char* standard;
        const char* property;
        const char* gameRunning;
    };
    // -1 and -8 have the same name under each choice. -16 is named only by WithProperty and -9
    // only by WithGameRunning. 0 has no name of its own and gives the unknown text like -10 does.
    const Case cases[] = {
        {-1, "DB_INVALID_DATA_ERR", "DB_INVALID_DATA_ERR", "DB_INVALID_DATA_ERR"},
        {-8, "DB_NOT_ENOUGH_MONEY_ERR", "DB_NOT_ENOUGH_MONEY_ERR", "DB_NOT_ENOUGH_MONEY_ERR"},
        {-9, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR", "A game is already running"},
        {-16, "UNKNOWN DB ERROR", "DB_NO_PROPERTY_ERR", "UNKNOWN DB ERROR"},
        {-10, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR", "UNKNOWN DB ERROR"},
        {0, "UNKNOWN DB ERROR", "UNKNOWN DB ERROR", "UNKNOWN DB ERROR"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(DbErrorName(c.code, DbErrorNames::Standard), c.standard) << c.code;
        EXPECT_STREQ(DbErrorName(c.code, DbErrorNames::WithProperty), c.property) << c.code;
        EXPECT_STREQ(DbErrorName(c.code, DbErrorNames::WithGameRunning), c.gameRunning) << c.code;
        // The slot form must agree with the WithGameRunning column, whatever the module-wide
        // choice is at the time.
        EXPECT_STREQ(SlotDbErrorName(c.code), c.gameRunning) << c.code;
    }
    // The explicit form leaves the module-wide choice alone.
    SetDbErrorNames(DbErrorNames::Standard);
    // The result is dropped on purpose: the call is made only to see whether it changes the choice
    // used by the next line.
    DbErrorName(-9, DbErrorNames::WithGameRunning);
    EXPECT_STREQ(DbErrorName(-9), "UNKNOWN DB ERROR");
    SetDbErrorNames(DbErrorNames::WithGameRunning);
    EXPECT_STREQ(DbErrorName(-9), "A game is already running");
    // The choice is shared by the whole module, so it is put back for the tests that run after
    // this one.
    SetDbErrorNames(DbErrorNames::Standard);
}

TEST(ServerGameName, FifteenCharactersFitSixteenAreReported)
{
    testing::ScriptedServices services;
    ServerGameName field;
    // Filled with letters first, so that a byte the call fails to write would show.
    field.fill('x');
    EXPECT_TRUE(SetServerGameName(field, "SL", services));
    EXPECT_STREQ(ServerGameNameText(field), "SL");
    // The last byte is zero although the name has only two letters, so the old filling is gone
    // from there too.
    EXPECT_EQ(field[15], '\0');

    // 15 letters and the terminator fill the 16 bytes exactly.
    EXPECT_TRUE(SetServerGameName(field, "ABCDEFGHIJKLMNO", services));
    EXPECT_STREQ(ServerGameNameText(field), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(services.playbackErrors.empty());

    // With 16 letters there is no room for the terminator. The name isn't cut to fit: the field
    // becomes empty, the call returns false and an error is reported.
    EXPECT_FALSE(SetServerGameName(field, "ABCDEFGHIJKLMNOP", services));
    EXPECT_STREQ(ServerGameNameText(field), "");
    EXPECT_FALSE(SetServerGameName(field, std::string(300, 'n').c_str(), services));
    ASSERT_EQ(services.playbackErrors.size(), 2u);
    EXPECT_EQ(services.playbackErrors[0], "ServerInit: gameName inputstring to long");

    // Null is accepted as an empty name and clears the field.
    EXPECT_TRUE(SetServerGameName(field, nullptr, services));
    EXPECT_STREQ(ServerGameNameText(field), "");
}

TEST(ScanList, CountsItemsAsTheScanDoes)
{
    struct Case {
        const char* text;
        int count;
    };
    // The count is the number of items read before the first mismatch. Spaces before a number are
    // skipped, but one before the comma stops the scan, so "1 ,2" gives 1. Text after a number
    // doesn't undo it: "2junk" still counts. "nan" and "inf" are read as numbers, so a caller must
    // check the range itself.
    const Case cases[] = {
        {"1.5,2", 2}, {" 1, 2", 2}, {"1 ,2", 1},  {"1", 1},         {"", 0},      {"x,1", 0},     {"1,x", 1},
        {"1;2", 1},   {"nan,1", 2}, {"1,inf", 2}, {"1e3,2junk", 2}, {nullptr, 0}, {"-0.25,5", 2}, {",1", 0},
    };
    for (const Case& c : cases) {
        double a = -1, b = -1;
        EXPECT_EQ(ScanList(c.text, ',', {&a, &b}), c.count) << (c.text ? c.text : "(null)");
    }
    double a = 0, b = 0;
    ASSERT_EQ(ScanList("2.5,0.25", ',', {&a, &b}), 2);
    EXPECT_EQ(a, 2.5);
    EXPECT_EQ(b, 0.25);
}

TEST(ScanList, IntegersTakeTheirBaseFromThePrefixAndAreClamped)
{
    int32_t s[3] = {};
    double win = 0;
    // Integer and double targets can be mixed in one call; each item is read according to the type
    // of its target.
    ASSERT_EQ(ScanList("4,4,4,5000.000000", ',', {&s[0], &s[1], &s[2], &win}), 4);
    EXPECT_EQ(s[0] + s[1] + s[2], 12);
    EXPECT_EQ(win, 5000.0);
    // "0x10" is read as hexadecimal, 16, and "010" as octal, 8.
    EXPECT_EQ(ScanList("0x10,010,-3,1", ',', {&s[0], &s[1], &s[2], &win}), 4);
    EXPECT_EQ(s[0], 16);
    EXPECT_EQ(s[1], 8);
    EXPECT_EQ(s[2], -3);
    // The first item is too large for 32 bits and is clamped, and the scan goes on. The count is 3
    // because the text has no fourth item.
    EXPECT_EQ(ScanList("99999999999,1,2", ',', {&s[0], &s[1], &s[2], &win}), 3);
    EXPECT_EQ(s[0], INT32_MAX);
    EXPECT_EQ(ScanList("1.5,2,3,4", ',', {&s[0], &s[1], &s[2], &win}), 1) << "a point ends an integer";
}

TEST(ScanList, CardListsOfAnExactLengthAndDifferentCards)
{
    struct Case {
        const char* text;
        bool ok;
    };
    // Three cards 0 to 52, none of 7, then two numbers.
    const Case cases[] = {{"0,52,9,-1,4", true}, {"0,52,9,-1", false}, {"0,52,9,-1,4,5", false},
                          {"0,53,9,1,4", false}, {"0,9,9,1,4", false}, {"7,1,2,3,4", false},
                          {"0,1,x,3,4", false},  {"", false}};
    // Cards already dealt elsewhere; a list that repeats one of them is refused.
    const int32_t taken[] = {7};
    for (const Case& c : cases) {
        // -9 appears in none of the texts, so a refused list that had written to cards would show
        // below.
        int32_t cards[3] = {-9, -9, -9}, tail[2] = {-9, -9};
        EXPECT_EQ(ReadCardList(c.text, cards, 52, taken, tail), c.ok) << c.text;
        // Just one row is accepted, "0,52,9,-1,4", and these values belong to it. The -1 shows
        // that the card range isn't applied to the tail. Another accepted row would need its own
        // values.
        if (c.ok) {
            EXPECT_EQ(cards[1], 52);
            EXPECT_EQ(tail[0], -1);
            EXPECT_EQ(tail[1], 4);
        } else {
            EXPECT_EQ(cards[0], -9) << c.text;
        }
    }
}

TEST(LoopbackLink, ExitNoticesFailAsScriptedThenCount)
{
    MessageChannel a, b;
    JoinChannels(a, b);
    // The cast is unchecked and relies on JoinChannels giving the channel a LoopbackLink.
    auto* link = static_cast<LoopbackLink*>(a.GetLink());
    // The next two notices return 0 and aren't counted; the third returns 1 and brings the count
    // to 1.
    link->FailExitNotices(2);
    EXPECT_EQ(a.NotifyExit(), 0);
    EXPECT_EQ(a.NotifyExit(), 0);
    EXPECT_EQ(link->ExitNotices(), 0);
    EXPECT_EQ(a.NotifyExit(), 1);
    EXPECT_EQ(link->ExitNotices(), 1);
}

} // namespace
} // namespace lumbra
