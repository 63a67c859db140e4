// The main client's OFFLINE road end to end: intro, lobby, the demo module started from
// its slot, its packets relayed, its return, the quit and the balance file.
#include <filesystem>

#include "lumbra/mainclient/layout.h"
#include "platform/kernel/process.h"
#include "tests/e2e/mainclient_fixture.h"

namespace L = lumbra::mainclient::layout;

namespace {

class MainClientRoad : public e2e::MainClientFixture {
protected:
    bool LobbyShows(const std::string& balance)
    {
        win::Surface shot;
        return Capture(shot) &&
               ShowsText(shot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, balance) &&
               ShowsText(shot, L::kModeText.x, L::kModeText.y, L::kModeWidth, "OFFLINE") &&
               ShowsText(shot, L::kNameText.x, L::kNameText.y, L::kNameWidth, "OFFLINE");
    }
    void ToLobby()
    {
        StartMainClient();
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
        ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
        ASSERT_TRUE(ClickPicture(L::kIntroOffline.x + 10, L::kIntroOffline.y + 10));
        ASSERT_TRUE(Until([&] { return LobbyShows("$4000.00"); }, 3000)) << ReadText("boxes.log");
    }
};

TEST_F(MainClientRoad, OfflineLobbyModuleAndBackThenQuit)
{
    AddModule("demo", "tools/demo/demo", "demo.exe");
    ASSERT_NO_FATAL_FAILURE(ToLobby());
    const win::HWND mainWindow = MainWindow();
    ASSERT_TRUE(Visible(mainWindow));

    // The first slot starts the demo in its own folder, shown; the main client hides.
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    ASSERT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
    win::HWND demo = nullptr;
    ASSERT_TRUE(Until([&] { return (demo = Auto().Resolve("Lumbra Demo")) != nullptr; }, 5000));
    ASSERT_TRUE(Until([&] { return !Visible(mainWindow); }, 3000));
    EXPECT_TRUE(Visible(demo));
    const auto cwd = std::filesystem::read_symlink("/proc/" + std::to_string(PidOf(demo)) + "/cwd");
    EXPECT_EQ(cwd, std::filesystem::canonical(Install() + "/GAMES/demo"));

    // The demo leaves only after its CLIENTINIT and CLIENTEXIT were answered by its own
    // server through the main client's relay; then the lobby is back.
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Activate(demo); }));
    ASSERT_TRUE(
        Drive([&](win::desk::Automation& a) { return a.Key(demo, win::desk::KeyAction::Press, 0x1B); }));
    ASSERT_TRUE(Until([&] { return Visible(mainWindow) && Auto().Resolve("Lumbra Demo") == nullptr; }, 5000))
        << ReadText("boxes.log");
    ASSERT_TRUE(Until([&] { return LobbyShows("$4000.00"); }, 2000));

    // Escape asks the question; answered OK the program ends and keeps the balance.
    ASSERT_TRUE(Drive(
        [&](win::desk::Automation& a) { return a.Key(mainWindow, win::desk::KeyAction::Press, 0x1B); }));
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 3000));
    EXPECT_EQ(Desktop().WaitExit(main, 1000), 0);
    EXPECT_NE(ReadText("boxes.log").find("Rududa\tDo you really want to quit?\tOK"), std::string::npos)
        << ReadText("boxes.log");
    const std::string cfg = ReadText("main.cfg");
    ASSERT_EQ(cfg.size(), 80u);
    EXPECT_STREQ(cfg.c_str(), "4000.000000");
}

} // namespace
