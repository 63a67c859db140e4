/*
 * Checks the block functions on literal strings: one block made and read back, then inputs that
 * must be refused, then version lines rewritten under different line ends. No file is touched, so
 * the expected bytes are all visible here.
 */
#include <string>

#include <gtest/gtest.h>

#include "peers/module-upgrade/UpgradeBlock.h"

namespace module_upgrade {
namespace {

TEST(UpgradeBlock, RoundTripAndRefusals)
{
    const auto block = MakeBlock({"bj", "2.1"});
    ASSERT_TRUE(block);
    EXPECT_EQ(*block, "folder=bj\nversion=2.1\n00000016LBUPBLK1");
    // The literal is split after \x7f because the E that follows would otherwise be taken as
    // another hexadecimal digit. The bytes in front stand for the program and must not disturb the
    // reading.
    const auto read = ReadBlock("\x7f"
                                "ELF program bytes" +
                                *block);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->folder, "bj");
    EXPECT_EQ(read->version, "2.1");

    for (const Instruction& bad :
         {Instruction{"..", "1"}, Instruction{"a\\b", "1"}, Instruction{"a/b", "1"}, Instruction{"", "1"},
          Instruction{"bj", "1.2.3"}, Instruction{"bj", "1;x"}, Instruction{"bj", ""}})
        EXPECT_FALSE(MakeBlock(bad)) << bad.folder << " " << bad.version;
    const std::string good = *block;
    // In order: no footer; 22 bytes claimed but 21 left; magic cut short; a correct length (20 =
    // 0x14) with a refused folder; 255 bytes claimed of 22; a length that is not hexadecimal; 24
    // bytes claimed where 23 precede the footer.
    const std::string bad[] = {std::string(),
                               good.substr(1),
                               good.substr(0, good.size() - 1),
                               "folder=..\nversion=1\n00000014LBUPBLK1",
                               "folder=bj\nversion=2.1\n000000ffLBUPBLK1",
                               "folder=bj\nversion=2.1\nzz000017LBUPBLK1",
                               "folder=bj\nversion=2.1\nX00000018LBUPBLK1"};
    for (const std::string& file : bad)
        EXPECT_FALSE(ReadBlock(file)) << file;
}

TEST(UpgradeBlock, RewriteKeepsTheLineEnds)
{
    EXPECT_EQ(RewriteVersion("name:B\r\nversion:2.0\r\nid:1\r\n", "2.1"),
              "name:B\r\nversion:2.1\r\nid:1\r\n");
    // Only the first version line changes; the second keeps its 3.
    EXPECT_EQ(RewriteVersion("name:B\nversion:2.0\nversion:3\n", "2.1"), "name:B\nversion:2.1\nversion:3\n");
    EXPECT_EQ(RewriteVersion("name:B\r\nversion:2.0", "2.1"), "name:B\r\nversion:2.1");
    EXPECT_EQ(RewriteVersion("name:B\r\n#version:2.0\r\n", "2.1"), std::nullopt);
    EXPECT_EQ(RewriteVersion("", "2.1"), std::nullopt);
}

} // namespace
} // namespace module_upgrade
