/*
 * Checks that records appended to a store file come back from dbRead under the same keys, and that
 * a refused append leaves no file behind. Both tests take their paths from the fixture's
 * SaveFolder.
 */
#include "lumbra/framework/SavedGameWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lumbra/framework/testing/SaveFolder.h"

namespace lumbra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class WriterTest : public ::testing::Test {
protected:
    testing::SaveFolder folder{"fwwriter"};
    const fs::path& dir = folder.dir;
    const std::string& path = folder.file;
};

TEST_F(WriterTest, AppendedRecordsReadBackInTheStoreFormat)
{
    const Bytes a{1, 2, 3}, b{};
    ASSERT_EQ(dbAppend(1, "CS", "CSDATA", 0, a, path.c_str()), 0); // creates the file
    ASSERT_EQ(dbAppend(1, "CS", "PKTLOG", 4, b, path.c_str()), 0);
    // Two headers and 3 data bytes: the empty record adds a header and nothing else.
    EXPECT_EQ(fs::file_size(path), 2 * kDbHeaderSize + a.size());

    Bytes got;
    EXPECT_EQ(dbRead(1, "CS", "CSDATA", 0, got, path.c_str()), 0);
    EXPECT_EQ(got, a);
    // got still holds 1, 2, 3 here, so the empty result shows that the read replaces the old
    // contents.
    EXPECT_EQ(dbRead(1, "CS", "PKTLOG", 4, got, path.c_str()), 0);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(dbRead(2, "CS", "CSDATA", 0, got, path.c_str()), kDbNotFound);
}

TEST_F(WriterTest, UnwritableStoreFailsAndLeavesNothing)
{
    fs::create_directory(path); // a folder where the file should be
    const Bytes a{7};
    EXPECT_EQ(dbAppend(1, "CS", "CSDATA", 0, a, path.c_str()), kDbFileError);
    // The path itself is writable; the null name alone causes the refusal, before a file is
    // created.
    EXPECT_EQ(dbAppend(1, nullptr, "CSDATA", 0, a, (dir / "other").string().c_str()), kDbFileError);
    EXPECT_FALSE(fs::exists(dir / "other"));
}

} // namespace
} // namespace lumbra
