#include "lumbra/framework/SavedGameWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace lumbra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class WriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("fwwriter-" + std::to_string(rd()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = (dir / "db_savef").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    std::string path;
};

TEST_F(WriterTest, AppendedRecordsReadBackInTheStoreFormat)
{
    const Bytes a{1, 2, 3}, b{};
    ASSERT_EQ(dbAppend(1, "CS", "CSDATA", 0, a, path.c_str()), 0); // creates the file
    ASSERT_EQ(dbAppend(1, "CS", "PKTLOG", 4, b, path.c_str()), 0);
    EXPECT_EQ(fs::file_size(path), 2 * kDbHeaderSize + a.size());

    Bytes got;
    EXPECT_EQ(dbRead(1, "CS", "CSDATA", 0, got, path.c_str()), 0);
    EXPECT_EQ(got, a);
    EXPECT_EQ(dbRead(1, "CS", "PKTLOG", 4, got, path.c_str()), 0);
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(dbRead(2, "CS", "CSDATA", 0, got, path.c_str()), kDbNotFound);
}

TEST_F(WriterTest, UnwritableStoreFailsAndLeavesNothing)
{
    fs::create_directory(path); // a folder where the file should be
    const Bytes a{7};
    EXPECT_EQ(dbAppend(1, "CS", "CSDATA", 0, a, path.c_str()), kDbFileError);
    EXPECT_EQ(dbAppend(1, nullptr, "CSDATA", 0, a, (dir / "other").string().c_str()), kDbFileError);
    EXPECT_FALSE(fs::exists(dir / "other"));
}

} // namespace
} // namespace lumbra
