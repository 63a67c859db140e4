// The start-up through InitInstance with a test lobby: the exit door's code 99 opens the
// farewell window (its title, a client area of the picture's size, the farewell sound);
// any other code ends the program. The test keeps to a desktop of its own: the program's
// single-copy semaphore is the desktop's, and a casino running elsewhere holds the
// default desktop's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "corvel/casino/CasinoApp.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/pictures/tests/TestBmp.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "platform/desktop/private_desktop.h"
#include "platform/kernel/automation_log.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/win/window_tree.h"

using namespace afx;
using namespace corvel;

namespace {

TEST(Farewell, TheExitDoorsCodeOpensTheFarewellWindow)
{
    const win::desk::PrivateDesktop desktop(false);
    corveltest::TempDir dir;
    std::filesystem::create_directories(dir.path / "res");
    std::filesystem::create_directories(dir.path / "windows");
    ::setenv("WIN_WINDIR", (dir.path / "windows").c_str(), 1);
    corveltest::BmpSpec picture;
    picture.width = layout::kFarewell.width;
    picture.height = layout::kFarewell.height;
    picture.colours = {0x000000, 0x802040};
    picture.rows.assign(static_cast<size_t>(picture.width * picture.height), 1);
    corveltest::WriteFile((dir.path / "res" / "backgrnd.bmp").string(), corveltest::MakeBmp(picture));
    picture.width = 71 * 11;
    picture.height = 13;
    picture.rows.assign(static_cast<size_t>(picture.width * picture.height), 1);
    corveltest::WriteFile((dir.path / "res" / "r_alph.bmp").string(), corveltest::MakeBmp(picture));
    ASSERT_TRUE(win::SetCurrentDirectory(dir.path.c_str()));
    win::detail::ReadAutomationLog(true);

    {
        CCasinoApp app;
        int lobbies = 0;
        app.runLobby = [&](CasinoSession&) {
            ++lobbies;
            return 2;
        };
        EXPECT_FALSE(app.InitInstance()); // the close button: the program ends
        EXPECT_EQ(lobbies, 1);
        EXPECT_EQ(app.m_pMainWnd, nullptr);
        app.ExitInstance();
    }
    {
        CCasinoApp app;
        app.runLobby = [](CasinoSession&) { return 99; };
        ASSERT_TRUE(app.InitInstance());
        CWnd* frame = app.m_pMainWnd;
        ASSERT_NE(frame, nullptr);
        frame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        CString title;
        frame->GetWindowText(title);
        EXPECT_STREQ(title, "Corvel Rududa - game finished");
        bool played = false;
        for (const auto& e : win::detail::ReadAutomationLog(false))
            played |= e.kind == "sound" && e.text.find("voices\\f87.wav") != std::string::npos;
        EXPECT_TRUE(played);
        CWnd* view = CWnd::FromHandle(win::GetWindow(frame->GetSafeHwnd(), win::GW_CHILD));
        ASSERT_NE(view, nullptr);
        CRect client;
        view->GetClientRect(&client);
        EXPECT_EQ(client.Width(), layout::kFarewell.width);
        EXPECT_EQ(client.Height(), layout::kFarewell.height);
        frame->DestroyWindow();
        app.ExitInstance();
    }
}

} // namespace
