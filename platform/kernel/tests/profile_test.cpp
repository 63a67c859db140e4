/*
 * Checks the ini-file calls by what they return and by the exact bytes they leave on disk. A file
 * name without a folder belongs to the windows folder of the temporary drive, and one with a
 * folder is mapped like other paths. Tests place a file with Put, make the call and then read back
 * through Read or compare the whole file with Slurp.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/tests/path_fixture.h"
#include "platform/kernel/thread.h"

namespace {

class ProfileTest : public TempDriveTest {
protected:
    // Checks that the returned count is the text's length without its NUL. It serves single values
    // below 256 bytes; a list of names has NULs inside, where strlen would stop early.
    std::string Read(const char* section, const char* key, const char* def = "",
                     const char* file = "LBCASINO.INI")
    {
        char buf[256];
        win::DWORD n = win::GetPrivateProfileString(section, key, def, buf, sizeof buf, file);
        EXPECT_EQ(n, std::strlen(buf));
        return buf;
    }
};

TEST_F(ProfileTest, WritesAndReadsInTheWindowsFolderWithCrLf)
{
    ASSERT_TRUE(win::WritePrivateProfileString("Lumbra Rududa", "PATH", "C:\\LUMBRA\\", "LBCASINO.INI"));
    ASSERT_TRUE(win::WritePrivateProfileString("Lumbra Rududa", "Count", "12", "LBCASINO.INI"));
    // Section, key and file differ in case, yet this replaces the first value where it stands; the
    // file keeps the spelling and order of the first writes.
    ASSERT_TRUE(win::WritePrivateProfileString("lumbra rududa", "path", "D:\\X\\", "lbcasino.ini"));
    EXPECT_EQ(Slurp(root / "windows/LBCASINO.INI"), "[Lumbra Rududa]\r\nPATH=D:\\X\\\r\nCount=12\r\n");
    EXPECT_EQ(Read("LUMBRA RUDUDA", "Path"), "D:\\X\\");
    EXPECT_EQ(win::GetPrivateProfileInt("Lumbra Rududa", "count", 5, "LBCASINO.INI"), 12u);
    EXPECT_FALSE(fs::exists(root / "windows/lbcasino.ini")); // the existing file was found
}

// A writer killed between writing its temporary and renaming it leaves "<file>.~<pid>";
// the next write of the file removes it, and only temporaries of processes that are gone.
TEST_F(ProfileTest, AWriteRemovesTheTemporariesOfKilledWriters)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit leaves without running the exit handlers the child copied from the test program.
    if (child == 0)
        ::_exit(0);
    // Until it is waited for, an ended child remains as a zombie whose id still exists; after this
    // its id stands for a process that is gone.
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const fs::path dead = Put("windows/LBCASINO.INI.~" + std::to_string(child));
    // The parent of the test process is still running, so its id serves as a live writer.
    const fs::path live = Put("windows/LBCASINO.INI.~" + std::to_string(::getppid()));
    const fs::path other = Put("windows/LBCASINO.INI.~old");
    const fs::path neighbour = Put("windows/OTHER.INI.~" + std::to_string(child));
    ASSERT_TRUE(win::WritePrivateProfileString("Lumbra Rududa", "PATH", "C:\\", "LBCASINO.INI"));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live)) << "a live writer's temporary";
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(neighbour)) << "another file's";
    EXPECT_EQ(Read("Lumbra Rududa", "PATH"), "C:\\");
}

TEST_F(ProfileTest, FindsAnExistingFileInAnyCase)
{
    Put("windows/Corvel.ini", "[CORVEL CASINO]\r\nSOURCE=shop\r\n");
    EXPECT_EQ(Read("Corvel Casino", "SOURCE", "UNKNOWN", "CORVEL.INI"), "shop");
    EXPECT_EQ(Read("Corvel Casino", "PATH", "UNKNOWN  ", "CORVEL.INI"), "UNKNOWN"); // default loses blanks
    // A missing file is no error: the default is used, and a null default reads as an empty
    // string.
    EXPECT_EQ(Read("Corvel Casino", "PATH", nullptr, "none.ini"), "");
}

TEST_F(ProfileTest, FileNamesWithAFolderAreMappedPaths)
{
    fs::create_directories(root / "app");
    fs::current_path(root / "app");
    ASSERT_TRUE(win::WritePrivateProfileString("S", "k", "v", ".\\Local.ini"));
    EXPECT_TRUE(fs::exists(root / "app/Local.ini"));
    EXPECT_EQ(Read("S", "k", "", "C:\\APP\\local.INI"), "v");
    // From C:\app two steps up lead above the drive's root, so the write is refused.
    EXPECT_FALSE(win::WritePrivateProfileString("S", "k", "v", "..\\..\\escape.ini"));
}

TEST_F(ProfileTest, BuffersCutValuesAndLists)
{
    // Section A comes twice, in two spellings; the list of sections must name it once.
    Put("windows/t.ini", "[A]\r\nk=abcdefgh\r\nk2=x\r\n[B]\r\n[a]\r\n");
    char buf[16];
    // A size of 5 leaves room for 4 characters and the NUL.
    EXPECT_EQ(win::GetPrivateProfileString("A", "k", "", buf, 5, "t.ini"), 4u);
    EXPECT_STREQ(buf, "abcd");

    // The count takes in each name's NUL but not the extra one that ends the list: "A", NUL, "B",
    // NUL is 4.
    EXPECT_EQ(win::GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, "t.ini"), 4u);
    EXPECT_EQ(std::memcmp(buf, "A\0B\0\0", 5), 0);
    EXPECT_EQ(win::GetPrivateProfileString("a", nullptr, "", buf, sizeof buf, "t.ini"), 5u);
    EXPECT_EQ(std::memcmp(buf, "k\0k2\0\0", 6), 0);
    // Cut short: size - 2, still ending in two NULs.
    EXPECT_EQ(win::GetPrivateProfileString("A", nullptr, "", buf, 4, "t.ini"), 2u);
    EXPECT_EQ(std::memcmp(buf, "k\0\0\0", 4), 0);
    EXPECT_EQ(win::GetPrivateProfileString("A", "k", "", buf, 0, "t.ini"), 0u);
}

TEST_F(ProfileTest, IntegersTakeTheLeadingNumber)
{
    Put("windows/n.ini", "[N]\r\na=42\r\nb= -7 \r\nc=12abc\r\nd=abc\r\ne=\r\n");
    struct Case {
        const char* key;
        win::UINT value;
    };
    // The default of 99 is for a missing key only. A key whose value has no leading number gives
    // 0, and -7 comes back as its unsigned equivalent.
    const Case cases[] = {{"a", 42},   {"b", static_cast<win::UINT>(-7)}, {"c", 12}, {"d", 0}, {"e", 0},
                          {"none", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(win::GetPrivateProfileInt("N", c.key, 99, "n.ini"), c.value) << c.key;
}

TEST_F(ProfileTest, NullValueDeletesKeyAndNullKeyDeletesSection)
{
    Put("windows/d.ini", "; keep me\r\n[A]\r\nk=1\r\nj=2\r\n[B]\r\nk=3\r\n");
    ASSERT_TRUE(win::WritePrivateProfileString("A", "k", nullptr, "d.ini"));
    // Deleting a section takes its header and its keys; the comment line and the other section
    // stay untouched.
    ASSERT_TRUE(win::WritePrivateProfileString("b", nullptr, nullptr, "d.ini"));
    EXPECT_EQ(Slurp(root / "windows/d.ini"), "; keep me\r\n[A]\r\nj=2\r\n");
    EXPECT_FALSE(win::WritePrivateProfileString(nullptr, "k", "v", "d.ini"));
}

TEST_F(ProfileTest, WinIniHoldsTheProfile)
{
    ASSERT_TRUE(win::WriteProfileString("Desktop", "Wallpaper", "felt.bmp"));
    char buf[32];
    EXPECT_EQ(win::GetProfileString("DESKTOP", "wallpaper", "", buf, sizeof buf), 8u);
    EXPECT_STREQ(buf, "felt.bmp");
    EXPECT_EQ(win::GetProfileInt("Desktop", "TileWallpaper", 3), 3u);
    // A null file name stands for win.ini, so this finds the value written through
    // WriteProfileString.
    EXPECT_EQ(win::GetPrivateProfileString("Desktop", "Wallpaper", "", buf, sizeof buf, nullptr), 8u);
    EXPECT_TRUE(fs::exists(root / "windows/win.ini"));
}

} // namespace
