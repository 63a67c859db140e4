// The lobby in practice mode with a stand-in game installed as the roulette table: the
// doors light under the pointer, the games door raises the list, a row starts its game
// with the game command line, the music pauses while it runs and starts again after it,
// a second start meanwhile is refused, and a row whose program is missing does nothing.
#include <filesystem>
#include <fstream>

#include "corvel/casino/casino_layout.h"
#include "platform/kernel/process.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/casino_lobby.h"

using namespace win;
namespace L = corvel::layout;

namespace {

constexpr const char* kEntrance = "Corvel Rududa: Practice mode";
using e2e::kLogin;
constexpr const char* kLobby = "Corvel Rududa";

class CasinoLobby : public e2e::CasinoLobbyFixture {
protected:
    bool ReachLobby(const std::string& name)
    {
        return Shown(kEntrance, 5000) && Press(kEntrance, VK_RETURN) && Shown(kLogin) &&
               ClickControl(kLogin, 1075) && Shown("Practice mode Registration") &&
               TypeInto("Practice mode Registration", name) &&
               Press("Practice mode Registration", VK_RETURN) &&
               UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000);
    }
};

TEST_F(CasinoLobby, ARowStartsItsGameAndTheMusicWaitsForIt)
{
    StartCasino();
    ASSERT_TRUE(ReachLobby("bob")) << Scene();
    // A door lights under the pointer and darkens when it leaves.
    win::Surface dark, lit, again;
    ASSERT_TRUE(UntilDone([&] { return Capture(dark) && Pixel(dark, 320, 300) != 0; }, 5000));
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 97, 452));
    ASSERT_TRUE(Capture(lit));
    EXPECT_NE(Pixel(dark, 60, 440), Pixel(lit, 60, 440));
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 320, 300));
    ASSERT_TRUE(Capture(again));
    EXPECT_EQ(Pixel(dark, 60, 440), Pixel(again, 60, 440));
    // Practice mode: the plate's frame 0 and the sign's frame 1.
    const int plateX = (L::kInterior.width - L::kModePlate.width) / 2, plateY = 16 - L::kModePlate.height / 2;
    EXPECT_EQ(ShownFrame(dark, L::kModePlateBitmap, 2, true, plateX, plateY), 0);
    EXPECT_EQ(ShownFrame(dark, L::kModeSignBitmap, 2, false, L::kModeSign.x, L::kModeSign.y), 1);

    // The games door raises fifteen rows from y 419 up (18 pixels each).
    ASSERT_TRUE(GamesDoor());
    win::Surface list;
    ASSERT_TRUE(Capture(list));
    EXPECT_NE(Pixel(list, 100, RowY(0, 15)), Pixel(dark, 100, RowY(0, 15)));
    EXPECT_EQ(Pixel(list, 100, RowY(-1, 15)), Pixel(dark, 100, RowY(-1, 15)));

    // Row 2 (Slots, whose program is missing) never lights and starts nothing.
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 100, RowY(2, 15)));
    win::Surface over;
    ASSERT_TRUE(Capture(over));
    EXPECT_EQ(Pixel(over, 60, RowY(2, 15)), Pixel(list, 60, RowY(2, 15)));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 100, RowY(2, 15)));
    Advance(500);
    EXPECT_FALSE(std::filesystem::exists(stubLog));

    // Row 0, the roulette table.
    ASSERT_TRUE(ClickAt(100, RowY(0, 15)));
    ASSERT_TRUE(StubStarted()) << Scene();
    const std::string log = StubLog();
    EXPECT_NE(log.find("line=vetrel.exe /NAME:bob /PORT:12345 /STLNE /IPADR:10.10.10."), std::string::npos)
        << log;
    EXPECT_NE(log.find(" /PASS: /PATH:C:\\CORVEL\\VIRU.LMG\n"), std::string::npos) << log;
    EXPECT_NE(log.find("folder=C:\\corvel\n"), std::string::npos) << log;
    EXPECT_NE(log.find("show=1\n"), std::string::npos) << log;
    // Its arguments, which every local user can read, hold the program alone.
    EXPECT_EQ(StubArgs(), std::vector<std::string>{corvel + "/vetrel"}) << log;
    EXPECT_TRUE(UntilDone([&] { return Logged("music", "music closed|wav\\interior.mid"); }, 5000));

    // A second start while it runs names the running game.
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 100, RowY(0, 15)));
    EXPECT_TRUE(UntilDone([&] { return Logged("msgbox", "Game Roulette is not finished yet"); }, 5000));
    // The cashier door's Ecash window leaves the lobby as it found it: still not free.
    ASSERT_TRUE(ClickAt(175 + 70, 452));
    ASSERT_TRUE(Shown("Corvel Ecash")) << Scene();
    ASSERT_TRUE(Press("Corvel Ecash", VK_ESCAPE));
    ASSERT_TRUE(UntilDone([&] { return !Window("Corvel Ecash").visible; }, 5000)) << Scene();
    ASSERT_TRUE(ClickAt(100, RowY(0, 15)));
    EXPECT_TRUE(
        UntilDone([&] { return Count(LogOf("msgbox"), "\tGame Roulette is not finished yet\t") == 2; }, 5000))
        << LogOf("msgbox");
    EXPECT_EQ(Count(StubLog(), "line="), 1u);

    // The game ends: the music from its first bar, and the next start works.
    const size_t opened = LogOf("music").find("music opened|wav\\interior.mid");
    std::ofstream(stubExit) << "end";
    EXPECT_TRUE(UntilDone(
        [&] {
            const std::string m = LogOf("music");
            return m.find("music opened|wav\\interior.mid", opened + 1) != std::string::npos &&
                   m.find("played|wav\\interior.mid|from 0", m.find("music closed")) != std::string::npos;
        },
        8000))
        << LogOf("music");
}

TEST_F(CasinoLobby, QuittingWhileTheGameRunsEndsCleanly)
{
    StartCasino();
    ASSERT_TRUE(ReachLobby("kim")) << Scene();
    ASSERT_TRUE(GamesDoor());
    ASSERT_TRUE(ClickAt(100, RowY(0, 15)));
    ASSERT_TRUE(StubStarted()) << Scene();
    // The watcher still waits for the game when the lobby ends.
    ASSERT_TRUE(Press(kLobby, VK_ESCAPE));
    int status = -1;
    ASSERT_TRUE(UntilDone(
        [&] {
            DWORD code = 0;
            return win::GetExitCodeProcess(main.process, &code) && code != win::STILL_ACTIVE &&
                   (status = static_cast<int>(code), true);
        },
        8000));
    EXPECT_EQ(status, 0);
}

TEST_F(CasinoLobby, ExitDoorLeadsToTheFarewellWhoseExitEnds)
{
    StartCasino();
    ASSERT_TRUE(ReachLobby("eve")) << Scene();
    ASSERT_TRUE(ClickAt(469 + 70, 452));
    ASSERT_TRUE(Shown("Corvel Rududa - game finished", 8000)) << Scene();
    EXPECT_TRUE(UntilDone([&] { return Logged("sound", "voices\\f87.wav"); }, 3000));
    // "E&xit" on its menu bar ends the program.
    const HWND farewell = Auto().Resolve("Corvel Rududa - game finished");
    ASSERT_TRUE(WhileRunning([&](desk::Automation& a) {
        const bool down = a.Key(farewell, desk::KeyAction::Down, VK_MENU);
        const bool x = a.Key(farewell, desk::KeyAction::Press, 'X');
        a.Key(farewell, desk::KeyAction::Up, VK_MENU); // the window may be gone by now
        return down && (x || a.Resolve("Corvel Rududa - game finished") == nullptr);
    }));
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 8000)) << Scene();
}

TEST_F(CasinoLobby, ADragMovesTheWindowTheHelpDoorHelpsAndTheCloseButtonEndsWithoutFarewell)
{
    StartCasino();
    ASSERT_TRUE(ReachLobby("ian")) << Scene();
    // The interior's size is set after its music starts.
    ASSERT_TRUE(UntilDone(
        [&] {
            const RECT r = Window(kLobby).rect;
            return r.right - r.left == L::kInterior.width;
        },
        3000));
    const RECT before = Window(kLobby).rect;
    ASSERT_TRUE(Mouse(desk::MouseAction::Down, 320, 300));
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 350, 320));
    ASSERT_TRUE(UntilDone([&] { return Window(kLobby).rect.left == before.left + 30; }, 3000));
    // The window moved under the pointer: the same screen point is where the drag began.
    ASSERT_TRUE(Mouse(desk::MouseAction::Up, 320, 300));
    const RECT after = Window(kLobby).rect;
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 20);
    EXPECT_EQ(after.right - after.left, L::kInterior.width);

    ASSERT_TRUE(ClickAt(322 + 70, 452));
    EXPECT_TRUE(UntilDone([&] { return Logged("help", "casino.hlp"); }, 3000)) << LogOf("help");

    ASSERT_TRUE(ClickAt(L::kCloseButton.x + 20, L::kCloseButton.y + 12));
    // No farewell window stays behind.
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 8000)) << Scene();
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(UntilDone(
        [&] { return win::GetExitCodeProcess(main.process, &code) && code != STILL_ACTIVE; }, 8000));
    EXPECT_EQ(code, 0u);
}

} // namespace
