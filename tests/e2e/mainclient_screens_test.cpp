// The main client's screens one by one through mainclient-screens, with the generated
// sheet: the connect window against the relay stand-in and the casino server peer on the
// tool's virtual clock, and the accept box with a long licence. Screenshots are compared
// by region with the sheet.
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "lumbra/framework/Dib.h"
#include "lumbra/mainclient/layout.h"
#include "peers/common/testing/ServerProcess.h"
#include "platform/kernel/profile.h"
#include "platform/net/winsock.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/e2e/mainclient_fixture.h"
#include "tests/e2e/online_harness.h"
#include "tests/e2e/screen_checks.h"

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;

namespace {

class ScreensRoad : public e2e::MainClientFixture {
protected:
    void SetUp() override
    {
        // The generated sheet in place of the fixture's: the regions are compared with it.
        fs::copy(Dist("lumbra/res"), fs::path(Install()) / "res",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::create_directories(fs::path(Install()) / "crypt");
        fs::create_symlink(Dist("lumbra/crypt/Varnek"), fs::path(Install()) / "crypt" / "Varnek");
        ASSERT_EQ(sheet.Load((fs::path(Install()) / "res" / "Data.bmp").c_str()), 1);
        win::WSADATA data;
        win::WSAStartup(win::MAKEWORD(1, 1), &data);
    }
    void TearDown() override { win::WSACleanup(); }

    // The peer with a script, the relay's port and the peer behind it.
    void StartPeer(const std::string& script)
    {
        const std::string file = Folder() + "/script";
        std::ofstream(file) << script;
        peer = std::make_unique<peertest::ServerProcess>(
            std::vector<std::string>{LUMBRA_SERVER, "--db", Folder() + "/casino.db", "--port", "0",
                                     "--script", file},
            1);
        const int peerPort = peer->ports["lumbra-server"];
        ASSERT_GT(peerPort, 0);
        SetRelayPort(e2e::online::FreePort());
        win::WritePrivateProfileString("Relay", "Server", ("127.0.0.1:" + std::to_string(peerPort)).c_str(),
                                       "LBCASINO.INI");
    }
    void SetRelayPort(int port)
    {
        win::WritePrivateProfileString("Online", "RelayPort", std::to_string(port).c_str(), "LBCASINO.INI");
    }
    void StartScreen(const std::string& args)
    {
        main = Start(SCREENS_TOOL, args, win::SW_SHOWNORMAL, Install());
        clocks.push_back(main.pid);
        ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    }
    std::string Result() const
    {
        std::string r = ReadText("screens.result");
        return r.empty() ? r : r.substr(0, r.find('\n'));
    }
    bool Ended()
    {
        return Until([&] { return !Result().empty(); }, 20000);
    }

    // The share of the sheet's rectangle that the screenshot shows at the picture point.
    double Shows(const win::Surface& shot, int x, int y, L::Rect source)
    {
        return e2e::SheetShare(shot, Origin(shot), sheet, source.x, source.y, source.w, source.h, x, y);
    }
    // The figure frame the screenshot shows at the figure's place, -1 for none.
    int FigureShown(const win::Surface& shot)
    {
        for (int f = 0; f < L::kFigureFrames; ++f) {
            const L::Point p = L::FigureFrame(f);
            if (Shows(shot, L::kConnectFigure.x, L::kConnectFigure.y, {p.x, p.y, L::kFigureW, L::kFigureH}) >
                0.99)
                return f;
        }
        return -1;
    }
    bool PanelShown(win::Surface& shot)
    {
        return Capture(shot) && Shows(shot, L::kConnectPanelAt.x, L::kConnectPanelAt.y + 120,
                                      {L::kConnectPanel.x, L::kConnectPanel.y + 120, 40, 40}) > 0.99;
    }
    bool PanelShown()
    {
        win::Surface shot;
        return PanelShown(shot);
    }
    // What the box log holds, tabs and all.
    std::string BoxLog() const { return ReadText("boxes.log"); }

    lumbra::Dib sheet;
    std::unique_ptr<peertest::ServerProcess> peer;
};

TEST_F(ScreensRoad, APingAnsweredAtOnceStillKeepsThePanelForFortyTicks)
{
    ASSERT_NO_FATAL_FAILURE(StartPeer(""));
    ASSERT_NO_FATAL_FAILURE(StartScreen("connect"));
    ASSERT_TRUE(Ended()) << BoxLog();
    EXPECT_EQ(Result(), "1") << BoxLog();
    // The peer answers at once; the window still counts its 40 ticks before it closes.
    const std::string all = ReadText("screens.result");
    const std::size_t at = all.find("ticks ");
    ASSERT_NE(at, std::string::npos) << all;
    EXPECT_GE(std::stoi(all.substr(at + 6)), 40) << all;
    EXPECT_EQ(BoxLog(), "");
}

TEST_F(ScreensRoad, AbortGivesMinusOneAndTheCloseBoxAsksBeforeMinusTwo)
{
    // "ping" is never answered, so only the player ends the window.
    ASSERT_NO_FATAL_FAILURE(StartPeer("ping delay 600000\n"));
    ASSERT_NO_FATAL_FAILURE(StartScreen("connect"));
    ASSERT_TRUE(Until([&] { return PanelShown(); }, 10000)) << BoxLog();
    // Escape does not abort.
    const win::HWND w = MainWindow();
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) { return a.Key(w, win::desk::KeyAction::Press, 0x1B); }));
    Advance(200);
    EXPECT_EQ(Result(), "");
    // The last click may end the program before its answer comes back: the result tells.
    ClickPicture(L::kConnectAbort.x + 40, L::kConnectAbort.y + 13);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Result(), "-1");

    fs::remove(fs::path(Install()) / "screens.result");
    ASSERT_TRUE(Until([&] { return Desktop().WaitExit(main, 0) != -1; }, 5000));
    ASSERT_NO_FATAL_FAILURE(StartScreen("connect"));
    ASSERT_TRUE(Until([&] { return PanelShown(); }, 10000)) << BoxLog();
    win::PostMessage(MainWindow(), win::WM_CLOSE, 0, 0);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Result(), "-2");
    EXPECT_NE(BoxLog().find("Rududa\tDo you really want to quit?\tOK"), std::string::npos) << BoxLog();
}

TEST_F(ScreensRoad, APingAnsweredWithAnotherCommandGivesTheProtocolErrorBox)
{
    ASSERT_NO_FATAL_FAILURE(StartPeer("ping command pong\n"));
    ASSERT_NO_FATAL_FAILURE(StartScreen("connect"));
    ASSERT_TRUE(Ended()) << BoxLog();
    EXPECT_EQ(Result(), "-2");
    EXPECT_NE(BoxLog().find("ERROR\tCLIENT: WAITPING: Sent ping, didn't receive ping back"),
              std::string::npos)
        << BoxLog();
}

TEST_F(ScreensRoad, NothingListeningBehindARelayWindowGivesTheSocketErrorBox)
{
    // A window of the relay's class and title: the tool starts no relay of its own.
    win::WNDCLASS wc;
    wc.lpfnWndProc = win::DefWindowProc;
    wc.lpszClassName = "#32770";
    win::RegisterClass(&wc);
    const win::HWND relay = win::CreateWindowEx(0, "#32770", "Ostrel", win::WS_POPUP, 0, 0, 1, 1, nullptr,
                                                nullptr, nullptr, nullptr);
    SetRelayPort(e2e::online::FreePort());
    ASSERT_NO_FATAL_FAILURE(StartScreen("connect"));
    ASSERT_TRUE(Ended()) << BoxLog();
    EXPECT_NE(Result(), "1");
    EXPECT_NE(
        BoxLog().find("Could not connect to casino server. The network or server might be down. Please try "
                      "again later."),
        std::string::npos)
        << BoxLog();
    win::DestroyWindow(relay);
    // The window made this process one of the clocks, which the fixture would end.
    std::erase(clocks, static_cast<win::DWORD>(::getpid()));
}

} // namespace

namespace {

TEST_F(ScreensRoad, AnAcceptBoxWithALongLicenceShowsTheBoxAndGivesTheClick)
{
    std::string licence;
    for (int i = 1; i <= 60; ++i)
        licence += "Clause " + std::to_string(i) + ": the player plays for fun or for money.\n";
    std::ofstream(fs::path(Install()) / "licence.txt", std::ios::binary) << licence;
    ASSERT_NO_FATAL_FAILURE(StartScreen("accept licence.txt"));
    win::Surface shot;
    // The box's frame around the text, its accept and decline buttons.
    auto boxShown = [&] {
        return Capture(shot) &&
               Shows(shot, L::kQuestionBoxAt.x, L::kQuestionBoxAt.y,
                     {L::kQuestionBox.x, L::kQuestionBox.y, 400, 12}) > 0.99 &&
               Shows(shot, L::kInfoAccept.x, L::kInfoAccept.y,
                     {L::kAcceptLooks.normal.x, L::kAcceptLooks.normal.y, L::kPushButtonW,
                      L::kAcceptButtonH}) > 0.99 &&
               Shows(shot, L::kInfoDecline.x, L::kInfoDecline.y,
                     {L::kAbortLooks.normal.x, L::kAbortLooks.normal.y, L::kPushButtonW, L::kAcceptButtonH}) >
                   0.99;
    };
    ASSERT_TRUE(Until(boxShown, 10000)) << BoxLog();
    EXPECT_EQ(Result(), "");
    // The last click may end the program before its answer comes back: the result tells.
    ClickPicture(L::kInfoAccept.x + 40, L::kInfoAccept.y + 12);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(Result(), "14");
}

} // namespace

namespace {

TEST_F(ScreensRoad, ThePanelWalksItsFigureAndGrowsItsDots)
{
    ASSERT_NO_FATAL_FAILURE(StartPeer("ping delay 600000\n"));
    ASSERT_NO_FATAL_FAILURE(StartScreen("connect"));
    // The first picture that shows the panel: its first dot is 180 ticks away.
    win::Surface first;
    ASSERT_TRUE(Until([&] { return PanelShown(first); }, 10000)) << BoxLog();
    // Mid-animation: the panel, its texts' rows and a figure frame of the sheet.
    const int frame = FigureShown(first);
    EXPECT_GE(frame, 0);
    EXPECT_GT(Shows(first, L::kConnectAbort.x, L::kConnectAbort.y,
                    {L::kAbortLooks.normal.x, L::kAbortLooks.normal.y, L::kPushButtonW, L::kPushButtonH}),
              0.99);
    // The dots' row against the panel's own picture of it: a dot n stands at x 330 + 4 n.
    // The dots shown, from the first on, without a gap; -1 for a gap.
    auto dots = [&](const win::Surface& shot) {
        int n = 0;
        bool gap = false;
        for (int i = 1; i <= 25; ++i) {
            const int x = L::kConnectFirstDot.x + 4 * i;
            const L::Rect under{L::kConnectPanel.x + x - L::kConnectPanelAt.x,
                                L::kConnectPanel.y + L::kConnectFirstDot.y - L::kConnectPanelAt.y, 2,
                                L::kFontLineHeight};
            if (Shows(shot, x, L::kConnectFirstDot.y, under) < 1.0) {
                gap = gap || n != i - 1;
                n = i;
            }
        }
        return gap ? -1 : n;
    };
    EXPECT_EQ(dots(first), 0);
    win::Surface shot;
    ASSERT_TRUE(Until([&] { return Capture(shot) && dots(shot) != 0; }, 10000));
    EXPECT_GE(dots(shot), 1);
    // One more every 60 ticks (counted in the kit's tests, up to the 19th and last at tick
    // 1260), each beside the one before. A picture may come more than 60 ticks after the
    // one before when the program runs behind the clock, so the second dot may come with
    // the third.
    ASSERT_TRUE(Until([&] { return Capture(shot) && dots(shot) != 1; }, 5000)) << dots(shot);
    EXPECT_GE(dots(shot), 2);
    EXPECT_GE(FigureShown(shot), 0);
}

TEST_F(ScreensRoad, TheIntroOnTheKitChoosesNothingForAPressReleasedOffOnline)
{
    main = Start("lumbra/mainclient", {}, win::SW_SHOWNORMAL, Install());
    clocks.push_back(main.pid);
    ASSERT_NE(WaitWindow("MainClientWindowClass"), nullptr);
    const win::HWND w = MainWindow();
    win::Surface shot;
    const L::IntroButton& online = L::kIntroOnline;
    auto looks = [&](L::Point look) {
        return Capture(shot) && Shows(shot, online.x, online.y, {look.x, look.y, online.w, online.h}) > 0.99;
    };
    ASSERT_TRUE(Until([&] { return looks(online.normal); }, 10000)) << BoxLog();
    const win::POINT o = Origin(shot);
    using win::desk::MouseAction;
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) {
        return a.Mouse(w, MouseAction::Move, o.x + online.x + 20, o.y + online.y + 20) &&
               a.Mouse(w, MouseAction::Down, o.x + online.x + 20, o.y + online.y + 20);
    }));
    EXPECT_TRUE(Until([&] { return looks(online.pressed); }, 2000));
    ASSERT_TRUE(Drive([&](win::desk::Automation& a) {
        return a.Mouse(w, MouseAction::Move, o.x + 20, o.y + 20) &&
               a.Mouse(w, MouseAction::Up, o.x + 20, o.y + 20);
    }));
    EXPECT_TRUE(Until([&] { return looks(online.normal); }, 2000));
    Advance(500);
    // Nothing was chosen: no ONLINE box, the intro stays.
    EXPECT_EQ(BoxLog().find("INFO"), std::string::npos) << BoxLog();
    EXPECT_TRUE(looks(online.normal));
}

} // namespace
