/*
 * Pins down the parser's records and error texts, and what the tool does when its write fails. The
 * first two tests call ParseDescription directly. The last one runs the built tool, whose path is
 * SAVEGAME_TOOL, through the shell in a temporary folder, first against a full device and then
 * normally. Its steps depend on their order, because the second run needs the temporary's name
 * cleared by the first.
 */
#include "tools/savegame/Description.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "lumbra/framework/SavedGameStore.h"

namespace savegame {
namespace {

using Bytes = std::vector<uint8_t>;

// Ten lines give seven records: the comment, game and user lines set state or are skipped.
TEST(SaveGameDescription, EveryKind)
{
    auto r = ParseDescription("# a comment\n"
                              "game CS\n"
                              "EXISTANCEFLAG 0 int 2\n"
                              "BTNLOG 4 btn 10001 10025 0.5\n"
                              "PKTLOG 0 packet command=X&a=b c\n"
                              "COMM 1 text a=1\n"
                              "COMM 0 raw a=1\n"
                              "user 2\n"
                              "CSDATA 0 hex 0a ff 10\n"
                              "removeflag 1 empty\r\n",
                              nullptr);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 7u);
    EXPECT_EQ((*r)[0].data, (Bytes{2, 0, 0, 0}));
    EXPECT_EQ((*r)[1].index, 4);
    EXPECT_EQ((*r)[1].data.size(), 12u);
    // The text has 15 characters and its NUL makes 16, after a 4-byte length whose low byte comes
    // first.
    EXPECT_EQ((*r)[2].data.size(), 4u + 16u);
    EXPECT_EQ((*r)[2].data[0], 16);
    EXPECT_EQ((*r)[3].data, (Bytes{'a', '=', '1', 0}));
    EXPECT_EQ((*r)[4].data, (Bytes{'a', '=', '1'}));
    EXPECT_EQ((*r)[5].userId, 2);
    EXPECT_EQ((*r)[5].data, (Bytes{0x0a, 0xff, 0x10}));
    // The line ends in CR LF; a carriage return left on it would make the kind "empty\r", which is
    // unknown.
    EXPECT_EQ((*r)[6].name, "removeflag");
    EXPECT_TRUE((*r)[6].data.empty());
}

TEST(SaveGameDescription, MalformedLinesAreRefusedWithTheirNumber)
{
    struct Case {
        const char* text;
        const char* error;
    };
    // The long tag has 33 characters, one over the limit, and the last number does not fit 32
    // bits.
    const Case cases[] = {
        {"A 0 int 1\n", "line 1: a record before its game"},
        {"game CS\nA 0 int x\n", "line 2: int takes a number"},
        {"game CS\nA 0 hex 0\n", "line 2: hex takes whole bytes"},
        {"game CS\nA 0 hex zz\n", "line 2: hex takes hexadecimal digits"},
        {"game CS\nA 0 btn 1 2\n", "line 2: btn takes button, step and value"},
        {"game CS\nA x int 1\n", "line 2: NAME INDEX KIND VALUE"},
        {"game CS\nA 0 blob 1\n", "line 2: kinds are int, btn, packet, text, raw, hex and empty"},
        {"game 012345678901234567890123456789012\n", "line 1: game takes a tag of at most 32 characters"},
        {"user 99999999999\n", "line 1: user takes a number"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseDescription(c.text, &error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// The tool on a full disk: OUTPUT's temporary is /dev/full, where the flush fails with
// ENOSPC. The tool says so, exits 1 and the good file stays; then a write that succeeds.
TEST(SaveGameTool, AFullDiskKeepsTheOldFile)
{
    namespace fs = std::filesystem;
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    std::string pattern = (fs::temp_directory_path() / "savegame-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so dir may be built only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    const fs::path desc = dir / "desc.txt", good = dir / "good.db";
    std::ofstream(desc) << "game CS\nEXISTANCEFLAG 0 int 2\n";
    std::ofstream(good, std::ios::binary) << "good";
    // Works only while WriteFileReplacing names its temporary OUTPUT plus ".tmp".
    fs::create_symlink("/dev/full", good.string() + ".tmp");
    const std::string run =
        std::string(SAVEGAME_TOOL) + " '" + desc.string() + "' '" + good.string() + "' 2>/dev/null";
    const int status = std::system(run.c_str());
    // std::system returns a wait status, not the exit code.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(fs::file_size(good), 4u);
    // symlink_status looks at the link itself and not at /dev/full behind it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(good.string() + ".tmp")));
    EXPECT_EQ(std::system((run + " >/dev/null").c_str()), 0);
    // One record: its header and the 4 bytes of the int.
    EXPECT_EQ(fs::file_size(good), lumbra::kDbHeaderSize + 4);
    fs::remove_all(dir);
}

} // namespace
} // namespace savegame
