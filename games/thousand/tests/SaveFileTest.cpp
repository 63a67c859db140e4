/*
 * Checks how a game is turned into save bytes and back, and how the file on disk is replaced.
 * EncodeSave and DecodeSave are tested in memory first, with exact bytes, a round trip and refused
 * input. The SaveFolder fixture then runs WriteSaveFile and ReadSaveFile in a temporary folder.
 * The format has a header of 7 bytes and 6 bytes per deal, a total and a mark for each player,
 * which sets the limits the tests probe.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "games/thousand/SaveFile.h"

namespace thousand {
namespace {

namespace fs = std::filesystem;

// The game state already has a starting row, so this leaves rows + 1 entries in totals and marks.
// The totals stay multiples of 10 near both ends of what a byte can hold, and the marks fall on
// every third and every fifth row.
GameState WithRows(int rows)
{
    GameState g;
    for (int r = 1; r <= rows; ++r) {
        g.totals.push_back({10 * r - 1010, 20 * r, 1540 - 10 * r});
        g.marks.push_back({r % 3 == 0 ? kSurrenderMark : 0, 0, r % 5 == 0 ? kSurrenderMark : 0});
    }
    g.rowCount = rows;
    g.surrenderUsed[1] = 1;
    g.surrenderUsed[3] = 1;
    g.lastOpener = 2;
    return g;
}

TEST(SaveFile, EncodesHeaderAndRows)
{
    GameState g = WithRows(0);
    EXPECT_EQ(*EncodeSave(g), (std::vector<uint8_t>{2, 5, 0, 1, 1, 0, 2}));

    GameState one = WithRows(1); // -1000, 20, 1530
    one.totals[1][0] = -1010;
    one.marks[1] = {0, kSurrenderMark, 0};
    auto bytes = *EncodeSave(one);
    // A total is stored as (total + 1010) / 10, so -1010 becomes 0, 20 becomes 103 and 1530
    // becomes 254. A mark byte is 50 for no mark and 0 for a surrender.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{2, 5, 1, 1, 1, 0, 2, 0, 50, 103, 0, 254, 50}));
    auto back = *DecodeSave(bytes);
    // Decoded rows start at index 0 with the first deal, which is index 1 in the game state.
    EXPECT_EQ(back.totals[0], (ScoreRow{-1010, 20, 1530}));
    EXPECT_EQ(back.marks[0], (ScoreRow{0, kSurrenderMark, 0}));
}

TEST(SaveFile, TwentyRowsRoundTrip)
{
    GameState g = WithRows(20);
    auto d = DecodeSave(*EncodeSave(g));
    ASSERT_TRUE(d);
    GameState h;
    ApplySave(h, *d);
    EXPECT_EQ(h.rowCount, 20);
    EXPECT_EQ(h.totals, g.totals);
    EXPECT_EQ(h.marks, g.marks);
    EXPECT_EQ(h.surrenderUsed, g.surrenderUsed);
    EXPECT_EQ(h.lastOpener, 2);
}

TEST(SaveFile, RefusesWhatItCannotDescribe)
{
    auto good = *EncodeSave(WithRows(2));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"shorter than the header", {2, 5, 0, 0}},
        {"shorter than its rows", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"last opener 4", good},
        {"surrender flag 2", good},
        {"mark byte 49", good},
    };
    // Each of these copies is valid apart from one byte. Byte 6 is the last opener, byte 4 a
    // surrender flag and byte 8 the first mark of the first row.
    cases[2].bytes[6] = 4;
    cases[3].bytes[4] = 2;
    cases[4].bytes[8] = 49;
    for (const Case& c : cases)
        EXPECT_FALSE(DecodeSave(c.bytes)) << c.name;

    auto longer = good;
    longer.insert(longer.end(), {9, 9, 9});
    longer[0] = 77;
    longer[1] = 0;
    EXPECT_TRUE(DecodeSave(longer)) << "bytes 0 and 1 and a tail are not examined";

    GameState high = WithRows(2);
    // 1550 would need the byte value 256, and -1020 below would need -1, so neither fits.
    high.totals[2][1] = 1550;
    EXPECT_FALSE(EncodeSave(high));
    GameState low = WithRows(2);
    low.totals[1][2] = -1020;
    EXPECT_FALSE(EncodeSave(low));
    GameState many;
    // 256 entries are the starting row and 255 deals, the most that the single count byte can
    // express.
    many.totals.assign(256, ScoreRow{});
    many.marks.assign(256, ScoreRow{});
    many.rowCount = 255;
    EXPECT_TRUE(EncodeSave(many));
    many.totals.push_back({});
    many.marks.push_back({});
    many.rowCount = 256;
    EXPECT_FALSE(EncodeSave(many)) << "R above 255";
}

struct SaveFolder : ::testing::Test {
    fs::path dir;
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("thousand-save-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string Path(const char* name) const { return (dir / name).string(); }
    std::vector<uint8_t> Bytes(const char* name) const
    {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(SaveFolder, WritesReadsAndKeepsThePreviousFileOnFailure)
{
    std::string path = Path("1000.sav");
    EXPECT_FALSE(SaveFileExists(path.c_str()));
    ASSERT_EQ(WriteSaveFile(WithRows(3), path.c_str()), SaveResult::Ok);
    auto first = Bytes("1000.sav");
    EXPECT_EQ(first.size(), 7u + 18u);
    SaveData d;
    ASSERT_EQ(ReadSaveFile(d, path.c_str()), LoadResult::Ok);
    EXPECT_EQ(d.rowCount, 3);

    // The temporary file cannot be created: the old file stays whole.
    fs::create_directories(dir / "1000.sav.tmp");
    EXPECT_EQ(WriteSaveFile(WithRows(5), path.c_str()), SaveResult::Failed);
    EXPECT_EQ(Bytes("1000.sav"), first);
    fs::remove_all(dir / "1000.sav.tmp");

    GameState big = WithRows(3);
    big.totals[3][0] = 2000;
    EXPECT_EQ(WriteSaveFile(big, path.c_str()), SaveResult::Refused);
    EXPECT_EQ(Bytes("1000.sav"), first);

    // Four bytes are fewer than the header, so the file is refused. A file that does not exist is
    // reported differently, as Missing.
    std::ofstream(dir / "1000.sav", std::ios::binary | std::ios::trunc) << std::string("\x02\x05\x03\x00", 4);
    EXPECT_EQ(ReadSaveFile(d, path.c_str()), LoadResult::Refused);
    EXPECT_EQ(ReadSaveFile(d, Path("none.sav").c_str()), LoadResult::Missing);
}

} // namespace
} // namespace thousand
