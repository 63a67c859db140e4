// The intro: the choice between ONLINE and OFFLINE, two buttons of the kit on the intro
// picture, run by the modal screen loop.
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "platform/kernel/clock.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

// A window procedure carries no object, so the client comes from Current(); while there is none,
// messages get default handling.
win::LRESULT IntroProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->IntroWndProc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

int AddIntroButton(ControlSet& set, const layout::IntroButton& b)
{
    return set.AddButton(b.id, b.x, b.y, b.w, b.h, b.pressed.x, b.pressed.y, b.normal.x, b.normal.y);
}

} // namespace

void MainClient::DrawIntro()
{
    FillBlack();
    buffer.DrawBackground(layout::kIntroPicture.x, layout::kIntroPicture.y, &sheet, layout::kIntroSource.x,
                          layout::kIntroSource.y, layout::kIntroW, layout::kIntroH, kOpaque);
}

// A button that cannot be made is reported, but the build goes on, so the intro can still open
// with the other one.
void MainClient::BuildIntroWindow()
{
    introControls.Clear();
    if (!AddIntroButton(introControls, layout::kIntroOnline))
        Box(mainWindow, "Unable to create button2 for introwin", kControlBoxTitle, kBoxOk | kBoxIconError);
    if (!AddIntroButton(introControls, layout::kIntroOffline))
        Box(mainWindow, "Unable to create button1 for introwin", kControlBoxTitle, kBoxOk | kBoxIconError);
    DrawIntro();
    introControls.DrawAll();
    SetProc(IntroProc);
    // While this is false, ShowAccountMode returns without drawing, which keeps the lobby's mode
    // text off the intro picture.
    lobbyShown = false;
}

void MainClient::IntroTick()
{
    const win::DWORD now = win::timeGetTime();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 it gives
    // 32 ms.
    if (now - introClock >= kFrameMs) {
        introClock = now;
        if (dc)
            buffer.Present(dc, origin.x, origin.y, kPresentChanged);
    }
}

int MainClient::RunIntroWindow()
{
    // A choice left from an earlier run would end the loop at its first test.
    introChosen = false;
    DrawIntro();
    introControls.DrawAll();
    PresentAll();
    // 0 keeps the loop going, 1 means a choice was made, -2 that the program is quitting. Quitting
    // wins when both hold, and the controls are cleared in either case.
    auto ended = [this]() -> int {
        if (!introChosen && Mode() != QUITTING)
            return 0;
        introControls.Clear();
        return Mode() == QUITTING ? -2 : 1;
    };
    return ModalLoop(
        introControls, ended, [this] { IntroTick(); }, true);
}

win::LRESULT MainClient::IntroWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                      win::LPARAM lParam)
{
    win::LRESULT result = 0;
    int click = 0;
    if (!ScreenMessage(introControls, ScreenTraits{}, window, message, wParam, lParam, result, click))
        return win::DefWindowProc(window, message, wParam, lParam);
    if (click != 0) {
        // The mode is set before introChosen, so the mode is in place once the loop sees the
        // choice.
        link.serverMode = click == layout::kIntroOnline.id ? ONLINE : OFFLINE;
        introChosen = true;
    }
    return result;
}

} // namespace lumbra::mainclient
