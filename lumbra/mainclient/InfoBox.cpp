// The info boxes: the accept box (a licence: accept or decline) and the question box
// (yes or no), each an InfoPanel over the picture shown.
#include <new>
#include <string>

#include "lumbra/mainclient/InfoPanel.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "platform/kernel/clock.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

namespace L = layout;

constexpr int kTextBoxId = 41;
constexpr int kAcceptId = 14, kDeclineId = 13, kYesId = 42, kNoId = 43;
constexpr const char* kInfoErrorTitle = "ERROR";

struct InfoButton {
    int id;
    L::Point at;
    L::ButtonLooks looks;
};

// The user-data slot holds the panel's address only while InfoPanel::Run has the window. With the
// slot at zero there is no panel to ask, and the message gets default handling.
win::LRESULT InfoProc(win::HWND w, win::UINT m, win::WPARAM wp, win::LPARAM lp)
{
    auto* panel = reinterpret_cast<InfoPanel*>(win::GetWindowLongPtr(w, win::GWLP_USERDATA));
    return panel ? panel->Proc(w, m, wp, lp) : win::DefWindowProc(w, m, wp, lp);
}

} // namespace

int InfoPanel::Create()
{
    // Mapping to the palette needs a picture that exists, so && skips it when Create fails.
    return savedPicture.Create(kPictureW, kPictureH) && savedPicture.MapToPalette(app.palette) ? 1 : 0;
}

// The box has no window of its own: it borrows the main window by swapping its procedure and user
// data, and gives both back at the end.
int InfoPanel::Run()
{
    win::HWND main = app.mainWindow;
    savedProc = win::GetWindowLongPtr(main, win::GWLP_WNDPROC);
    savedUserData = win::GetWindowLongPtr(main, win::GWLP_USERDATA);
    // The pointer goes in before the procedure, so InfoProc finds the panel from its first message
    // on.
    win::SetWindowLongPtr(main, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
    win::SetWindowLongPtr(main, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(InfoProc));
    // The picture is saved before the box is drawn. Saved later, it would contain the box, and
    // closing would put the box back on the screen.
    app.buffer.Front().Blit(&savedPicture, 0, 0, 0, 0, kPictureW, kPictureH, kOpaque);
    app.buffer.DrawBackground(L::kQuestionBoxAt.x, L::kQuestionBoxAt.y, &app.sheet, L::kQuestionBox.x,
                              L::kQuestionBox.y, L::kQuestionBox.w, L::kQuestionBox.h, kOpaque);
    controls->DrawAll();
    controls->ShowAll();
    app.PresentAll();
    // Zero means no click yet. A value left from an earlier run would end Loop at once.
    result = 0;
    const int loop = Loop();
    controls->Clear();
    // On -2 the program is quitting, so the old picture is not drawn again.
    if (loop != -2) {
        app.buffer.DrawBackground(0, 0, &savedPicture, 0, 0, kPictureW, kPictureH, kOpaque);
        app.PresentAll();
    }
    // The window may have been destroyed during the loop; the saved values go back only into one
    // that still exists.
    if (win::IsWindow(main)) {
        win::SetWindowLongPtr(main, win::GWLP_USERDATA, savedUserData);
        win::SetWindowLongPtr(main, win::GWLP_WNDPROC, savedProc);
    }
    return loop;
}

int InfoPanel::Loop()
{
    lastTick = win::timeGetTime();
    // The first function is the end test: 0 keeps the loop going, and the button ids 13, 14, 42
    // and 43 are all nonzero, so each can end it.
    return app.ModalLoop(
        *controls, [this] { return result; }, [this] { app.ScreenTick(*controls, lastTick); }, true);
}

win::LRESULT InfoPanel::Proc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    if (message == win::WM_KEYDOWN || message == win::WM_KEYUP) {
        if (const win::LRESULT r = app.HandleLinkMessage(window, message, wParam, lParam))
            return r;
        // Only the key's press moves the focus; acting on the release too would skip a field.
        if (message == win::WM_KEYDOWN && wParam == win::VK_TAB)
            controls->FocusNextField();
        return 0;
    }
    win::LRESULT out = 0;
    int click = 0;
    if (app.ScreenMessage(*controls, MainClient::ScreenTraits{false, true}, window, message, wParam, lParam,
                          out, click)) {
        if (click != 0) {
            // Loop's end test reads this value. Run clears the controls again, which covers a loop
            // that ended without a click.
            result = click;
            controls->Clear();
        }
        return out;
    }
    return win::DefWindowProc(window, message, wParam, lParam);
}

// Returns the clicked button's id, -2 on quit, or the fallback when the box cannot be built. For a
// question the fallback is 1, which is neither yes (42) nor no (43).
int MainClient::ShowInfoBox(const std::string& text, int fallback, bool question)
{
    const InfoButton accept[] = {{kAcceptId, L::kInfoAccept, L::kAcceptLooks},
                                 {kDeclineId, L::kInfoDecline, L::kAbortLooks}};
    const InfoButton yesNo[] = {{kYesId, L::kInfoYes, L::kYesLooks}, {kNoId, L::kInfoNo, L::kNoLooks}};
    const InfoButton* buttons = question ? yesNo : accept;
    // A question's text is still shown in a plain message box, so the player can read it, but the
    // answer is the fallback. An accept box falls back to decline, so a licence that was not shown
    // never counts as accepted.
    auto fail = [&](const char* why) {
        Box(mainWindow, why, kInfoErrorTitle, kBoxOk | kBoxIconError | kBoxSetForeground);
        if (question)
            Box(mainWindow, text.c_str(), "INFO", kBoxOk | kBoxSetForeground);
        return fallback;
    };
    std::unique_ptr<InfoPanel> panel(new (std::nothrow) InfoPanel(*this));
    if (!panel || !panel->Create())
        return fail("Can't create the info box");
    // A failed nothrow allocation gives null, which can be reported through fail. The unique_ptr
    // frees the panel on every return.
    panel->controls.reset(new (std::nothrow) ControlSet(kit));
    if (!panel->controls)
        return fail("Memory allocation error: Not enough memory");
    panel->controls->Clear();
    for (int i = 0; i < 2; ++i)
        if (!panel->controls->AddButton(buttons[i].id, buttons[i].at.x, buttons[i].at.y, L::kPushButtonW,
                                        L::kAcceptButtonH, buttons[i].looks.pressed.x,
                                        buttons[i].looks.pressed.y, buttons[i].looks.normal.x,
                                        buttons[i].looks.normal.y))
            return fail("Can't add button to info box");
    if (!panel->controls->AddTextBox(kTextBoxId, L::kInfoText.x, L::kInfoText.y, L::kInfoText.w,
                                     L::kInfoText.h, text.c_str(), 0))
        return fail("Can't add button to info box");
    const int result = panel->Run();
    panel->ReleasePicture();
    return result;
}

int MainClient::ShowAcceptBox(const char* text, const char* heading)
{
    // A std::string must not be built from a null pointer, so null becomes an empty text.
    const std::string body = text ? text : "";
    if (heading && *heading)
        return ShowInfoBox(std::string(heading) + "\n\n" + body, kDeclineId, false);
    return ShowInfoBox(body, kDeclineId, false);
}

int MainClient::ShowQuestionBox(const char* text)
{
    return ShowInfoBox(text ? text : "", 1, true);
}

} // namespace lumbra::mainclient
