/*
 * Shows a control's tip in a popup window, driven by mouse moves and two timers on the form's
 * window. Moved records the control under the cursor in over_ and starts the rest timer; when that
 * fires, Timer calls Show, which creates the popup and starts the watch timer. The watch then
 * polls the cursor and calls Hide once it has left the control.
 */
#include "platform/forms/tooltip.h"

#include "platform/forms/form.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/control_common.h"
#include "platform/ui/ui.h"

namespace forms {
namespace {

constexpr const char* kTipClass = "FormsToolTip";
constexpr win::COLORREF kTipBack = win::RGB(255, 255, 225);
constexpr int kPad = 3;
// The popup sits this far below the cursor's point, clear of the arrow.
constexpr int kBelowCursor = 20;

win::LRESULT TipProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam)
{
    if (msg == win::WM_PAINT) {
        win::PAINTSTRUCT ps;
        win::HDC dc = win::BeginPaint(hwnd, &ps);
        win::RECT r;
        win::GetClientRect(hwnd, &r);
        win::ui::FillSolid(dc, r, kTipBack);
        char text[512] = {};
        // The tip's text travels as the popup's window text; this buffer limits what is drawn to
        // 511 characters.
        win::GetWindowText(hwnd, text, sizeof text);
        win::HGDIOBJ old = win::SelectObject(dc, win::ui::DialogFont());
        win::SetBkMode(dc, win::TRANSPARENT);
        win::SetTextColor(dc, win::RGB(0, 0, 0));
        win::DrawText(dc, text, -1, &r, win::DT_CENTER | win::DT_VCENTER | win::DT_SINGLELINE);
        win::SelectObject(dc, old);
        win::EndPaint(hwnd, &ps);
        return 0;
    }
    // Painting fills the whole client area, so no separate erase is needed.
    if (msg == win::WM_ERASEBKGND)
        return 1;
    if (msg == win::WM_MOUSEACTIVATE)
        return win::MA_NOACTIVATE;
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

void RegisterTipClass()
{
    static const bool done = [] {
        win::WNDCLASS wc;
        wc.lpfnWndProc = TipProc;
        wc.lpszClassName = kTipClass;
        return win::RegisterClass(&wc) != 0;
    }();
    (void)done;
}

} // namespace

ToolTip::~ToolTip()
{
    Hide();
}

void ToolTip::Moved(win::POINT p)
{
    const Control* c = form_.ControlAt(p);
    // A control without a tip counts as no control, so moving onto it also hides a shown tip.
    if (c && c->ToolTipText().empty())
        c = nullptr;
    if (c != over_)
        Hide();
    over_ = c;
    // While a tip shows, the watch timer decides when it goes, so moves over the same control
    // start no new rest.
    if (!form_.Hwnd() || popup_)
        return;
    // Every move starts the rest again.
    win::KillTimer(form_.Hwnd(), kRestTimer);
    if (over_)
        win::SetTimer(form_.Hwnd(), kRestTimer, kRestMs, nullptr);
}

bool ToolTip::Timer(win::UINT_PTR id)
{
    if (id == kRestTimer) {
        // Window timers repeat, so this one is killed to fire once per rest.
        win::KillTimer(form_.Hwnd(), kRestTimer);
        if (over_ && over_->Visible() && CursorOnControl())
            Show();
        return true;
    }
    if (id == kWatchTimer) {
        // CursorOnControl comes first because it is false for a null over_, which keeps the
        // dereference after it from running.
        if (!CursorOnControl() || !over_->Visible()) {
            Hide();
            over_ = nullptr;
        }
        return true;
    }
    return false;
}

bool ToolTip::CursorOnControl() const
{
    win::POINT p;
    if (!over_ || !form_.Hwnd() || !win::GetCursorPos(&p))
        return false;
    win::ScreenToClient(form_.Hwnd(), &p);
    return form_.ControlAt(p) == over_;
}

void ToolTip::Show()
{
    RegisterTipClass();
    const std::string& text = over_->ToolTipText();
    win::POINT at;
    win::GetCursorPos(&at);
    win::HDC dc = win::GetDC(form_.Hwnd());
    win::HGDIOBJ old = win::SelectObject(dc, win::ui::DialogFont());
    win::SIZE size{};
    win::GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    win::SelectObject(dc, old);
    win::ReleaseDC(form_.Hwnd(), dc);
    // Text of 60 by 13 pixels gives a 68 by 21 window: 3 pixels of padding on each side plus 2 for
    // the border.
    popup_ =
        win::CreateWindowEx(win::WS_EX_TOOLWINDOW | win::WS_EX_TOPMOST, kTipClass, text.c_str(),
                            win::WS_POPUP | win::WS_BORDER, at.x, at.y + kBelowCursor, size.cx + 2 * kPad + 2,
                            size.cy + 2 * kPad + 2, form_.Hwnd(), nullptr, nullptr, nullptr);
    if (!popup_)
        return;
    // Shown without activation, so the keyboard focus stays where it was.
    win::ShowWindow(popup_, win::SW_SHOWNA);
    win::SetTimer(form_.Hwnd(), kWatchTimer, kWatchMs, nullptr);
}

void ToolTip::Hide()
{
    if (form_.Hwnd()) {
        win::KillTimer(form_.Hwnd(), kRestTimer);
        win::KillTimer(form_.Hwnd(), kWatchTimer);
    }
    if (popup_)
        win::DestroyWindow(popup_);
    popup_ = nullptr;
}

} // namespace forms
