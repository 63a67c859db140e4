/*
 * Checks how program paths with drives, backslashes and any letter case reach files on a
 * case-sensitive host, and how host folders are shown back in the program's form. The fixture lays
 * out a small tree with two drives, and each test works from a folder three levels down. The first
 * tests call the mapping directly; later ones go through the folder, file and search calls built
 * around it. Several tests change the tree or the current folder as they go, so the order of their
 * steps matters.
 */
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/kernel/tests/path_fixture.h"
#include "platform/kernel/thread.h"

namespace {

using win::MapFor;

// Adds a second drive and a tree whose names mix upper and lower case, including two that differ
// only in case.
class PathTest : public TempDriveTest {
protected:
    void SetUp() override
    {
        // Must come first: Put and the drive D: setting need the root it makes.
        TempDriveTest::SetUp();
        Put("lumbra/LBCasino.hlp", "help");
        Put("lumbra/games/bj/BJack.cfg", "cfg");
        Put("lumbra/games/bj/blackjack", "prog");
        Put("lumbra/games/bj/Dup.txt");
        Put("lumbra/games/bj/DUP.txt");
        Put("d/x.txt");
        // D: lies inside the folder of C:, so "D:\..\lumbra" names a folder that exists and must
        // still be refused.
        SetEnv("WIN_DRIVE_D", (root / "d").string());
        // Three levels below the root: three steps up reach the root itself and a fourth leaves
        // the drive.
        fs::current_path(root / "lumbra/games/bj");
    }
};

TEST_F(PathTest, MapsProgramPathsToHostFiles)
{
    struct Case {
        const char* path;
        MapFor purpose;
        const char* expected; // below the root; nullptr: refused
    };
    const Case cases[] = {
        {"BJack.cfg", MapFor::Read, "lumbra/games/bj/BJack.cfg"},
        {"bjack.CFG", MapFor::Read, "lumbra/games/bj/BJack.cfg"},
        {"..\\..\\LBCASINO.HLP", MapFor::Read, "lumbra/LBCasino.hlp"},
        {"..\\..\\GAMES\\BJ\\bjack.cfg", MapFor::Read, "lumbra/games/bj/BJack.cfg"},
        {"C:\\LUMBRA\\GAMES", MapFor::Read, "lumbra/games"},
        {"c:/lumbra//./games/", MapFor::Read, "lumbra/games"},
        {"\\lumbra\\lbcasino.hlp", MapFor::Read, "lumbra/LBCasino.hlp"},
        {"D:\\X.TXT", MapFor::Read, "d/x.txt"},
        {"missing\\..\\BJack.cfg", MapFor::Read, "lumbra/games/bj/BJack.cfg"},
        {"..\\..\\..", MapFor::Read, ""},
        // Names that differ only in case: the smallest wins, whatever the listing order.
        {"dup.txt", MapFor::Read, "lumbra/games/bj/DUP.txt"},
        // "x.exe" is the executable "x", but a new "x.exe" is written as named.
        {"BlackJack.EXE", MapFor::Read, "lumbra/games/bj/blackjack"},
        {"blackjack.exe", MapFor::Write, "lumbra/games/bj/blackjack.exe"},
        {"bjack.cfg", MapFor::Write, "lumbra/games/bj/BJack.cfg"},
        {"NewFile.TXT", MapFor::Write, "lumbra/games/bj/NewFile.TXT"},
        {"..\\..\\GAMES\\New\\a.B", MapFor::Write, "lumbra/games/New/a.B"},
        {"nothere.txt", MapFor::Read, "lumbra/games/bj/nothere.txt"},
        // Escapes and what has no place here.
        {"..\\..\\..\\..", MapFor::Read, nullptr},
        {"..\\..\\..\\..\\etc\\passwd", MapFor::Read, nullptr},
        {"C:\\..\\x", MapFor::Write, nullptr},
        {"D:\\..\\lumbra", MapFor::Read, nullptr},
        {"E:\\x", MapFor::Read, nullptr},
        {"\\\\server\\share\\x", MapFor::Read, nullptr},
        {"", MapFor::Read, nullptr},
    };
    for (const Case& c : cases) {
        auto got = win::MapPath(c.path, c.purpose);
        if (!c.expected) {
            // value_or lets the message print in either case, though a refused path holds no
            // value.
            EXPECT_FALSE(got) << c.path << " -> " << got.value_or("");
            continue;
        }
        ASSERT_TRUE(got) << c.path;
        // An empty expectation means the root. Joining root with an empty path would add a
        // trailing slash and fail the comparison.
        fs::path want = *c.expected ? root / c.expected : root;
        EXPECT_EQ(*got, want.string()) << c.path;
    }
}

TEST_F(PathTest, DriveCIsTheHostRootUnlessSet)
{
    UnsetEnv("WIN_DRIVE_C");
    EXPECT_EQ(win::MapPath("C:\\"), "/");
    EXPECT_EQ(win::MapPath("c:\\LUMBRA", MapFor::Write), "/LUMBRA");
    // A host path without a drive letter comes back unchanged when C: is the host root.
    EXPECT_EQ(win::MapPath((root / "lumbra").string()), (root / "lumbra").string());
    EXPECT_FALSE(win::MapPath("C:\\.."));
}

TEST_F(PathTest, FoldersComeBackInTheProgramsFormAndMapBack)
{
    char buf[win::MAX_PATH];
    win::DWORD n = win::GetCurrentDirectory(sizeof buf, buf);
    EXPECT_STREQ(buf, "C:\\lumbra\\games\\bj");
    EXPECT_EQ(n, std::strlen(buf));
    // A buffer that is too small makes the call return the size it needs with the NUL: 18
    // characters plus 1, so 19.
    EXPECT_EQ(win::GetCurrentDirectory(5, buf), std::strlen("C:\\lumbra\\games\\bj") + 1);

    ASSERT_TRUE(win::SetCurrentDirectory("..\\..\\"));
    win::GetCurrentDirectory(sizeof buf, buf);
    EXPECT_STREQ(buf, "C:\\lumbra");
    EXPECT_TRUE(win::SetCurrentDirectory("GAMES\\BJ"));
    // The folder was named in capitals, but the host folder is entered under its own spelling.
    EXPECT_EQ(fs::current_path(), root / "lumbra/games/bj");
    EXPECT_FALSE(win::SetCurrentDirectory("nowhere"));
    EXPECT_EQ(win::GetLastError(), win::ERROR_PATH_NOT_FOUND);

    char* part = nullptr;
    // The file need not exist. The result also shows that the failed change to "nowhere" left the
    // current folder alone.
    win::GetFullPathName("..\\x.txt", sizeof buf, buf, &part);
    EXPECT_STREQ(buf, "C:\\lumbra\\games\\x.txt");
    // The pointer refers to the last component inside buf.
    EXPECT_STREQ(part, "x.txt");

    // The path comes back as given, but only for a file that exists; "none.txt" gives 0.
    EXPECT_GT(win::GetShortPathName("..\\..\\LBCasino.hlp", buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "..\\..\\LBCasino.hlp");
    EXPECT_EQ(win::GetShortPathName("none.txt", buf, sizeof buf), 0u);

    win::UINT w = win::GetWindowsDirectory(buf, sizeof buf);
    EXPECT_STREQ(buf, "C:\\windows");
    EXPECT_EQ(w, std::strlen(buf));
    EXPECT_TRUE(fs::is_directory(root / "windows")); // made on demand
}

TEST_F(PathTest, ModuleFileNameNamesThisProgramAsAnExe)
{
    // The test program lies outside the temporary root, so C: has to be the host root for its path
    // to have a program form.
    UnsetEnv("WIN_DRIVE_C");
    char buf[4096];
    win::DWORD n = win::GetModuleFileName(nullptr, buf, sizeof buf);
    ASSERT_GT(n, 4u);
    EXPECT_STREQ(buf + n - 4, ".exe");
    // The host file has no such ending; a read mapping drops ".exe" and finds the program again.
    EXPECT_EQ(win::MapPath(buf), fs::canonical("/proc/self/exe").string());
    char small[8];
    // A cut name returns the buffer size, 8, and is still terminated: seven characters and the
    // NUL.
    EXPECT_EQ(win::GetModuleFileName(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(win::GetLastError(), win::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

TEST_F(PathTest, RunTimeFileCallsGoThroughTheMapping)
{
    std::FILE* f = win::fopen("..\\..\\LBCASINO.HLP", "rb");
    ASSERT_NE(f, nullptr);
    char text[8] = {};
    // The read stops at the file's four bytes, and the zeroed array supplies the terminator.
    EXPECT_EQ(std::fread(text, 1, sizeof text - 1, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(text, "help");

    // Cleared first, so the EACCES below can only come from this refused path.
    errno = 0;
    EXPECT_EQ(win::fopen("..\\..\\..\\..\\x", "wb"), nullptr);
    EXPECT_EQ(errno, EACCES);

    EXPECT_EQ(win::_access("BJACK.CFG", 0), 0);
    EXPECT_EQ(win::_access("blackjack.exe", 4), 0);
    EXPECT_EQ(win::_access("none", 0), -1);

    ASSERT_EQ(win::_mkdir("Saves"), 0);
    EXPECT_TRUE(fs::is_directory("Saves"));
    // On the host "SAVES" would be a new folder; the mapping finds "Saves" and reports it as
    // existing.
    EXPECT_EQ(win::_mkdir("SAVES"), -1);
    EXPECT_EQ(errno, EEXIST);
    // The target's folder resolves to the existing "Saves", while the new file name keeps the case
    // it was given.
    EXPECT_EQ(win::rename("bjack.cfg", "saves\\Moved.cfg"), 0);
    EXPECT_TRUE(fs::exists("Saves/Moved.cfg"));
    EXPECT_EQ(win::remove("SAVES\\moved.CFG"), 0);
    // Works only because the moved file was removed just before; rmdir takes empty folders.
    EXPECT_EQ(win::_rmdir("saves"), 0);

    // The word struct is needed because a function of the same name hides the type.
    struct win::_stat st;
    ASSERT_EQ(win::_stat("..\\..\\lbcasino.hlp", &st), 0);
    EXPECT_EQ(st.st_size, 4);
    EXPECT_TRUE(st.st_mode & win::_S_IFREG);
    EXPECT_EQ(win::GetFileAttributes("..") & win::FILE_ATTRIBUTE_DIRECTORY, win::FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(win::GetFileAttributes("none"), win::INVALID_FILE_ATTRIBUTES);

    // "dup.txt" matches two files and picks DUP.txt, which sorts first, so the checks below look
    // at that one.
    ASSERT_EQ(win::_chmod("dup.txt", win::_S_IREAD), 0);
    EXPECT_EQ(fs::status("DUP.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    ASSERT_TRUE(win::SetFileAttributes("dup.txt", win::FILE_ATTRIBUTE_NORMAL));
    EXPECT_NE(fs::status("DUP.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    // The flag decides the owner's execute bit: false gives 0600 and true 0700, with nothing for
    // group and others.
    ASSERT_EQ(win::ChmodOwnerOnly("dup.txt", false), 0);
    EXPECT_EQ(fs::status("DUP.txt").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_EQ(win::ChmodOwnerOnly("DUP.TXT", true), 0);
    EXPECT_EQ(fs::status("DUP.txt").permissions(), fs::perms::owner_all);
    EXPECT_TRUE(win::DeleteFile("DUP.TXT"));
    EXPECT_FALSE(fs::exists("DUP.txt"));
    EXPECT_EQ(win::ChmodOwnerOnly("no such file.txt", false), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(PathTest, FindFirstListsMatchesSortedWithDotsFirst)
{
    // Walks a whole search and returns the names in the order they came. A search that finds
    // nothing returns before the loop, with no handle to close.
    auto list = [](const char* pattern) {
        std::vector<std::string> names;
        win::_finddata_t d;
        intptr_t h = win::_findfirst(pattern, &d);
        if (h == -1)
            return names;
        do
            names.push_back(d.name);
        while (win::_findnext(h, &d) == 0);
        // The end of the list is reported as ENOENT, which tells it from a real failure.
        EXPECT_EQ(errno, ENOENT);
        EXPECT_EQ(win::_findclose(h), 0);
        return names;
    };
    // "*.*" also matches "bj", which has no dot, as DOS patterns do.
    EXPECT_EQ(list("..\\*.*"), (std::vector<std::string>{".", "..", "bj"}));
    // The order is by byte value, so the capital U comes before the small u.
    EXPECT_EQ(list("*.TXT"), (std::vector<std::string>{"DUP.txt", "Dup.txt"}));
    EXPECT_EQ(list("C:\\LUMBRA\\lbcasino.?lp"), (std::vector<std::string>{"LBCasino.hlp"}));
    EXPECT_TRUE(list("*.none").empty());
    EXPECT_EQ(errno, ENOENT);
    EXPECT_TRUE(list("nofolder\\*.*").empty());

    win::_finddata_t d;
    intptr_t h = win::_findfirst("..\\*.*", &d);
    ASSERT_NE(h, -1);
    // The first find gave "." and the first step gives "..", so the second step reaches "bj".
    ASSERT_EQ(win::_findnext(h, &d), 0);
    ASSERT_EQ(win::_findnext(h, &d), 0);
    EXPECT_STREQ(d.name, "bj");
    EXPECT_TRUE(d.attrib & win::_A_SUBDIR);
    win::_findclose(h);
    EXPECT_EQ(win::_findnext(h, &d), -1); // closed
}

} // namespace
