/*
 * Checks how module folders become a list and how a module is started from it. FindInfKey picks
 * single values out of the text of a mod.inf; ScanModules is run over folders built under GAMES,
 * some good and some each broken in one way. The list's cursor and the start functions are then
 * tried on small cases. The failures are read from the recorded box texts, and the current folder
 * must be unchanged after a scan or a failed start.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lumbra/mainclient/ModuleInfo.h"
#include "lumbra/mainclient/ModuleList.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/tests/TempFolder.h"

namespace lumbra::mainclient {
namespace {

std::vector<std::string> boxes;

int RecordBox(win::HWND, const char* text, const char*, win::UINT)
{
    boxes.emplace_back(text);
    return kIdOk;
}

// width is the size of the target field with its terminator, so a value may have at most width - 1
// characters.
struct KeyCase {
    const char* text;
    const char* key;
    std::size_t width;
    int found;
    const char* value;
};

TEST(FindInfKey, Table)
{
    // These two stand on either side of the limit for a field of 64: 63 characters and the
    // terminator fit, 64 characters do not and count as not found.
    const std::string w63(63, 'a'), w64(64, 'a');
    const std::string l63 = "loadstring:" + w63 + "\r\n", l64 = "loadstring:" + w64 + "\r\n";
    const KeyCase cases[] = {
        {"name:Demo\r\n", "name", 64, 1, "Demo"},
        {"name:Demo\n", "name", 64, 1, "Demo"},     // LF only keeps the last character
        {"name:Demo", "name", 64, 1, "Demo"},       // last line without a line end
        {"name:  Demo\r\n", "name", 64, 1, "Demo"}, // blanks after the colon
        {"#name:Other\r\nname:Demo\r\n", "name", 64, 1, "Demo"},
        {"# x name:Other\r\n", "name", 64, 0, ""},
        {"Name:Demo\r\n", "name", 64, 0, ""},  // case counts
        {" name:Demo\r\n", "name", 64, 0, ""}, // a blank in front misses
        {"nose:x\r\nname:Demo\r\n", "name", 64, 1, "Demo"},
        {"exefile:a.exe\r\nname:first\r\nname:second\r\n", "name", 64, 1, "first"},
        {"x:name:Demo\r\n", "name", 64, 1, "Demo"}, // a later colon starts a candidate
        {"name:\r\n", "name", 64, 0, ""},
        {"name:   \r\n", "name", 64, 0, ""},
        {"no colon here\r\n\r\nname:Demo\r\n", "name", 64, 1, "Demo"},
        {"i:5\r\n", "i", 10, 0, ""},             // keys under 2 characters never match
        {"id:12345678901\r\n", "id", 10, 0, ""}, // wider than the field
        {"id:123456789\r\n", "id", 10, 1, "123456789"},
        {l63.c_str(), "loadstring", 64, 1, w63.c_str()},
        {l64.c_str(), "loadstring", 64, 0, ""},
        {"", "name", 64, 0, ""},
        {"name", "name", 64, 0, ""},
        {"name:", "name", 64, 0, ""},
    };
    for (const auto& c : cases) {
        // Larger than the widest width in the table, so every case has room for its field.
        char field[80];
        std::memset(field, 0, sizeof field);
        EXPECT_EQ(FindInfKey(c.text, std::strlen(c.text), c.key, field, c.width), c.found) << c.text;
        // After a miss only the return value is checked, not what the field holds.
        if (c.found) {
            EXPECT_STREQ(field, c.value) << c.text;
        }
    }
}

class ModuleScanTest : public testing::TempFolderTest {
protected:
    void SetUp() override
    {
        TempFolderTest::SetUp();
        boxes.clear();
        // Set before each scan, so the messages are recorded and no real box waits for an answer.
        SetBoxFunction(RecordBox);
    }
    void TearDown() override
    {
        SetBoxFunction(nullptr);
        TempFolderTest::TearDown();
    }
    // A module folder with its program and, unless given, a good mod.inf.
    void Module(const std::string& folder, const std::string& exe, std::string inf = "")
    {
        // The default entry has version 1.5, id 7 and the folder name as name and idstring, which
        // the checks on "alpha" rely on. A test passes its own text to break one entry.
        if (inf.empty())
            inf = "name:" + folder + "\r\nloadstring:Loading\r\nversion:1.5\r\nexefile:" + exe +
                  "\r\nid:7\r\nidstring:" + folder + "\r\n";
        WriteFile("GAMES/" + folder + "/mod.inf", inf);
        WriteFile("GAMES/" + folder + "/" + exe, "x");
    }
};

TEST_F(ModuleScanTest, GoodAndBadFoldersAndTheCashier)
{
    Module("alpha", "alpha.exe");
    Module("beta", "beta.exe", "name:B\nloadstring:L\nversion:2\nexefile:beta.exe\nid:3\nidstring:beta\n");
    // One byte over the limit, made of line ends only; the size alone must keep it out.
    Module("bigone", "big.exe", std::string(kModInfMax + 1, '\n'));
    // Written in another case than the next one. It must still be taken for a cashier, as it is
    // not among the two games counted below and gives no box.
    Module("cash1", "Cashier.EXE");
    Module("cash2", "cashier.exe");
    Module("noexe", "x.exe",
           "name:N\r\nloadstring:L\r\nversion:1\r\nexefile:missing.exe\r\nid:1\r\nidstring:n\r\n");
    Module(
        "nopic", "p.exe",
        "name:P\r\nloadstring:L\r\nversion:1\r\nexefile:p.exe\r\nid:1\r\nidstring:p\r\npicture:none.bmp\r\n");
    Module("args", "a.exe",
           "name:A\r\nloadstring:L\r\nversion:1\r\nexefile:a.exe -x\r\nid:1\r\nidstring:a\r\n");
    Module("badver", "v.exe",
           "name:V\r\nloadstring:L\r\nversion:abc\r\nexefile:v.exe\r\nid:1\r\nidstring:v\r\n");
    Module("a_folder_name_too_long_x", "long.exe");
    Module(".hidden", "h.exe");
    WriteFile("GAMES/empty/readme.txt", "no mod.inf");

    ModuleList list;
    ASSERT_EQ(ScanModules(list), 1);
    // Only alpha and beta pass; the cashiers are kept apart from the count.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_STREQ(list.At(0)->IdString(), "alpha");
    EXPECT_STREQ(list.At(0)->Folder(), "GAMES\\alpha\\");
    EXPECT_DOUBLE_EQ(list.At(0)->Version(), 1.5);
    EXPECT_EQ(list.At(0)->Id(), 7);
    EXPECT_STREQ(list.At(1)->ExeFile(), "beta.exe"); // LF-only file read exactly
    ASSERT_NE(list.Cashier(), nullptr);
    EXPECT_STREQ(list.Cashier()->Folder(), "GAMES\\cash2\\"); // the one listed last
    // The scan must come back to the folder it started in, since the paths in the list, such as
    // GAMES\alpha\, are relative to it.
    EXPECT_EQ(std::filesystem::current_path(), dir);

    const std::vector<std::string> expected = {
        "Can't find exe file", "Can't find the picture file specified in mod.inf",
        "Invalid exe file specified in mod.inf", "Couldn't read in version from mod.inf"};
    // Found in any order here; the size check after the loop then rules out further boxes.
    for (const auto& text : expected)
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), text), boxes.end()) << text;
    EXPECT_EQ(boxes.size(), expected.size()); // the big file, the long name: log lines only
}

TEST_F(ModuleScanTest, NoCashierAndNoGames)
{
    ModuleList list;
    // GAMES does not exist until Module makes it below, so this scan fails at its first step.
    EXPECT_EQ(ScanModules(list), 0);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Can't set subdirectory GAMES");
    Module("alpha", "alpha.exe");
    boxes.clear();
    // 0 here means that no cashier was found, not that the list is empty: alpha is still in it.
    EXPECT_EQ(ScanModules(list), 0);
    EXPECT_EQ(list.Count(), 1); // kept without a cashier
    EXPECT_EQ(boxes, std::vector<std::string>{
                         "Can't find any cashier module: You are not able to transfer money without it"});
}

TEST_F(ModuleScanTest, ListCursorAndLookups)
{
    Module("alpha", "alpha.exe");
    Module("beta", "beta.exe");
    Module("gamma", "gamma.exe");
    ModuleList list;
    // The result is not checked, because without a cashier it is 0 even though all three modules
    // are listed.
    ScanModules(list);
    EXPECT_EQ(list.FindModuleByIdString("beta"), 1);
    // The search by idstring is case-sensitive.
    EXPECT_EQ(list.FindModuleByIdString("Beta"), -1);
    list.Rewind();
    list.Next();
    EXPECT_EQ(list.CurrentIdStringIs("beta"), 1);
    // Removing the current module leaves the cursor at the same index, which now holds the one
    // after it: gamma takes the place of beta.
    list.RemoveCurrent();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_STREQ(list.CurrentIdString(), "gamma");
    list.Next();
    // Past the last module there is no current one, and the id asked through the list is 0 instead
    // of a read through null.
    EXPECT_EQ(list.Current(), nullptr);
    EXPECT_EQ(list.CurrentId(), 0);
}

TEST_F(ModuleScanTest, StartFailuresKeepTheFolder)
{
    ModuleList list;
    EXPECT_EQ(StartModule(list, 0, 10), 0);
    EXPECT_EQ(StartCashier(list), 0);
    // Filled by hand and never scanned, so that RunInFolder can be led to a folder that does not
    // exist.
    ModuleInfo gone;
    gone.SetFolder("gone");
    std::strcpy(gone.exefile, "gone.exe");
    EXPECT_EQ(RunInFolder(gone, 10), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Internal error: Can't find module to run",
                                               "Internal error: Can't find module to run",
                                               "Can't set the subdir: GAMES\\gone\\"}));
    // Writing this file makes the folder, so the second run gets one step further and fails on the
    // missing program.
    WriteFile("GAMES/gone/other.txt", "");
    boxes.clear();
    EXPECT_EQ(RunInFolder(gone, 10), 0);
    EXPECT_EQ(boxes, std::vector<std::string>{"The .EXE file was not found"});
    // Here the folder had been entered before the failure, so it must have been left again.
    EXPECT_EQ(std::filesystem::current_path(), dir);
}

TEST(ModuleInfo, FolderField)
{
    ModuleInfo m;
    EXPECT_EQ(m.SetFolder(std::string(kFolderNameMax, 'x').c_str()), 1);
    // The longest name, with "GAMES\" before it and a backslash after it, fills the field up to
    // its terminator.
    EXPECT_EQ(std::strlen(m.Folder()), kFolderWidth - 1);
    EXPECT_EQ(m.SetFolder(std::string(kFolderNameMax + 1, 'y').c_str()), 0);
    // Index 6 is the first letter after "GAMES\", so index 7 lies inside the name. It is still an
    // x: a refused name leaves the old folder in place.
    EXPECT_EQ(m.Folder()[7], 'x');
}

} // namespace
} // namespace lumbra::mainclient
