// The main client's side of the module link end to end: a greeting in the lobby, the
// balance a module reports, and the watchdog over a module that dies or answers wrongly.
#include <cstdlib>
#include <string>

#include "lumbra/mainclient/layout.h"
#include "platform/desktop/process_tree.h"
#include "platform/kernel/process.h"
#include "tests/e2e/mainclient_fixture.h"

namespace L = lumbra::mainclient::layout;

namespace {

class MainClientLink : public e2e::MainClientFixture {
protected:
    void ToLobby()
    {
        StartMainClient();
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
        ASSERT_TRUE(Until([&] { return IntroShown(); }, 3000));
        ASSERT_TRUE(ClickPicture(L::kIntroOffline.x + 10, L::kIntroOffline.y + 10));
        ASSERT_TRUE(Until([&] { return Lobby("$4000.00"); }, 3000)) << ReadText("boxes.log");
    }
    bool Lobby(const std::string& balance)
    {
        win::Surface shot;
        return Capture(shot) &&
               ShowsText(shot, L::kBalanceText.x, L::kBalanceText.y, L::kBalanceWidth, balance);
    }
    // Starts the first slot's module and waits until the main client has hidden.
    win::HWND StartFirstSlot(const std::string& window)
    {
        const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
        EXPECT_TRUE(ClickPicture(slot.x + slot.w / 2, slot.y + slot.h / 2));
        win::HWND module = nullptr;
        EXPECT_TRUE(Until([&] { return (module = Auto().Resolve(window)) != nullptr; }, 5000))
            << ReadText("boxes.log");
        const win::HWND w = MainWindow();
        EXPECT_TRUE(Until([&] { return !Visible(w); }, 3000));
        return module;
    }
    bool Ended() { return Desktop().WaitExit(main, 0) != -1; }
    bool Boxed(const std::string& line) { return ReadText("boxes.log").find(line) != std::string::npos; }
};

TEST_F(MainClientLink, AGreetingInTheLobbyIsRefused)
{
    AddModule("demo", "tools/demo/demo", "demo.exe");
    ASSERT_NO_FATAL_FAILURE(ToLobby());
    // The demo started by hand greets a main client that waits in its lobby.
    auto demo = Start("tools/demo/demo", {}, win::SW_SHOWNORMAL, Install() + "/GAMES/demo");
    clocks.push_back(demo.pid);
    ASSERT_TRUE(Until([&] { return Boxed("INFO\tInvalid state (WAITUSER)\tOK"); }, 5000))
        << ReadText("boxes.log");
    EXPECT_TRUE(Until([&] { return Desktop().WaitExit(demo, 0) != -1; }, 5000));
    // Nothing changed: the lobby is still there.
    EXPECT_TRUE(Visible(MainWindow()));
    EXPECT_TRUE(Lobby("$4000.00"));
}

TEST_F(MainClientLink, TheBalanceAModuleReportsComesBackAndIsKept)
{
    AddModule("standin", STANDIN_PROGRAM, "standin.exe", {{"standin.cfg", "balance 4321.25\n"}});
    ASSERT_NO_FATAL_FAILURE(ToLobby());
    const win::HWND module = StartFirstSlot("Lumbra Standin");
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(
        Drive([&](win::desk::Automation& a) { return a.Key(module, win::desk::KeyAction::Press, 0x1B); }));
    ASSERT_TRUE(Until([&] { return Visible(MainWindow()) && Lobby("$4321.25"); }, 3000));
    const win::HWND w = MainWindow();
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Key(w, win::desk::KeyAction::Press, 0x1B); }));
    ASSERT_TRUE(Until([&] { return Ended(); }, 3000));
    EXPECT_STREQ(ReadText("main.cfg").c_str(), "4321.250000");
}

// SIGTERM ends the main client through its loop, as a quit does: status 0, main.cfg kept.
TEST_F(MainClientLink, SigtermEndsTheMainClientThroughItsLoop)
{
    AddModule("standin", STANDIN_PROGRAM, "standin.exe", {{"standin.cfg", "balance 4321.25\n"}});
    ASSERT_NO_FATAL_FAILURE(ToLobby());
    ASSERT_TRUE(win::desk::AskToEnd(main.pid));
    ASSERT_TRUE(Until([&] { return Ended(); }, 3000));
    EXPECT_EQ(Desktop().WaitExit(main, 1000), 0);
    EXPECT_STREQ(ReadText("main.cfg").c_str(), "4000.000000");
}

struct WatchdogCase {
    const char* name;
    const char* cfg;
    bool kill;
};

void PrintTo(const WatchdogCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainClientWatchdog : public MainClientLink, public ::testing::WithParamInterface<WatchdogCase> {};

// A module that dies, or one that answers the alive query wrongly, ends the main client
// within one alive period and a pass, after the box; the balance file is still written.
TEST_P(MainClientWatchdog, ALostModuleEndsTheMainClient)
{
    AddModule("standin", STANDIN_PROGRAM, "standin.exe", {{"standin.cfg", GetParam().cfg}});
    ASSERT_NO_FATAL_FAILURE(ToLobby());
    const win::HWND module = StartFirstSlot("Lumbra Standin");
    ASSERT_NE(module, nullptr);
    if (GetParam().kill) {
        ASSERT_TRUE(win::desk::KillProcess(PidOf(module)));
    }
    ASSERT_TRUE(Until([&] { return Ended(); }, 4000)) << ReadText("boxes.log");
    EXPECT_EQ(Desktop().WaitExit(main, 1000), 0);
    EXPECT_TRUE(Boxed("ERROR\tConnection to client program is lost\tOK")) << ReadText("boxes.log");
    EXPECT_STREQ(ReadText("main.cfg").c_str(), "4000.000000");
}

INSTANTIATE_TEST_SUITE_P(Cases, MainClientWatchdog,
                         ::testing::Values(WatchdogCase{"killed", "", true},
                                           WatchdogCase{"wrong_alive_answer", "alive 7\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
