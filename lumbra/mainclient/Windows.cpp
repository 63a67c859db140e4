// The window procedures, the options dialog, the quit question and the window's ends.
#include <cstdio>

#include "lumbra/framework/WindowPlace.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/Resources.h"
#include "platform/gdi/gdi.h"
#include "platform/media/mmsystem.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/activation.h"
#include "platform/win/paint.h"
#include "platform/win/timer.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

// Handles the main window's messages from creation to the end of the program, together with the
// options dialog. DefaultWndProc and LobbyWndProc first offer each message to HandleLinkMessage
// and go on only when it returns 0. Closing runs in steps: WM_CLOSE asks ConfirmQuit, destroying
// the window leads to OnMainDestroy, which posts the quit message, and AppShutdown saves the
// settings and frees the pictures. The steps share cfg, music, dc and the palette.
win::INT_PTR OptionsProc(win::HWND d, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    MainClient* app = MainClient::Current();
    return app ? app->OptionsDlgProc(d, m, wp, lp) : 0;
}

// Double clicks and the wheel are not in this set, so the lobby passes them to the default
// handling.
bool IsMouseMessage(win::UINT message)
{
    return message == win::WM_MOUSEMOVE || message == win::WM_LBUTTONDOWN || message == win::WM_LBUTTONUP ||
           message == win::WM_RBUTTONDOWN || message == win::WM_RBUTTONUP;
}

} // namespace

// The int16_t cast keeps the sign, which mouse positions left of or above the client area need.
// 0xFFFF becomes -1 and not 65535.
int LowWord(win::LPARAM v)
{
    return static_cast<int16_t>(static_cast<uint32_t>(v) & 0xFFFF);
}
// Signed in the same way: for 0xFFF60005 this gives -10, while LowWord gives 5.
int HighWord(win::LPARAM v)
{
    return static_cast<int16_t>((static_cast<uint32_t>(v) >> 16) & 0xFFFF);
}

// A result other than 0 tells the caller that the message is finished. Cases that break still
// reach the link's own handler at the end, while those that return keep the message from it.
win::LRESULT MainClient::HandleLinkMessage(win::HWND window, win::UINT message, win::WPARAM wParam,
                                           win::LPARAM lParam)
{
    switch (message) {
    case win::WM_CREATE:
        if (cfg.midiMusic == 1)
            music.Play(window, kMusicFile);
        break;
    case win::WM_SIZE:
        CenterPicture(window, origin, kPictureW, kPictureH);
        break;
    case win::WM_ACTIVATEAPP:
        // wParam is 0 when the program loses activation, and the music is then paused; any other
        // value resumes it.
        link.appActive = wParam;
        music.Pause(window, wParam == 0 ? 1 : 0);
        break;
    case win::WM_GETMINMAXINFO:
        if (auto* info = reinterpret_cast<win::MINMAXINFO*>(lParam)) {
            info->ptMinTrackSize.x = kPictureW;
            info->ptMinTrackSize.y = kPictureH;
        }
        break;
    case win::WM_CTLCOLORMSGBOX:
    case win::WM_CTLCOLOREDIT:
    case win::WM_CTLCOLORBTN:
    case win::WM_CTLCOLORSTATIC: {
        const auto control = reinterpret_cast<win::HDC>(wParam);
        // The colours of the nearest palette entries as RGB: a child's DC has no palette
        // selected, so a palette index would name another colour there.
        win::SetBkColor(control, NearestRgb(win::RGB(0, 0, 0)));
        win::SetTextColor(control, NearestRgb(win::RGB(224, 224, 224)));
        // Windows paints the control's background with the returned brush. As it is not 0, the
        // callers return it at once and the default colours do not replace it.
        return reinterpret_cast<win::LRESULT>(win::GetStockObject(win::BLACK_BRUSH));
    }
    case win::WM_QUERYNEWPALETTE:
        if (!palette.Handle())
            return 0;
        // Makes the next realization map the palette afresh instead of reusing its old mapping, so
        // it must come before RealizePalette.
        win::UnrealizeObject(palette.Handle());
        RealizePalette(true);
        win::InvalidateRect(window, nullptr, win::FALSE);
        win::UpdateWindow(window);
        return 1;
    case win::WM_PALETTECHANGED:
        // wParam names the window that caused the change. Answering its own change would make the
        // window realize again and again.
        if (reinterpret_cast<win::HWND>(wParam) != window && palette.Handle() && dc) {
            RealizePalette(false);
            win::UpdateColors(dc);
        }
        break;
    case win::MM_MCINOTIFY:
        music.OnNotify(window, lParam);
        break;
    default:
        break;
    }
    return link.HandleLinkMessage(window, message, wParam, lParam);
}

win::LRESULT MainClient::DefaultWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                        win::LPARAM lParam)
{
    if (const win::LRESULT r = HandleLinkMessage(window, message, wParam, lParam))
        return r;
    if (message == win::WM_PAINT) {
        win::PAINTSTRUCT ps;
        win::HDC paintDc = win::BeginPaint(window, &ps);
        // Only the part that needs painting is filled. BeginPaint also marks it as done, without
        // which WM_PAINT would keep coming.
        win::FillRect(paintDc, &ps.rcPaint, static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH)));
        win::EndPaint(window, &ps);
        return 0;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

win::LRESULT MainClient::LobbyWndProc(win::HWND window, win::UINT message, win::WPARAM wParam,
                                      win::LPARAM lParam)
{
    if (const win::LRESULT r = HandleLinkMessage(window, message, wParam, lParam))
        return r;
    switch (message) {
    case win::WM_DESTROY:
        OnMainDestroy(window);
        return 0;
    case win::WM_PAINT: {
        win::PAINTSTRUCT ps;
        win::BeginPaint(window, &ps);
        PresentAll();
        // The picture does not cover a larger window, so the strips around it are blackened here.
        PaintBorders(ps);
        win::EndPaint(window, &ps);
        return 0;
    }
    case win::WM_CLOSE:
        // Returns 0 for either answer, because the default handling of WM_CLOSE would destroy the
        // window even after a refusal.
        if (ConfirmQuit())
            win::DestroyWindow(window);
        return 0;
    case win::WM_SETCURSOR:
        SetButtonCursor();
        // A result of 1 stops the default handling from setting the class cursor over this one.
        return 1;
    case win::WM_KEYDOWN:
        if (wParam == win::VK_ESCAPE) {
            // Escape takes the same way as the close button, including the quit question.
            win::PostMessage(window, win::WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case win::WM_COMMAND:
        // Only the low word is the command id; the high word can carry a notification code.
        if ((wParam & 0xFFFF) == static_cast<win::WPARAM>(kHelpCommand)) {
            if (!win::WinHelp(mainWindow, kHelpFile, win::HELP_FINDER, 0))
                Box(mainWindow, "Unable to activate help", kBoxTitle, win::MB_OK | win::MB_SETFOREGROUND);
            return 0;
        }
        break;
    case win::WM_TIMER:
        return 0;
    default:
        if (IsMouseMessage(message)) {
            OnLobbyMouse(LowWord(lParam), HighWord(lParam), message, wParam);
            return 0;
        }
        break;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

// The boxes are filled from cfg at the start, and cfg changes only on OK. Cancel closes with the
// same value 1, so the caller cannot tell the two apart.
win::INT_PTR MainClient::OptionsDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM)
{
    if (message == win::WM_INITDIALOG) {
        CenterWindow(dialog, mainWindow);
        win::CheckDlgButton(dialog, kOptAnimations, cfg.animations ? win::BST_CHECKED : win::BST_UNCHECKED);
        win::CheckDlgButton(dialog, kOptSounds, cfg.soundEffects ? win::BST_CHECKED : win::BST_UNCHECKED);
        win::CheckDlgButton(dialog, kOptMusic, cfg.midiMusic ? win::BST_CHECKED : win::BST_UNCHECKED);
        return 1;
    }
    if (message != win::WM_COMMAND)
        return 0;
    const int id = static_cast<int>(wParam & 0xFFFF);
    if (id == win::IDOK) {
        cfg.animations = win::IsDlgButtonChecked(dialog, kOptAnimations) == win::BST_CHECKED ? 1 : 0;
        cfg.soundEffects = win::IsDlgButtonChecked(dialog, kOptSounds) == win::BST_CHECKED ? 1 : 0;
        const bool musicBox = win::IsDlgButtonChecked(dialog, kOptMusic) == win::BST_CHECKED;
        // The music is touched only when the setting changes, so OK with the box still ticked does
        // not restart the tune. A stored 2 shows as ticked, and OK then turns it into 1 and starts
        // the music.
        if (!musicBox && cfg.midiMusic == 1) {
            cfg.midiMusic = 0;
            music.Close();
        } else if (musicBox && cfg.midiMusic != 1) {
            cfg.midiMusic = 1;
            music.Play(mainWindow, kMusicFile);
        }
        WriteCasinoCfg(cfg, 1);
        win::EndDialog(dialog, 1);
        return 1;
    }
    if (id == win::IDCANCEL) {
        win::EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}

void MainClient::OpenOptions()
{
    // Only -1 means that the dialog could not be created.
    if (win::DialogBox(instance, win::MAKEINTRESOURCE(kOptionsDialog), mainWindow, OptionsProc) == -1)
        Box(mainWindow, "Unable to show the config dialog", kBoxTitle, win::MB_OK | win::MB_SETFOREGROUND);
}

int MainClient::ConfirmQuit()
{
    if (Box(mainWindow, "Do you really want to quit?", kBoxTitle, win::MB_OKCANCEL | win::MB_SETFOREGROUND) !=
        win::IDOK)
        return 0;
    // The timer stops only once the player has agreed. Clearing timerId keeps a second call from
    // killing it again.
    if (timerId) {
        win::KillTimer(mainWindow, timerId);
        timerId = 0;
    }
    return 1;
}

void MainClient::OnMainDestroy(win::HWND window)
{
    win::WINDOWPLACEMENT place;
    if (win::GetWindowPlacement(window, &place)) {
        // A minimized window matches neither case, so the last known choice stays in cfg.
        if (place.showCmd == win::SW_SHOWNORMAL)
            cfg.maximized = 0;
        else if (place.showCmd == win::SW_SHOWMAXIMIZED)
            cfg.maximized = 1;
    }
    if (dc) {
        // The DC has to go back while the window still exists. The null then keeps the palette
        // messages from drawing with it.
        win::ReleaseDC(window, dc);
        dc = nullptr;
    }
    if (cfg.midiMusic == 1)
        music.Close();
    win::WinHelp(window, kHelpFile, win::HELP_QUIT, 0);
    link.CloseSockets();
    win::PostQuitMessage(0);
}

void MainClient::AppShutdown()
{
    // Once: a screen's loop may have met WM_QUIT before the program's end.
    if (shutDown)
        return;
    // Set before the work starts, so a second call returns without freeing anything twice.
    shutDown = true;
    WriteCasinoCfg(cfg, 1);
    accelerators = nullptr;
    buffer.Free();
    sheet.Free();
    palette.Free();
    panel.Free();
    FreeHitMap(hitMap);
    if (cfg.displayMode == 1)
        SetDisplayMode(0, 0, 1);
}

int MainClient::SetDisplayMode(int, int, int restore)
{
    // The display is put back only when this program changed it; the platform offers no
    // full-screen modes, so a request for one is refused and nothing is ever changed.
    if (restore == 1) {
        displayModeChanged = false;
        return 1;
    }
    return displayModeChanged ? 1 : 0;
}

void MainClient::RestoreMainWindow()
{
    ReadCasinoCfg(cfg, 1);
    // Overrides the value just read from the file, and so AppShutdown will also call
    // SetDisplayMode to restore.
    cfg.displayMode = 1;
    win::SetForegroundWindow(mainWindow);
    win::ShowWindow(mainWindow, cfg.maximized == 1 ? win::SW_SHOWMAXIMIZED : win::SW_SHOWNORMAL);
    win::SetForegroundWindow(mainWindow);
    // Comes after ShowWindow, which may have changed the window's size and with it the place of
    // the picture.
    CenterPicture(mainWindow, origin, kPictureW, kPictureH);
    win::UpdateWindow(mainWindow);
    win::SetForegroundWindow(mainWindow);
    if (cfg.midiMusic == 1)
        music.Play(mainWindow, kMusicFile);
    win::PostMessage(mainWindow, win::WM_QUERYNEWPALETTE, 0, 0);
    // With wParam 0 the sender is not this window, so the handler does not skip the message as its
    // own.
    win::PostMessage(mainWindow, win::WM_PALETTECHANGED, 0, 0);
}

// Without a window, cfg is still written, with maximized unchanged.
void MainClient::SaveWindowPlacement()
{
    win::WINDOWPLACEMENT place;
    if (mainWindow && win::GetWindowPlacement(mainWindow, &place)) {
        if (place.showCmd == win::SW_SHOWNORMAL)
            cfg.maximized = 0;
        else if (place.showCmd == win::SW_SHOWMAXIMIZED)
            cfg.maximized = 1;
    }
    WriteCasinoCfg(cfg, 1);
}

void MainClient::PaintBorders(const win::PAINTSTRUCT& paint)
{
    const auto black = static_cast<win::HBRUSH>(win::GetStockObject(win::BLACK_BRUSH));
    const win::RECT& p = paint.rcPaint;
    // The strips above and below span the painted width; those at the sides cover only the height
    // of the picture, so the four do not overlap.
    const win::RECT parts[] = {
        {p.left, 0, p.right, origin.y},
        {p.left, origin.y + kPictureH, p.right, p.bottom},
        {p.left, origin.y, origin.x, origin.y + kPictureH},
        {origin.x + kPictureW, origin.y, p.right, origin.y + kPictureH},
    };
    // A strip can be empty or inverted: with origin.y 0 the top one has no height, and it is
    // skipped.
    for (const win::RECT& r : parts)
        if (r.right > r.left && r.bottom > r.top)
            win::FillRect(paint.hdc, &r, black);
}

} // namespace lumbra::mainclient
