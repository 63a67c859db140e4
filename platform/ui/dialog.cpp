/*
 * Builds dialogs from templates, runs them and gives them their standard behaviour. Create makes
 * the window and its controls; DialogClassProc attaches a DialogState on WM_NCCREATE, offers later
 * messages to the dialog's own procedure and passes what that declines to DefDlgProc.
 * RunModalDialog disables the owner and loops, with IsDialogMessage handling the keyboard, until
 * EndDialog marks the state as ended. The dialog's procedure can destroy the window during a call,
 * so code that runs after one looks the state up again by handle instead of keeping the pointer.
 */
#include "platform/ui/dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/media/playsound.h"
#include "platform/ui/control_common.h"
#include "platform/ui/dialog_nav.h"
#include "platform/ui/resources.h"

namespace win {
namespace {

constexpr const char* kDialogClass = "#32770";

struct DialogState {
    DLGPROC proc = nullptr;
    bool modal = false;
    // Set by EndDialog and polled by the modal loop; result means something only once this is
    // true.
    bool ended = false;
    INT_PTR result = 0;
    // Cleared before each call of the dialog procedure and returned when that procedure answers
    // nonzero.
    LRESULT msgResult = 0;
    // The button Enter presses when no push button has the focus: IDOK until Create meets a
    // default push button or DM_SETDEFID names another.
    int defId = IDOK;
    int templateId = 0;
    // The control that had the focus when the dialog was deactivated. It may have been destroyed
    // since, so it is tested with IsWindow before use.
    HWND lastFocus = nullptr;
};

ui::ControlStore<DialogState>& States()
{
    static ui::ControlStore<DialogState> s;
    return s;
}

std::string& LastError()
{
    // Each thread has its own text. Create clears it on entry, so it describes the latest attempt
    // on that thread.
    static thread_local std::string e;
    return e;
}

// What CreateWindowEx hands the dialog's own procedure.
struct CreateParams {
    DLGPROC proc = nullptr;
    int templateId = 0;
};

int ToPixelsX(int du)
{
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. Multiplying first keeps the precision: with a base of 6, 7 units give 42 / 4 = 10,
    // while dividing first would give 6.
    return du * kDialogBaseX / 4;
}
int ToPixelsY(int du)
{
    return du * kDialogBaseY / 8;
}

// Messages whose answer the dialog procedure returns itself rather than through
// DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg)
{
    // The colour messages have consecutive numbers, so one range test covers them. Their answer is
    // a brush handle, which must reach the sender unchanged.
    return msg == WM_INITDIALOG || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) ||
           msg == WM_GETDLGCODE;
}

HWND FirstTabStop(HWND dialog)
{
    return GetNextDlgTabItem(dialog, nullptr, FALSE);
}

void FocusControl(HWND control)
{
    // Accepting null lets callers pass the result of a tab stop search without checking it.
    if (!control)
        return;
    SetFocus(control);
    // A control that reports DLGC_HASSETSEL, such as an edit field, gets its whole text selected,
    // so typing replaces it.
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
}

HWND TopLevelOf(HWND hwnd)
{
    // Climbs from a child window to the window that holds it. RunModalDialog needs this because
    // disabling only a child would leave the rest of its top-level window open to input.
    while (hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && GetParent(hwnd))
        hwnd = GetParent(hwnd);
    return hwnd;
}

void PressButton(HWND dialog, int id)
{
    // The command goes straight to the dialog, not through the button, so it works even when no
    // control has this id; lParam is then null.
    HWND button = GetDlgItem(dialog, id);
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
}

HWND Create(const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM init, bool modal)
{
    LastError().clear();
    if (!t) {
        LastError() = "no such dialog template";
        return nullptr;
    }
    // Checking every class before any window exists means that an unknown class fails without the
    // dialog procedure having run.
    for (const DialogItemTemplate& item : t->items) {
        WNDCLASS wc;
        if (!GetClassInfo(nullptr, item.className, &wc)) {
            LastError() = "dialog " + std::to_string(t->id) + ": control " + std::to_string(item.id) +
                          " has the unknown class \"" + (item.className ? item.className : "") + "\"";
            std::fprintf(stderr, "%s\n", LastError().c_str());
            return nullptr;
        }
    }
    // The dialog stays hidden until its controls exist and WM_INITDIALOG has been handled, so it
    // is never seen half built.
    DWORD style = t->style & ~WS_VISIBLE;
    bool child = (style & WS_CHILD) != 0;
    DWORD exStyle = t->exStyle | ((style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0) | WS_EX_CONTROLPARENT;
    // The template gives the client size. AdjustWindowRectEx grows the rectangle outwards, which
    // can make left and top negative, so the window size is taken as a difference.
    RECT r{0, 0, ToPixelsX(t->cx), ToPixelsY(t->cy)};
    if (!child)
        AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int w = r.right - r.left, h = r.bottom - r.top;
    int x = ToPixelsX(t->x), y = ToPixelsY(t->y);
    if (!child) {
        // Placed inside its owner's client area, or centred (on the owner, or on
        // the screen when it has none).
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        // A hidden or minimised owner has no useful position, so the screen is used for centring
        // instead.
        if (owner && IsWindowVisible(owner) && !IsIconic(owner))
            GetWindowRect(owner, &area);
        // A position of 0,0 counts as none given. For an area from 100 to 900 and a width of 300,
        // x becomes 100 + (800 - 300) / 2 = 350.
        if ((style & DS_CENTER) || !owner || (t->x == 0 && t->y == 0)) {
            x = area.left + ((area.right - area.left) - w) / 2;
            y = area.top + ((area.bottom - area.top) - h) / 2;
        } else {
            POINT o{0, 0};
            ClientToScreen(owner, &o);
            x += o.x;
            y += o.y;
        }
        // A dialog larger than its area would start at a negative offset; the clamp keeps its
        // title bar and top left corner on the screen.
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
    }
    // These live on the stack, so they are valid only during CreateWindowEx; DialogClassProc
    // copies them on WM_NCCREATE.
    CreateParams params{proc, t->id};
    HWND dlg = CreateWindowEx(exStyle, kDialogClass, t->caption, style, x, y, w, h, owner, nullptr, nullptr,
                              &params);
    if (!dlg) {
        LastError() = "the dialog window could not be made";
        return nullptr;
    }
    if (DialogState* s = States().Get(dlg))
        s->modal = modal;
    HFONT font = ui::DialogFont();
    // Stored directly, not sent as WM_SETFONT, so the dialog procedure does not see a font message
    // for the dialog itself.
    ui::SetControlFont(dlg, font);
    for (const DialogItemTemplate& item : t->items) {
        // A control must be a child whatever its template says. For a child window the menu
        // argument carries the control id.
        DWORD cs = (item.style | WS_CHILD) & ~WS_POPUP;
        HWND c =
            CreateWindowEx(item.exStyle, item.className, item.text ? item.text : "", cs, ToPixelsX(item.x),
                           ToPixelsY(item.y), ToPixelsX(item.cx), ToPixelsY(item.cy), dlg,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(item.id)), nullptr, nullptr);
        if (!c) {
            LastError() = "dialog " + std::to_string(t->id) + ": control " + std::to_string(item.id) +
                          " could not be made";
            std::fprintf(stderr, "%s\n", LastError().c_str());
            // Destroying the dialog also destroys the controls already made.
            DestroyWindow(dlg);
            return nullptr;
        }
        SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
        // If several controls are default push buttons, the last one in the template wins.
        if (ui::ButtonKind(c) == static_cast<int>(BS_DEFPUSHBUTTON))
            if (DialogState* s = States().Get(dlg))
                s->defId = item.id;
    }
    HWND first = FirstTabStop(dlg);
    // Sent only now because the procedure expects to find all its controls. It may also destroy
    // the dialog; Create then returns null without setting an error text.
    LRESULT focus = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init);
    if (!IsWindow(dlg))
        return nullptr;
    // A nonzero answer leaves the focus to Create. The first tab stop is searched for again
    // because the procedure may have disabled or hidden controls.
    if (focus && first)
        FocusControl(FirstTabStop(dlg));
    // The template is tested because the local style has lost this bit. A dialog already ended in
    // WM_INITDIALOG is not shown.
    if (t->style & WS_VISIBLE) {
        DialogState* s = States().Get(dlg);
        if (!s || !s->ended)
            ShowWindow(dlg, SW_SHOW);
    }
    return dlg;
}

// A control's border lies outside its client area, on the dialog's own surface:
// the dialog draws it around the control.
void DrawControlFrames(HWND dialog, HDC dc)
{
    for (HWND c : ui::DialogControls(dialog)) {
        if (!IsWindowVisible(c))
            continue;
        DWORD style = static_cast<DWORD>(GetWindowLong(c, GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLong(c, GWL_EXSTYLE));
        if (!(style & WS_BORDER) && !(ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)))
            continue;
        RECT w;
        GetWindowRect(c, &w);
        POINT a{w.left, w.top}, b{w.right, w.bottom};
        // GetWindowRect answers in screen coordinates, while the DC draws in the dialog's client
        // coordinates.
        ScreenToClient(dialog, &a);
        ScreenToClient(dialog, &b);
        RECT f{a.x, a.y, b.x, b.y};
        if (ex & WS_EX_CLIENTEDGE) {
            ui::DrawEdge3d(dc, f, true);
            // The edge just drawn is two pixels wide; shrinking by that much puts a WS_BORDER
            // frame inside it instead of over it.
            InflateRect(&f, -2, -2);
        } else if (ex & WS_EX_STATICEDGE) {
            ui::FillSolid(dc, RECT{f.left, f.top, f.right, f.top + 1}, ui::SysColor(COLOR_BTNSHADOW));
            ui::FillSolid(dc, RECT{f.left, f.top, f.left + 1, f.bottom}, ui::SysColor(COLOR_BTNSHADOW));
            ui::FillSolid(dc, RECT{f.left, f.bottom - 1, f.right, f.bottom},
                          ui::SysColor(COLOR_BTNHIGHLIGHT));
            ui::FillSolid(dc, RECT{f.right - 1, f.top, f.right, f.bottom}, ui::SysColor(COLOR_BTNHIGHLIGHT));
            InflateRect(&f, -1, -1);
        }
        if (style & WS_BORDER) {
            HBRUSH frame = CreateSolidBrush(ui::SysColor(COLOR_WINDOWFRAME));
            FrameRect(dc, &f, frame);
            DeleteObject(frame);
        }
    }
}

} // namespace

LONG GetDialogBaseUnits()
{
    // The horizontal base is in the low word, the vertical one in the high word.
    return MAKELONG(kDialogBaseX, kDialogBaseY);
}

BOOL MapDialogRect(HWND, RECT* rect)
{
    // The window is not consulted: one pair of base units serves all dialogs.
    if (!rect)
        return FALSE;
    *rect =
        RECT{ToPixelsX(rect->left), ToPixelsY(rect->top), ToPixelsX(rect->right), ToPixelsY(rect->bottom)};
    return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ui::HandleFontMessage(dialog, msg, wParam, lParam, &result))
        return result;
    DialogState* s = States().Get(dialog);
    switch (msg) {
    case WM_CLOSE:
        // The close box is a cancel, whether the dialog has a Cancel button or not.
        PressButton(dialog, IDCANCEL);
        return 0;
    case WM_ERASEBKGND: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkColor(dc, ui::SysColor(COLOR_BTNFACE));
        SetTextColor(dc, ui::SysColor(COLOR_WINDOWTEXT));
        // The dialog asks itself, so its procedure can supply a brush. If it declines, the message
        // ends in the case below that returns 0, and the button face brush is used.
        LRESULT b = SendMessage(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog));
        HBRUSH brush = b ? reinterpret_cast<HBRUSH>(b) : GetSysColorBrush(COLOR_BTNFACE);
        RECT r;
        GetClientRect(dialog, &r);
        FillRect(dc, &r, brush);
        // Drawn after the fill, which would otherwise paint over the frames.
        DrawControlFrames(dialog, dc);
        return 1;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND f = GetFocus();
            // Only a control of this dialog is remembered; a focus that has already moved
            // elsewhere leaves the earlier value in place.
            if (s && f && IsChild(dialog, f))
                s->lastFocus = f;
        } else if (s && s->lastFocus && IsWindow(s->lastFocus)) {
            // Plain SetFocus, not FocusControl, so an edit field keeps its caret and selection
            // when the user comes back to the dialog.
            SetFocus(s->lastFocus);
        } else {
            FocusControl(FirstTabStop(dialog));
        }
        return 0;
    case WM_SETFOCUS:
        if (s && s->lastFocus && IsWindow(s->lastFocus))
            SetFocus(s->lastFocus);
        else
            FocusControl(FirstTabStop(dialog));
        return 0;
    case DM_GETDEFID:
        // DC_HASDEFID in the high word lets the caller tell a real id from a window that gave no
        // answer.
        return s ? MAKELONG(static_cast<WORD>(s->defId), DC_HASDEFID) : 0;
    case DM_SETDEFID: {
        if (!s)
            return FALSE;
        // Only the two plain push button styles are swapped, so a check box or another kind of
        // button named as default keeps its style.
        if (HWND old = GetDlgItem(dialog, s->defId);
            old && ui::ButtonKind(old) == static_cast<int>(BS_DEFPUSHBUTTON))
            SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        s->defId = static_cast<int>(wParam);
        if (HWND now = GetDlgItem(dialog, s->defId);
            now && ui::ButtonKind(now) == static_cast<int>(BS_PUSHBUTTON))
            SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is a
        // direction, nonzero for the previous tab stop.
        HWND to = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
        FocusControl(to);
        return 0;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // Zero means no brush was chosen, so AskColors falls back to a system colour brush.
        return 0;
    default:
        return DefWindowProc(dialog, msg, wParam, lParam);
    }
}

namespace ui {

LRESULT DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_NCCREATE) {
        // The state must exist before the messages that follow during creation. A window of this
        // class made without CreateParams keeps a null procedure and gets only the default
        // handling.
        DialogState* s = States().Make(hwnd);
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpCreateParams) {
            auto* p = static_cast<const CreateParams*>(cs->lpCreateParams);
            s->proc = p->proc;
            s->templateId = p->templateId;
        }
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    DialogState* s = States().Get(hwnd);
    DLGPROC proc = s ? s->proc : nullptr;
    if (proc && msg != WM_NCDESTROY) {
        // Keeps an earlier message's result from leaking into this one. A message sent to the same
        // dialog from inside the procedure clears it too, so SetDialogMsgResult belongs just
        // before the procedure returns.
        if (s)
            s->msgResult = 0;
        INT_PTR r = proc(hwnd, msg, wParam, lParam);
        if (r) {
            if (ReturnsDirectly(msg))
                return r;
            // The procedure may have destroyed the dialog, which erases the state s points to.
            DialogState* after = States().Get(hwnd);
            return after ? after->msgResult : 0;
        }
    }
    if (msg == WM_NCDESTROY) {
        // The procedure gets this last message while the state still exists, and its answer is
        // ignored. The font is forgotten here because DefDlgProc is not reached.
        if (proc)
            proc(hwnd, msg, wParam, lParam);
        ForgetControlFont(hwnd);
        States().Erase(hwnd);
        return 0;
    }
    return DefDlgProc(hwnd, msg, wParam, lParam);
}

std::string LastDialogError()
{
    return LastError();
}

bool IsDialogWindow(HWND hwnd)
{
    // True from WM_NCCREATE until the end of WM_NCDESTROY, the span in which the window has a
    // state.
    return States().Get(hwnd) != nullptr;
}

int DialogTemplateId(HWND hwnd)
{
    DialogState* s = States().Get(hwnd);
    // Zero for a window that is no dialog, and for a dialog window made without CreateParams.
    return s ? s->templateId : 0;
}

} // namespace ui

void SetDialogMsgResult(HWND dialog, LRESULT result)
{
    if (DialogState* s = States().Get(dialog))
        s->msgResult = result;
}

HWND CreateDialogIndirectParam(HINSTANCE, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init)
{
    return Create(tmpl, owner, proc, init, false);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init)
{
    // An unknown name needs no check here if the search gives null: Create reports that as a
    // missing template.
    return CreateDialogIndirectParam(instance, ui::FindDialogTemplate(templateName), owner, proc, init);
}

namespace ui {

INT_PTR RunModalDialog(const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init)
{
    // Returns -1 when Create gives no window, the value passed to EndDialog when the dialog ends
    // normally, and 0 when it is destroyed without EndDialog.
    owner = TopLevelOf(owner);
    if (!tmpl) {
        LastError() = "no such dialog template";
        return -1;
    }
    // The caller's template is const, so the visible bit is cleared in a copy. Create then leaves
    // the dialog hidden, and it is shown below.
    DialogTemplate shown = *tmpl;
    shown.style &= ~WS_VISIBLE;
    // The owner is disabled before WM_INITDIALOG, as the dialog's procedure expects.
    bool disableOwner = owner && IsWindowEnabled(owner);
    // Only an owner that was enabled is disabled and later enabled again. One already disabled by
    // an outer modal dialog therefore stays so when this one closes.
    if (disableOwner)
        EnableWindow(owner, FALSE);
    HWND dlg = Create(&shown, owner, proc, init, true);
    if (!dlg) {
        if (disableOwner)
            EnableWindow(owner, TRUE);
        return -1;
    }
    DialogState* s = States().Get(dlg);
    // A dialog ended during WM_INITDIALOG is never shown, but its result is still collected below.
    if (s && !s->ended) {
        ShowWindow(dlg, SW_SHOW);
        SetActiveWindow(dlg);
        HWND f = GetFocus();
        // A focus already inside the dialog, perhaps set by its procedure, is left alone.
        if (!f || !IsChild(dlg, f))
            FocusControl(FirstTabStop(dlg));
    }
    ModalLoop loop;
    // Captures the handle, not the state pointer, which would dangle once the window is destroyed.
    // A missing state also ends the loop.
    loop.done = [dlg] {
        DialogState* st = States().Get(dlg);
        return !st || st->ended;
    };
    loop.preTranslate = [dlg](MSG& m) { return IsDialogMessage(dlg, &m) != FALSE; };
    RunModalLoop(loop);
    s = States().Get(dlg);
    INT_PTR result = s && s->ended ? s->result : 0;
    // The owner is enabled before the dialog goes, so activation can return to it.
    if (disableOwner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dlg)) {
        ShowWindow(dlg, SW_HIDE);
        DestroyWindow(dlg);
    }
    if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    return result;
}

} // namespace ui

INT_PTR DialogBoxIndirectParam(HINSTANCE, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM init)
{
    // A dialog with no owner takes the active window, so that it stays in front of it
    // and keeps it from input.
    if (!owner)
        owner = GetActiveWindow();
    return ui::RunModalDialog(tmpl, owner, proc, init);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM init)
{
    return DialogBoxIndirectParam(instance, ui::FindDialogTemplate(templateName), owner, proc, init);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* s = States().Get(dialog);
    if (!s)
        return FALSE;
    // This only records the result: a modal dialog is destroyed by RunModalDialog once its loop
    // ends, so the calling procedure can go on using the window. A modeless one is just hidden,
    // and destroying it is left to its creator.
    s->ended = true;
    s->result = result;
    if (!s->modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    // FALSE means the message is not for this dialog and the caller must dispatch it. TRUE means
    // it was used up or dispatched here, so dispatching it again would deliver it twice.
    if (!msg || !dialog || !IsWindow(dialog))
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    HWND focus = GetFocus();
    // A focus in another window counts as none, so that window's key wishes do not affect this
    // dialog.
    if (focus && focus != dialog && !IsChild(dialog, focus))
        focus = nullptr;
    // The message goes along so that the control can decide by the key. The answer gates the steps
    // below; DLGC_WANTALLKEYS keeps even Enter and Escape for the control.
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(msg)) : 0;
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
        switch (msg->wParam) {
        case VK_TAB:
            // Leaving the switch sends the key on to the dispatch at the end, so the control
            // receives it.
            if (code & DLGC_WANTTAB)
                break;
            FocusControl(GetNextDlgTabItem(dialog, focus, shift ? TRUE : FALSE));
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if ((code & DLGC_WANTARROWS) || !focus)
                break;
            {
                bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                HWND next = GetNextDlgGroupItem(dialog, focus, back ? TRUE : FALSE);
                // With nowhere to move to, the arrow key is still used up.
                if (next && next != focus)
                    FocusControl(next);
            }
            return TRUE;
        case VK_RETURN: {
            // A focused push button is pressed; otherwise the default button.
            int id = IDOK;
            // Without a focused push button the dialog's default id is used, and IDOK if the
            // dialog names none.
            if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                id = GetDlgCtrlID(focus);
            else if (LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
                     HIWORD(static_cast<DWORD_PTR>(def)) == DC_HASDEFID)
                id = LOWORD(static_cast<DWORD_PTR>(def));
            HWND button = GetDlgItem(dialog, id);
            // A disabled button blocks Enter with a beep. A missing button does not: the command
            // is still sent with its id.
            if (button && !IsWindowEnabled(button)) {
                MessageBeep(0);
                return TRUE;
            }
            PressButton(dialog, id);
            return TRUE;
        }
        case VK_ESCAPE:
            // Escape cancels even when the Cancel button is hidden or disabled.
            PressButton(dialog, IDCANCEL);
            return TRUE;
        default:
            break;
        }
    }
    // Alt with a character is always looked up. A plain character is looked up only when the
    // focused control does not want characters, so typing in an edit field triggers nothing; space
    // is left out so that it reaches the focused control.
    if (msg->message == WM_SYSCHAR || (msg->message == WM_CHAR && focus && !(code & DLGC_WANTCHARS) &&
                                       msg->wParam > ' ' && msg->wParam < 0x80)) {
        HWND target = ui::ControlForMnemonic(dialog, static_cast<char>(msg->wParam));
        if (target) {
            int kind = ui::ButtonKind(target);
            FocusControl(target);
            // A group box or a control that is no button only passes on the focus; other buttons
            // are clicked as well.
            if (kind >= 0 && kind != static_cast<int>(BS_GROUPBOX))
                SendMessage(target, BM_CLICK, 0, 0);
            return TRUE;
        }
        if (msg->message == WM_SYSCHAR)
            return TRUE;
    }
    // The WM_CHAR made from a key press is posted, so it comes through here as a message of its
    // own and meets the mnemonic test then.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text)
{
    HWND c = GetDlgItem(dialog, id);
    return c ? SetWindowText(c, text) : FALSE;
}

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c) {
        // Emptying the buffer keeps the caller from reading old text when the control is missing.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(c, buffer, size));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
    std::string t = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemText(dialog, id, t.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Cleared first so that every early return reports failure. The value 0 alone cannot tell a
    // failure from a typed 0.
    if (translated)
        *translated = FALSE;
    char buf[64] = {};
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return 0;
    GetWindowText(c, buf, sizeof buf);
    const char* p = buf;
    while (*p == ' ')
        ++p;
    bool neg = false;
    if (isSigned && *p == '-') {
        neg = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // Testing after each digit keeps v far from overflowing 64 bits. The signed limit is one
        // above the largest int, so that the digits of -2147483648 pass.
        if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull))
            return 0;
    }
    while (*p == ' ')
        ++p;
    // Rejects trailing text such as "12a", and 2147483648 without a minus sign when signed.
    if (*p || (isSigned && !neg && v > 0x7FFFFFFFull))
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits because 2147483648 does not fit an int. "-5" comes back as 0xFFFFFFFB,
    // which the caller casts to int.
    return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND c = GetDlgItem(dialog, id);
    // A missing control gives 0, which looks the same as a control that answered 0.
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

} // namespace win
