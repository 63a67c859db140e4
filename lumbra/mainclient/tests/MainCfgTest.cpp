/*
 * Checks the balance file and the install path entry in a temporary folder. The balance is kept as
 * text in a fixed block of 80 bytes, which the reader replaces by a default when it is short or
 * not usable, and which the writer fills through a temporary file. The last test reads the path
 * back from the ini file under a Windows folder set through the environment.
 */
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "lumbra/mainclient/InstallPath.h"
#include "lumbra/mainclient/MainCfg.h"
#include "lumbra/mainclient/tests/TempFolder.h"
#include "platform/kernel/profile.h"

namespace lumbra::mainclient {
namespace {

// Fills up with NUL bytes to the size asked for; a longer text would be cut.
std::string Padded(const std::string& text, std::size_t size = kMainCfgSize)
{
    std::string s = text;
    s.resize(size, '\0');
    return s;
}

class MainCfgTest : public testing::TempFolderTest {};

TEST_F(MainCfgTest, ReadFallsBackOnBadFiles)
{
    struct Case {
        std::string bytes;
        double balance;
    };
    // One byte short of 80 is refused, while bytes after the 80th are ignored. Negative,
    // non-finite and overflowing numbers give the default, but zero is a valid balance.
    const Case cases[] = {
        {Padded("123.5"), 123.5},
        {Padded("123.5", 79), kDefaultBalance},
        {Padded("abc"), kDefaultBalance},
        {Padded("-5.0"), kDefaultBalance},
        {Padded("nan"), kDefaultBalance},
        {Padded("inf"), kDefaultBalance},
        {Padded("1e999"), kDefaultBalance},
        {std::string(80, '7'), std::stod(std::string(80, '7'))}, // no NUL at all: the 80 bytes alone
        {Padded("0.000000"), 0.0},
        {Padded("12.25") + "extra", 12.25},
    };
    for (const auto& c : cases) {
        WriteFile("main.cfg", c.bytes);
        EXPECT_DOUBLE_EQ(ReadMainCfg(), c.balance) << c.bytes.substr(0, 10);
    }
    std::filesystem::remove(dir / "main.cfg");
    EXPECT_DOUBLE_EQ(ReadMainCfg(), kDefaultBalance);
}

TEST_F(MainCfgTest, WriteIsEightyBytesOfSixDecimals)
{
    ASSERT_EQ(WriteMainCfg(4210.5), 1);
    EXPECT_EQ(ReadFile("main.cfg"), Padded("4210.500000"));
    EXPECT_FALSE(std::filesystem::exists(dir / "main.cfg.tmp"));
    ASSERT_EQ(WriteMainCfg(std::numeric_limits<double>::quiet_NaN()), 1);
    // A balance that is not a number is written as the default.
    EXPECT_EQ(ReadFile("main.cfg"), Padded("4000.000000"));
    // A balance whose text would not fit is cut, never written past the 80 bytes.
    ASSERT_EQ(WriteMainCfg(1e300), 1);
    EXPECT_EQ(ReadFile("main.cfg").size(), kMainCfgSize);
}

TEST_F(MainCfgTest, WriteFailsWithoutLosingTheOldFile)
{
    WriteFile("main.cfg", Padded("50.000000"));
    // A folder under the temporary's name blocks its creation, so the write fails before main.cfg
    // is touched.
    std::filesystem::create_directory(dir / "main.cfg.tmp"); // the temporary cannot be made
    EXPECT_EQ(WriteMainCfg(99.0), 0);
    EXPECT_DOUBLE_EQ(ReadMainCfg(), 50.0);
}

TEST_F(MainCfgTest, InstallPathOnlyForAnExistingProgram)
{
    const std::string windows = (dir / "windows").string();
    std::filesystem::create_directories(windows);
    setenv("WIN_WINDIR", windows.c_str(), 1);
    char buf[300] = {};
    WriteInstallPath();
    win::GetPrivateProfileString(kInstallSection, kInstallKey, "", buf, sizeof buf, kInstallIni);
    // No program is in the folder yet, so nothing was written and the empty default comes back.
    EXPECT_STREQ(buf, "");
    WriteFile("CASINO.EXE", "x");
    WriteInstallPath();
    win::GetPrivateProfileString(kInstallSection, kInstallKey, "", buf, sizeof buf, kInstallIni);
    const std::string path = buf;
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '\\');
    EXPECT_EQ(path.find("CASINO"), std::string::npos);
}

} // namespace
} // namespace lumbra::mainclient
