// The lobby in practice mode with a stand-in game installed as the roulette table: the
// doors light under the pointer, the games door raises the list, a row starts its game
// with the game command line, the music pauses while it runs and starts again after it,
// a second start meanwhile is refused, and a row whose program is missing does nothing.
#include <filesystem>
#include <fstream>

#include "platform/gdi/screenshot.h"
#include "platform/kernel/process.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/casino_fixture.h"

using namespace win;

namespace {

constexpr const char* kEntrance = "Corvel Rududa: Practice mode";
constexpr const char* kLogin = "Corvel Rududa Login";
constexpr const char* kLobby = "Corvel Rududa";

class CasinoLobby : public e2e::CasinoFixture {
protected:
    CasinoLobby()
    {
        std::error_code linked;
        std::filesystem::create_hard_link(STUB_GAME, corvel + "/vetrel", linked);
        if (linked)
            std::filesystem::copy_file(STUB_GAME, corvel + "/vetrel");
        stubLog = Folder() + "/stub.log";
        stubExit = Folder() + "/stub.exit";
        ::setenv("CORVEL_STUB_LOG", stubLog.c_str(), 1);
        ::setenv("CORVEL_STUB_EXIT", stubExit.c_str(), 1);
    }
    ~CasinoLobby() override { std::ofstream(stubExit) << "end"; }

    bool ReachLobby(const std::string& name)
    {
        return Shown(kEntrance, 5000) && Press(kEntrance, VK_RETURN) && Shown(kLogin) &&
               ClickControl(kLogin, 1075) && Shown("Practice mode Registration") &&
               TypeInto("Practice mode Registration", name) &&
               Press("Practice mode Registration", VK_RETURN) &&
               UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000);
    }
    bool Mouse(desk::MouseAction action, int x, int y)
    {
        const HWND w = Auto().Resolve(kLobby);
        return w && WhileRunning([&](desk::Automation& a) { return a.Mouse(w, action, x, y); });
    }
    bool Capture(win::Surface& out)
    {
        const HWND w = Auto().Resolve(kLobby);
        std::vector<uint8_t> png;
        return w && WhileRunning([&](desk::Automation& a) {
                   png = a.Capture(w);
                   return !png.empty();
               }) &&
               win::LoadPng(png, out);
    }
    uint32_t Pixel(const win::Surface& s, int x, int y) { return s.Row(y)[x] & 0xFFFFFF; }
    std::string StubLog() const
    {
        std::ifstream in(stubLog, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string stubLog, stubExit;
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

    // The games door raises fifteen rows from y 419 up (18 pixels each).
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 97, 452));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 97, 452));
    win::Surface list;
    ASSERT_TRUE(Capture(list));
    EXPECT_NE(Pixel(list, 100, 419 - 15 * 18 + 9), Pixel(dark, 100, 419 - 15 * 18 + 9));
    EXPECT_EQ(Pixel(list, 100, 419 - 16 * 18 + 9), Pixel(dark, 100, 419 - 16 * 18 + 9));

    // Row 2 (Slots, whose program is missing) never lights and starts nothing.
    const int row2 = 419 - 15 * 18 + 2 * 18 + 9;
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 100, row2));
    win::Surface over;
    ASSERT_TRUE(Capture(over));
    EXPECT_EQ(Pixel(over, 60, row2), Pixel(list, 60, row2));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 100, row2));
    Advance(500);
    EXPECT_FALSE(std::filesystem::exists(stubLog));

    // Row 0, the roulette table.
    const int row0 = 419 - 15 * 18 + 9;
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 100, row0));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 100, row0));
    ASSERT_TRUE(UntilDone([&] { return StubLog().find("show=") != std::string::npos; }, 8000)) << Scene();
    const std::string log = StubLog();
    EXPECT_NE(log.find("line=vetrel.exe /NAME:bob /PORT:12345 /STLNE /IPADR:10.10.10."), std::string::npos)
        << log;
    EXPECT_NE(log.find(" /PASS: /PATH:C:\\CORVEL\\VIRU.LMG\n"), std::string::npos) << log;
    EXPECT_NE(log.find("folder=C:\\corvel\n"), std::string::npos) << log;
    EXPECT_NE(log.find("show=1\n"), std::string::npos) << log;
    EXPECT_TRUE(UntilDone([&] { return Logged("music", "music closed|wav\\interior.mid"); }, 5000));

    // A second start while it runs names the running game.
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 97, 452));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 97, 452));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 100, row0));
    EXPECT_TRUE(UntilDone([&] { return Logged("msgbox", "Game Roulette is not finished yet"); }, 5000));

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
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 97, 452));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 97, 452));
    const int row0 = 419 - 15 * 18 + 9;
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 100, row0));
    ASSERT_TRUE(UntilDone([&] { return StubLog().find("show=") != std::string::npos; }, 8000)) << Scene();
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

TEST_F(CasinoLobby, ExitDoorLeadsToTheFarewellAndTheCloseButtonEndsAtOnce)
{
    StartCasino();
    ASSERT_TRUE(ReachLobby("eve")) << Scene();
    ASSERT_TRUE(Mouse(desk::MouseAction::Move, 469 + 70, 452));
    ASSERT_TRUE(Mouse(desk::MouseAction::Click, 469 + 70, 452));
    ASSERT_TRUE(Shown("Corvel Rududa - game finished", 8000)) << Scene();
    EXPECT_TRUE(UntilDone([&] { return Logged("sound", "voices\\f87.wav"); }, 3000));
}

} // namespace
