// The kit's input: button press and release, the cursor, the TAB walk, and the window
// procedures of its child windows.
#include "lumbra/mainclient/ControlProcs.h"
#include "lumbra/mainclient/ControlSet.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/activation.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

namespace {

constexpr win::WPARAM kEnterKey = 13;
constexpr win::WPARAM kEscapeKey = 27;

// Both window procedures drop these. The text given at creation still gets in, because the
// procedures are installed after CreateWindowEx has returned.
bool SwallowedEverywhere(win::UINT message)
{
    return message == win::WM_SETTEXT || message == win::WM_CUT || message == win::WM_COPY ||
           message == win::WM_PASTE;
}

} // namespace

win::LRESULT InputFieldProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    // AddInputField stores the field pointer and the edit's own procedure before it installs this
    // one; both are needed to pass a message on.
    auto* field = reinterpret_cast<InputField*>(win::GetWindowLongPtr(window, win::GWLP_USERDATA));
    if (!field || !field->originalProc)
        return win::DefWindowProc(window, message, wParam, lParam);
    if (message == win::WM_KEYUP && wParam == win::VK_TAB) {
        // Only a request is noted here; the focus moves when TabStep next runs.
        if (field->owner)
            field->owner->RequestTab();
        return 0;
    }
    if (message == win::WM_KEYUP && (wParam == kEnterKey || wParam == kEscapeKey)) {
        const win::HWND main = win::GetParent(window);
        // The focus leaves the field before the key is posted, so the main window has it when the
        // posted pair arrives. The release itself still goes on to the edit below.
        win::SetFocus(main);
        win::PostMessage(main, win::WM_KEYDOWN, wParam, 0);
        win::PostMessage(main, win::WM_KEYUP, wParam, 0);
    } else if ((message == win::WM_CHAR && wParam == '\t') || SwallowedEverywhere(message)) {
        return 0;
    } else if (message == win::WM_DESTROY) {
        // Clear waits on this flag before it frees the field; the message still goes on to the
        // edit's own procedure.
        field->destroyed = true;
    }
    return win::CallWindowProc(field->originalProc, window, message, wParam, lParam);
}

win::LRESULT TextBoxProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    // Here the user data is the edit's previous procedure itself, not a control pointer as in
    // InputFieldProc.
    const auto own = reinterpret_cast<win::WNDPROC>(win::GetWindowLongPtr(window, win::GWLP_USERDATA));
    if (message == win::WM_SETFOCUS) {
        win::SetFocus(win::GetParent(window));
        return 0;
    }
    if (SwallowedEverywhere(message))
        return 0;
    return own ? win::CallWindowProc(own, window, message, wParam, lParam)
               : win::DefWindowProc(window, message, wParam, lParam);
}

int ControlSet::HitTest(int x, int y)
{
    // The first button added wins where two overlap. Both edges count: x 5 with width 10 matches 5
    // to 15.
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
        const Control* k = c->data;
        if (k && k->kind == kControlButton && x >= k->x && x <= k->x + k->width && y >= k->y &&
            y <= k->y + k->height)
            return k->id;
    }
    return 0;
}

void ControlSet::UpdateCursor()
{
    if (HitTest(mouseX, mouseY) != 0 && host.handCursor)
        win::SetCursor(host.handCursor);
    else
        win::SetCursor(win::LoadCursor(nullptr, win::IDC_ARROW));
}

int ControlSet::OnMouse(int x, int y, bool leftDown)
{
    // A call nested in this one, say out of a host callback, returns 0 and leaves the press state
    // alone.
    if (busy)
        return 0;
    busy = true;
    const int hit = HitTest(x, y);
    // Clear leaves the position at 0, 0, so the first move after it sets the cursor.
    const bool fromOrigin = mouseX == 0 && mouseY == 0;
    prevMouseX = mouseX;
    prevMouseY = mouseY;
    mouseX = x;
    mouseY = y;
    if (fromOrigin && x != 0 && y != 0)
        UpdateCursor();
    // A held button looks pressed only while the mouse is over it; id 0 draws nothing.
    DrawButton(pressedId, pressedId == hit);
    if (leftDown && !pressed) {
        // A press beside every button stores 0 but still sets pressed, so sliding onto a button
        // with the mouse held does not press it.
        pressedId = hit;
        DrawButton(pressedId, true);
        clickedId = 0;
        pressed = true;
        if (hit != 0 && host.playWave)
            host.playWave(kButtonWave);
    }
    if (!leftDown && pressed) {
        DrawButton(pressedId, false);
        clickedId = pressedId;
        pressedId = 0;
        pressed = false;
    }
    int result = 0;
    if (clickedId != 0) {
        // Pressed on 7 and released on 7 gives 7; released on 9 or beside the buttons gives 0. The
        // press state is reset either way.
        if (hit != 0 && hit == clickedId) {
            win::SetCursor(win::LoadCursor(nullptr, win::IDC_ARROW));
            result = clickedId;
        }
        pressed = false;
        clickedId = 0;
        pressedId = 0;
    }
    busy = false;
    return result;
}

void ControlSet::FocusNextField()
{
    const win::HWND focus = win::GetFocus();
    InputField* first = nullptr;
    bool takeNext = false;
    for (PointerCell<Control>* c = controls.First(); c; c = c->next.get()) {
        Control* k = c->data;
        if (!k || k->kind != kControlInputField)
            continue;
        auto* f = static_cast<InputField*>(k);
        if (!first)
            first = f;
        if (takeNext) {
            win::SetFocus(f->window);
            return;
        }
        if (f->window && f->window == focus)
            takeNext = true;
    }
    // The last field had the focus, or none did: the first field takes it.
    if (first && first->window)
        win::SetFocus(first->window);
}

void ControlSet::TabStep()
{
    // RequestTab sets a flag, not a count, so several TABs before one step move the focus once.
    if (tabRequest != 1)
        return;
    FocusNextField();
    tabRequest = 0;
}

} // namespace lumbra::mainclient
