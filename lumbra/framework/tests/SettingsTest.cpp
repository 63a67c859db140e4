/*
 * Checks how the settings structures are turned into file bytes and back, and what a reader gets
 * from a file that is missing, has the wrong length or holds odd values. The casino settings keep
 * as many leading fields as the file has, while the game and coin files must have their exact
 * length. A missing file makes a reader return 0 and still fill in the defaults. The last test
 * covers the whole-file writer, which must replace a file in one step or leave it alone.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/framework/FileBytes.h"
#include "lumbra/framework/Settings.h"
#include "lumbra/framework/tests/PictureFixture.h"

namespace {

using namespace lumbra;

TEST(CasinoCfg, ShortFilesSetTheirLeadingFieldsAndOddValuesFallBack)
{
    struct Case {
        std::vector<uint8_t> bytes;
        CasinoCfg want;
    };
    // Five 16-bit little-endian fields, with the defaults 1, 1, 1, 1, 0. Fields the file doesn't
    // reach keep their default and bytes after the tenth are ignored. In the last row 2, 0xffff,
    // 256 and 7 are neither 0 nor 1, so those fields fall back one by one, while the fourth keeps
    // its valid 0.
    const Case cases[] = {
        {{}, {1, 1, 1, 1, 0}},
        {{0, 0, 0, 0}, {0, 0, 1, 1, 0}}, // 4 bytes: maximized and animations
        {{0, 0, 0}, {0, 0, 1, 1, 0}},    // half a field: its low byte only
        {{0, 0, 1, 0, 0, 0, 1, 0, 1, 0}, {0, 1, 0, 1, 1}},
        {{0, 0, 1, 0, 0, 0, 1, 0, 1, 0, 9, 9, 9}, {0, 1, 0, 1, 1}},
        {{2, 0, 0xff, 0xff, 0, 1, 0, 0, 7, 0}, {1, 1, 1, 0, 0}}, // out of range: defaults
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCasinoCfg(c.bytes), c.want) << c.bytes.size();
    const CasinoCfg cfg{0, 1, 0, 1, 1};
    const auto bytes = SerializeCasinoCfg(cfg);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()),
              (std::vector<uint8_t>{0, 0, 1, 0, 0, 0, 1, 0, 1, 0}));
}

TEST(CasinoCfg, HereChoosesTheFolderAndAMissingFileGivesTheDefaults)
{
    fw_test::TempDir dir;
    // Two levels deep on purpose: with 0 as the second argument the file is looked for two folders
    // above the current one, which is the root here; with 1 it is in the current folder.
    const auto module = dir.Root() / "GAMES" / "bj";
    std::filesystem::create_directories(module);
    // The current folder belongs to the whole process and must be restored. An ASSERT before that
    // point would return early and leave later tests in this folder, so only EXPECT is used in
    // between.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(module);
    // Each field is the opposite of its default, so the reset by the failed read is visible.
    CasinoCfg cfg{0, 0, 0, 0, 1};
    EXPECT_EQ(ReadCasinoCfg(cfg, 0), 0);
    EXPECT_EQ(cfg, CasinoCfg{});
    cfg.midiMusic = 0;
    EXPECT_EQ(WriteCasinoCfg(cfg, 0), 1);
    EXPECT_EQ(WriteCasinoCfg(CasinoCfg{0, 0, 0, 0, 0}, 1), 1);
    std::filesystem::current_path(old);
    // The file written with 0: the cleared midiMusic is the fourth field, bytes 6 and 7.
    EXPECT_EQ(dir.Read("Rududa.cfg"), (std::vector<uint8_t>{1, 0, 1, 0, 1, 0, 0, 0, 0, 0}));
    CasinoCfg back;
    EXPECT_EQ(ReadCasinoCfgFile(back, (module / "Rududa.cfg").c_str()), 1);
    EXPECT_EQ(back, (CasinoCfg{0, 0, 0, 0, 0}));
    // The parent folders don't exist and aren't created, so the write fails.
    EXPECT_EQ(WriteCasinoCfgFile(back, (dir.Root() / "no" / "such" / "Rududa.cfg").c_str()), 0);
}

TEST(GameCfg, TakenWholeOrNotAtAll)
{
    fw_test::TempDir dir;
    struct Case {
        std::vector<uint8_t> bytes;
        GameCfg want;
    };
    // Two 16-bit fields, so exactly 4 bytes. With 3 or 5 bytes both fields take their default of
    // 1. With the right length a bad value falls back alone: the 5 becomes 1 and the 0 before it
    // stays.
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0}},
        {{0, 0, 0}, {1, 1}},
        {{0, 0, 0, 0, 0}, {1, 1}},
        {{0, 0, 5, 0}, {0, 1}},
    };
    for (const Case& c : cases) {
        GameCfg cfg{0, 0};
        // The result is 1 for the refused contents too: it tells that the file was read, not that
        // its values were kept.
        EXPECT_EQ(ReadGameCfg(cfg, dir.Write("BJack.cfg", c.bytes).c_str()), 1);
        EXPECT_EQ(cfg, c.want) << c.bytes.size();
    }
    GameCfg cfg{0, 0};
    EXPECT_EQ(ReadGameCfg(cfg, dir.Path("Cpoker.cfg").c_str()), 0);
    EXPECT_EQ(cfg, GameCfg{});
    EXPECT_EQ(WriteGameCfg({0, 1}, dir.Path("Paigow.cfg").c_str()), 1);
    EXPECT_EQ(dir.Read("Paigow.cfg"), (std::vector<uint8_t>{0, 0, 1, 0}));
}

TEST(VPokerCfg, OnlyTheMachinesCoinValuesAreKept)
{
    fw_test::TempDir dir;
    for (const double value : {0.25, 1.0, 5.0}) {
        ASSERT_EQ(WriteVPokerCfg({value}, dir.Path("VPoker.cfg").c_str()), 1);
        VPokerCfg cfg{0};
        EXPECT_EQ(ReadVPokerCfg(cfg, dir.Path("VPoker.cfg").c_str()), 1);
        EXPECT_EQ(cfg.coinValue, value);
    }
    // 0.5 lies between two valid coins but isn't one of them, so the default of 1.0 is used.
    EXPECT_EQ(ParseVPokerCfg(SerializeVPokerCfg({0.5})).coinValue, 1.0);
    EXPECT_EQ(ParseVPokerCfg(SerializeVPokerCfg({std::numeric_limits<double>::quiet_NaN()})).coinValue, 1.0);
    // 5.0 is 0x4014000000000000 as a double; in little-endian order the 0x14 is byte 6 and the
    // 0x40 byte 7.
    const auto five = SerializeVPokerCfg({5.0});
    EXPECT_EQ(five[7], 0x40);
    EXPECT_EQ(five[6], 0x14);
    // One byte short of a double counts as no value at all.
    EXPECT_EQ(ParseVPokerCfg(std::vector<uint8_t>(five.begin(), five.begin() + 7)).coinValue, 1.0);
}

// Slot.cfg is a little-endian single; only a value the bet check can take is kept, so a
// zero, NaN or out-of-range file can't make every spin fail (or the credit infinite).
TEST(SlotCfg, OnlyAFiniteCoinValueFromAQuarterToFiveIsKept)
{
    fw_test::TempDir dir;
    struct Case {
        std::vector<uint8_t> bytes;
        double coinValue;
    };
    // Unlike the poker coins this is a range with both ends included: 0.25 and 5.0 are kept, and
    // so is 2.0 between them. The first row is 0x3E800000 with its low byte first. A length other
    // than 4 gives 1.0 as well, even if the first four bytes are a valid 5.0.
    const Case cases[] = {
        {{0x00, 0x00, 0x80, 0x3E}, 0.25}, // 0.25f
        {{0x00, 0x00, 0x00, 0x40}, 2.0},  // a $2 machine stays
        {{0x00, 0x00, 0xA0, 0x40}, 5.0},
        {{0x00, 0x00, 0x00, 0x00}, 1.0}, // 0
        {{0x00, 0x00, 0xC0, 0x7F}, 1.0}, // NaN
        {{0x00, 0x00, 0x80, 0x7F}, 1.0}, // infinity
        {{0x00, 0x00, 0xF0, 0x40}, 1.0}, // 7.5
        {{0x00, 0x00, 0x00, 0x3E}, 1.0}, // 0.125
        {{0x00, 0x00, 0xA0}, 1.0},       // three bytes count as no file
        {{0x00, 0x00, 0xA0, 0x40, 0x0A}, 1.0},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write("Slot.cfg", c.bytes);
        // Starts at 0, which no row expects, so the value checked must come from the read.
        SlotCfg cfg{0};
        EXPECT_EQ(ReadSlotCfg(cfg, path.c_str()), 1);
        // back() needs at least one byte, so an empty row can't be added without changing this
        // message.
        EXPECT_EQ(cfg.coinValue, c.coinValue) << c.bytes.size() << " bytes, last " << int(c.bytes.back());
    }
    ASSERT_EQ(WriteSlotCfg({5.0}, dir.Path("Slot.cfg").c_str()), 1);
    EXPECT_EQ(dir.Read("Slot.cfg"), (std::vector<uint8_t>{0x00, 0x00, 0xA0, 0x40}));
    SlotCfg missing{0};
    EXPECT_EQ(ReadSlotCfg(missing, dir.Path("none.cfg").c_str()), 0);
    EXPECT_EQ(missing.coinValue, 1.0);
}

} // namespace

namespace {

TEST(WriteFileBytes, ReplacesTheFileWholeAndLeavesItAloneOnFailure)
{
    fw_test::TempDir dir;
    const std::string path = (dir.Root() / "Rududa.cfg").string();
    ASSERT_TRUE(lumbra::WriteFileBytes(path.c_str(), std::vector<uint8_t>{1, 2, 3}));
    // A reader that opened the file before the write still reads the old bytes: the new
    // file took the name, the old one was never written over.
    std::FILE* reader = std::fopen(path.c_str(), "rb");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(lumbra::WriteFileBytes(path.c_str(), std::vector<uint8_t>{9, 8, 7, 6}));
    uint8_t old[4] = {};
    // Asks for 4 bytes and gets 3, the length of the old file; the new one has 4.
    EXPECT_EQ(std::fread(old, 1, sizeof old, reader), 3u);
    std::fclose(reader);
    EXPECT_EQ((std::vector<uint8_t>(old, old + 3)), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(dir.Read("Rududa.cfg"), (std::vector<uint8_t>{9, 8, 7, 6}));
    // The temporary file stands next to the target under this name and must be gone after a
    // successful write.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A folder in the file's place: nothing written, no temporary left behind.
    std::filesystem::create_directories(dir.Root() / "taken");
    const std::string taken = (dir.Root() / "taken").string();
    EXPECT_FALSE(lumbra::WriteFileBytes(taken.c_str(), std::vector<uint8_t>{1}));
    EXPECT_TRUE(std::filesystem::is_directory(taken));
    EXPECT_FALSE(std::filesystem::exists(taken + ".tmp"));
}

} // namespace
