// The casino in practice mode ("STLNE") as a player sees it: the entrance finds its
// practice host, the door opens itself after 12 s, an unknown name leads to the practice
// registration, the new record holds the practice id and $500.00, and the lobby opens
// with its sound and music; Enter and Escape do what the windows say.
#include <signal.h>

#include <filesystem>
#include <fstream>

#include "platform/win/user_constants.h"
#include "tests/e2e/casino_fixture.h"

using namespace win;

namespace {

constexpr const char* kEntrance = "Corvel Rududa: Practice mode";
constexpr const char* kLogin = "Corvel Rududa Login";

class CasinoPractice : public e2e::CasinoFixture {};

TEST_F(CasinoPractice, RegistersANewPlayerAndOpensTheLobby)
{
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    EXPECT_TRUE(UntilDone([&] { return Logged("sound", "voices\\f84.wav"); }, 2000));
    EXPECT_TRUE(Logged("music", "wav\\entrance.mid"));
    // The door opens by itself: nothing before 11 s, the login dialog after the zoom.
    Advance(11000);
    EXPECT_FALSE(Window(kLogin).visible);
    ASSERT_TRUE(Shown(kLogin, 6000));
    EXPECT_FALSE(Window(kLogin, true).controls.empty());

    ASSERT_TRUE(TypeInto(kLogin, "bob"));
    ASSERT_TRUE(Press(kLogin, VK_RETURN));
    ASSERT_TRUE(Shown("Unknown User "));
    ASSERT_TRUE(ClickControl("Unknown User ", 1005));
    ASSERT_TRUE(Shown("Practice mode Registration"));
    ASSERT_TRUE(TypeInto("Practice mode Registration", "bob"));
    ASSERT_TRUE(Press("Practice mode Registration", VK_RETURN));

    // The lobby: its own window with the gaming processor's wait window.
    ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000));
    EXPECT_TRUE(Logged("sound", "voices\\f57.wav"));
    desk::WindowInfo lobby = Window("Corvel Rududa", true);
    EXPECT_TRUE(lobby.visible);
    ASSERT_EQ(lobby.controls.size(), 1u);
    EXPECT_EQ(lobby.controls[0].id, 1999);
    EXPECT_EQ(lobby.rect.right - lobby.rect.left, 640);

    auto records = Records("VIRU.LMG");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].key, "bob");
    EXPECT_EQ(records[2].userId, "12345678");
    EXPECT_EQ(records[2].field1, "50000");
    // Practice mode fetches no terms and gets no mail.
    EXPECT_FALSE(std::filesystem::exists(corvel + "/terms.txt"));
    Advance(500);
    EXPECT_FALSE(Window("New mail").visible);
    EXPECT_EQ(LogOf("msgbox"), "");

    // Enter does nothing in the lobby; Escape closes it (f94) and the program ends.
    ASSERT_TRUE(Press("Corvel Rududa", VK_RETURN));
    EXPECT_TRUE(Window("Corvel Rududa").visible);
    ASSERT_TRUE(Press("Corvel Rududa", VK_ESCAPE));
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 5000));
}

TEST_F(CasinoPractice, AKnownPlayerSignsInWithoutAPassword)
{
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    // Enter is the door.
    ASSERT_TRUE(Press(kEntrance, VK_RETURN));
    ASSERT_TRUE(Shown(kLogin, 5000));
    ASSERT_TRUE(ClickControl(kLogin, 1075)); // new user
    ASSERT_TRUE(Shown("Practice mode Registration"));
    ASSERT_TRUE(TypeInto("Practice mode Registration", "eve"));
    ASSERT_TRUE(Press("Practice mode Registration", VK_RETURN));
    ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000));
    ASSERT_TRUE(Press("Corvel Rududa", VK_ESCAPE));
    ASSERT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 5000));
    // The program goes on for a while after its last window: until it has ended, its
    // single-copy semaphore would turn the second start away.
    ASSERT_TRUE(UntilDone([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000));

    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    ASSERT_TRUE(Press(kEntrance, VK_RETURN));
    ASSERT_TRUE(Shown(kLogin, 5000));
    desk::WindowInfo login = Window(kLogin, true);
    for (const auto& c : login.controls) {
        if (c.id == 1002) {
            EXPECT_FALSE(c.enabled); // no password in practice mode
        }
    }
    ASSERT_TRUE(TypeInto(kLogin, "eve"));
    ASSERT_TRUE(Press(kLogin, VK_RETURN));
    ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000));
    EXPECT_EQ(Records("VIRU.LMG").size(), 3u);
}

TEST_F(CasinoPractice, EscapeAtTheEntranceEndsWithoutTheLobby)
{
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    ASSERT_TRUE(Press(kEntrance, VK_ESCAPE));
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 5000));
    EXPECT_FALSE(Logged("music", "wav\\interior.mid"));
}

TEST_F(CasinoPractice, AnEmptyPathShowsTheReinstallBox)
{
    WriteIni({}, "");
    StartCasino();
    EXPECT_TRUE(UntilDone([&] { return Logged("msgbox", "Please re-install Corvel Rududa"); }, 5000));
    EXPECT_TRUE(Logged("msgbox", "Internal Error 0006-M0727"));
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 5000));
}

TEST_F(CasinoPractice, ASecondCopyIsRefused)
{
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    const desk::PrivateDesktop::Program first = main;
    StartCasino();
    EXPECT_TRUE(UntilDone([&] { return Logged("msgbox", "Corvel Rududa is already running."); }, 5000));
    EXPECT_TRUE(Logged("msgbox", "Internal Error 0007-M0096"));
    main = first;
    EXPECT_TRUE(Window(kEntrance).visible);
}

} // namespace

namespace {

class CasinoBackup : public e2e::CasinoFixture {
protected:
    // The key button at the entrance's bottom left.
    bool ClickKey()
    {
        const win::HWND w = Auto().Resolve(kEntrance);
        return w && WhileRunning([&](win::desk::Automation& a) { return a.Click(w, 8 + 26, 418 + 26); });
    }
    std::string Bytes(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

TEST_F(CasinoBackup, SavesThePracticeFileToEitherFloppy)
{
    AddLocalUser("kim", "12345678", "VIRU.LMG");
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    for (int drive : {1042, 1041}) {
        ASSERT_TRUE(ClickKey());
        ASSERT_TRUE(Shown("User Information")) << Scene();
        ASSERT_TRUE(ClickControl("User Information", drive));
        ASSERT_TRUE(ClickControl("User Information", 1149));
        ASSERT_TRUE(UntilDone([&] { return !Window("User Information").visible; }, 5000)) << Scene();
    }
    const std::string local = Bytes(corvel + "/VIRU.LMG");
    EXPECT_EQ(local.size(), 3u * 245);
    EXPECT_EQ(Bytes(floppyB + "/viru.lmg"), local);
    EXPECT_EQ(Bytes(floppyA + "/viru.lmg"), local);
    EXPECT_EQ(std::filesystem::status(floppyA + "/viru.lmg").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_TRUE(Logged("msgbox", "User information successfully saved to your floppy disk"));
    EXPECT_TRUE(Logged("msgbox", "Please insert your disk into drive B"));
}

TEST_F(CasinoBackup, AFailedSaveLeavesEverythingAsItWas)
{
    std::filesystem::remove_all(floppyB); // no disk in B:
    AddLocalUser("kim", "12345678", "VIRU.LMG");
    const std::string before = Bytes(corvel + "/VIRU.LMG");
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    ASSERT_TRUE(ClickKey());
    ASSERT_TRUE(Shown("User Information"));
    ASSERT_TRUE(ClickControl("User Information", 1042));
    ASSERT_TRUE(ClickControl("User Information", 1149));
    Advance(500);
    EXPECT_TRUE(Window("User Information").visible);
    EXPECT_FALSE(Logged("msgbox", "successfully saved"));
    EXPECT_EQ(Bytes(corvel + "/VIRU.LMG"), before);
    // Recovery from a floppy without the file keeps the local file too.
    ASSERT_TRUE(ClickControl("User Information", 1041));
    ASSERT_TRUE(ClickControl("User Information", 1150));
    Advance(500);
    EXPECT_FALSE(Logged("msgbox", "successfully restored"));
    EXPECT_EQ(Bytes(corvel + "/VIRU.LMG"), before);
}

TEST_F(CasinoBackup, AKilledCopyLeavesNoMarkBehind)
{
    StartCasino();
    ASSERT_TRUE(Shown(kEntrance, 5000));
    ASSERT_EQ(::kill(static_cast<pid_t>(main.pid), SIGKILL), 0);
    ASSERT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 5000));
    StartCasino();
    EXPECT_TRUE(Shown(kEntrance, 5000));
    EXPECT_FALSE(Logged("msgbox", "already running"));
}

} // namespace
