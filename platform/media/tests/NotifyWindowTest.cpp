/*
 * Plays a 250 ms tune with a real window as its callback and checks that the notice can be taken
 * from that window's queue, with the result in wParam and the device ID in lParam.
 */
#include <gtest/gtest.h>

#include "platform/media/tests/media_test_util.h"
#include "platform/win/tests/window_test_util.h"
#include "platform/win/user.h"

using namespace win;
using namespace media_test;

// The notification reaches the callback window through the window layer's queue.
TEST(MciNotifyWindow, PlayEndArrivesAsMmMciNotify)
{
    clock::SetVirtual(true);
    TempDir dir;
    std::string tune = dir.Write("loop.mid", MakeMidi(250));
    HWND window = wintest::MakeTop("music");
    ASSERT_NE(window, nullptr);

    MCI_OPEN_PARMS open;
    open.lpstrDeviceType = "sequencer";
    open.lpstrElementName = tune.c_str();
    ASSERT_EQ(
        mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, reinterpret_cast<DWORD_PTR>(&open)),
        0u);
    MCI_PLAY_PARMS play;
    play.dwCallback = reinterpret_cast<DWORD_PTR>(window);
    ASSERT_EQ(mciSendCommand(open.wDeviceID, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play)), 0u);
    // Reaches the tune's end exactly, so the play completes and is not aborted by the close below.
    clock::Advance(250);

    // The filter admits MM_MCINOTIFY alone, so other messages for the window do not satisfy the
    // wait.
    MSG msg{};
    ASSERT_TRUE(
        Eventually([&] { return PeekMessage(&msg, window, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE) != 0; }));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(msg.lParam, static_cast<LPARAM>(open.wDeviceID));
    mciSendCommand(open.wDeviceID, MCI_CLOSE, 0, 0);
    DestroyWindow(window);
}
