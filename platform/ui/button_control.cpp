/*
 * Implements the button window class: push buttons, check boxes, radio buttons, group boxes and
 * owner-drawn buttons, told apart by the type bits of the window style. Each window has a
 * ButtonState that Handle changes and PaintButton draws from; a change invalidates the window and
 * the drawing follows with WM_PAINT. Mouse, space bar, keyboard focus on a radio button and
 * BM_CLICK all end in Clicked, which updates the mark of the automatic kinds and then notifies the
 * parent. The dialog functions at the end work through BM_SETCHECK and BM_GETCHECK, so they need
 * no access to the state.
 */
#include <string>

#include "platform/ui/control_base.h"
#include "platform/ui/dialog_nav.h"

namespace win::ui {
namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;   // held down with the pointer over it or the space bar
    // Stays true while the pointer is dragged off the button, when pushed turns false; that is how
    // the button can go down again when the pointer comes back.
    bool tracking = false; // the mouse button went down on it
    bool focus = false;
};

// Read from the style at each use, not stored, because BM_SETSTYLE can change the kind of a living
// button.
DWORD Kind(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & BS_TYPEMASK;
}

bool IsCheckKind(DWORD k)
{
    return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE;
}
bool IsRadioKind(DWORD k)
{
    return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

std::string Text(HWND hwnd)
{
    char buf[512] = {};
    GetWindowText(hwnd, buf, sizeof buf);
    return buf;
}

void DrawCheckMark(HDC dc, const RECT& box, COLORREF c)
{
    // Seven columns of a two-pixel-high tick.
    static const int kRise[7] = {2, 3, 4, 3, 2, 1, 0};
    // Larger values lie lower. Column 0 covers rows 7 to 9 of the box, column 2 is the lowest with
    // rows 9 to 11, and column 6 ends the long stroke at rows 5 to 7.
    for (int i = 0; i < 7; ++i) {
        int x = box.left + 3 + i;
        int y = box.top + 3 + kRise[i] + 2;
        FillSolid(dc, RECT{x, y, x + 1, y + 3}, c);
    }
}

void PaintButton(HWND hwnd)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    ButtonState* s = StateOf<ButtonState>(hwnd);
    // A copy, so that messages sent to the parent during the painting cannot change the state
    // halfway through the drawing.
    ButtonState st = s ? *s : ButtonState{};
    DWORD kind = Kind(hwnd);
    bool enabled = IsWindowEnabled(hwnd);
    std::string text = Text(hwnd);
    // The parent draws the whole button, focus included, from the itemState flags. It must do so
    // inside this SendMessage, since the DC belongs to this paint and di is a local.
    if (kind == BS_OWNERDRAW) {
        DRAWITEMSTRUCT di;
        di.CtlType = ODT_BUTTON;
        di.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
        di.itemAction = ODA_DRAWENTIRE;
        di.itemState =
            (st.pushed ? ODS_SELECTED : 0) | (enabled ? 0 : ODS_DISABLED) | (st.focus ? ODS_FOCUS : 0);
        di.hwndItem = hwnd;
        di.hDC = dc;
        di.rcItem = r;
        SendMessage(GetParent(hwnd), WM_DRAWITEM, static_cast<WPARAM>(di.CtlID),
                    reinterpret_cast<LPARAM>(&di));
        return;
    }
    // Push buttons fill themselves with COLOR_BTNFACE, so the brush matters only to the group box,
    // check box and radio kinds.
    HBRUSH brush = AskColors(hwnd, dc, WM_CTLCOLORBTN);
    COLORREF textColour = enabled ? SysColor(COLOR_BTNTEXT) : SysColor(COLOR_GRAYTEXT);
    if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON) {
        FillSolid(dc, r, SysColor(COLOR_BTNFACE));
        RECT edge = r;
        if (kind == BS_DEFPUSHBUTTON) {
            FillSolid(dc, RECT{r.left, r.top, r.right, r.top + 1}, SysColor(COLOR_WINDOWFRAME));
            FillSolid(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, SysColor(COLOR_WINDOWFRAME));
            FillSolid(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, SysColor(COLOR_WINDOWFRAME));
            FillSolid(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, SysColor(COLOR_WINDOWFRAME));
            // The default button's one-pixel frame takes the outermost ring; the 3-D edge moves
            // inside it so that neither covers the other.
            InflateRect(&edge, -1, -1);
        }
        if (st.pushed) {
            FillSolid(dc, RECT{edge.left, edge.top, edge.right, edge.top + 1}, SysColor(COLOR_BTNSHADOW));
            FillSolid(dc, RECT{edge.left, edge.top, edge.left + 1, edge.bottom}, SysColor(COLOR_BTNSHADOW));
        } else {
            DrawEdge3d(dc, edge, false);
        }
        // The label moves one pixel right and down while pushed, in step with the shadow lines at
        // the top and left.
        RECT tr = r;
        if (st.pushed)
            OffsetRect(&tr, 1, 1);
        SetTextColor(dc, textColour);
        DrawLabel(dc, hwnd, text, tr, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (st.focus) {
            RECT f = r;
            InflateRect(&f, -4, -4);
            // Every second pixel is set, which gives a dotted focus rectangle four pixels inside
            // the button.
            for (LONG x = f.left; x < f.right; x += 2) {
                SetPixel(dc, x, f.top, SysColor(COLOR_BTNTEXT));
                SetPixel(dc, x, f.bottom - 1, SysColor(COLOR_BTNTEXT));
            }
            for (LONG y = f.top; y < f.bottom; y += 2) {
                SetPixel(dc, f.left, y, SysColor(COLOR_BTNTEXT));
                SetPixel(dc, f.right - 1, y, SysColor(COLOR_BTNTEXT));
            }
        }
        return;
    }
    FillRect(dc, &r, brush);
    if (kind == BS_GROUPBOX) {
        int th = LineHeight(hwnd);
        // The frame starts half a text line down, so that its top line runs through the middle of
        // the caption: with a line height of 16 it lies 8 pixels below the top.
        RECT frame{r.left, r.top + th / 2, r.right, r.bottom};
        FillSolid(dc, RECT{frame.left, frame.top, frame.right - 1, frame.top + 1}, SysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{frame.left, frame.top, frame.left + 1, frame.bottom - 1},
                  SysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{frame.left, frame.bottom - 2, frame.right - 1, frame.bottom - 1},
                  SysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{frame.right - 2, frame.top, frame.right - 1, frame.bottom - 1},
                  SysColor(COLOR_BTNSHADOW));
        // The light lines lie one pixel right of and below the dark ones, which makes the frame
        // look engraved.
        FillSolid(dc, RECT{frame.left + 1, frame.bottom - 1, frame.right, frame.bottom},
                  SysColor(COLOR_BTNHIGHLIGHT));
        FillSolid(dc, RECT{frame.right - 1, frame.top + 1, frame.right, frame.bottom},
                  SysColor(COLOR_BTNHIGHLIGHT));
        if (!text.empty()) {
            HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
            int w = TextWidth(dc, text);
            SelectObject(dc, old);
            // The caption's background is filled first to break the frame line behind it, with two
            // pixels to spare on each side. For a text 40 wide it runs from left + 8 to left + 52,
            // and the text starts at left + 10.
            RECT tr{r.left + 8, r.top, r.left + 8 + w + 4, r.top + th};
            FillRect(dc, &tr, brush);
            SetTextColor(dc, textColour);
            DrawLabel(dc, hwnd, text, RECT{tr.left + 2, tr.top, tr.right, tr.bottom},
                      DT_LEFT | DT_SINGLELINE);
        }
        return;
    }
    // Check boxes and radio buttons: a 13-pixel mark left of the text.
    int cy = (r.top + r.bottom) / 2;
    // Centred on the middle row: in a window 20 high cy is 10, and the box covers rows 4 to 16,
    // thirteen in all.
    RECT box{r.left, cy - 6, r.left + 13, cy + 7};
    COLORREF inside = (enabled && !st.pushed) ? SysColor(COLOR_WINDOW) : SysColor(COLOR_BTNFACE);
    if (IsRadioKind(kind)) {
        HBRUSH fill = CreateSolidBrush(inside);
        HPEN pen = CreatePen(PS_SOLID, 1, SysColor(COLOR_BTNSHADOW));
        HGDIOBJ ob = SelectObject(dc, fill);
        HGDIOBJ op = SelectObject(dc, pen);
        Ellipse(dc, box.left, box.top, box.right - 1, box.bottom - 1);
        // The old pen and brush go back into the DC before the deletes, because a GDI object must
        // not be deleted while it is selected.
        SelectObject(dc, op);
        SelectObject(dc, ob);
        DeleteObject(pen);
        DeleteObject(fill);
        if (st.check == BST_CHECKED) {
            HBRUSH dot = CreateSolidBrush(enabled ? SysColor(COLOR_WINDOWTEXT) : SysColor(COLOR_GRAYTEXT));
            HGDIOBJ od = SelectObject(dc, dot);
            HGDIOBJ np = SelectObject(dc, GetStockObject(NULL_PEN));
            Ellipse(dc, box.left + 4, box.top + 4, box.left + 9, box.top + 9);
            SelectObject(dc, np);
            SelectObject(dc, od);
            DeleteObject(dot);
        }
    } else {
        FillSolid(dc, box, inside);
        DrawEdge3d(dc, box, true);
        if (st.check == BST_CHECKED)
            DrawCheckMark(dc, box, enabled ? SysColor(COLOR_WINDOWTEXT) : SysColor(COLOR_GRAYTEXT));
        else if (st.check == BST_INDETERMINATE)
            FillSolid(dc, RECT{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3},
                      SysColor(COLOR_BTNSHADOW));
    }
    RECT tr{box.right + 4, r.top, r.right, r.bottom};
    SetTextColor(dc, textColour);
    DrawLabel(dc, hwnd, text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    if (st.focus && !text.empty()) {
        HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
        int w = TextWidth(dc, text);
        SelectObject(dc, old);
        for (LONG x = tr.left - 1; x < tr.left + w + 1; x += 2)
            SetPixel(dc, x, r.bottom - 1, SysColor(COLOR_BTNTEXT));
    }
}

// Changes the mark without telling the parent; only Clicked sends BN_CLICKED. An unchanged value
// causes no repaint.
void SetCheck(HWND hwnd, UINT check)
{
    ButtonState* s = StateOf<ButtonState>(hwnd);
    if (!s || s->check == check)
        return;
    s->check = check;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// What a completed click does before BN_CLICKED goes out.
void Clicked(HWND hwnd)
{
    DWORD kind = Kind(hwnd);
    ButtonState* s = StateOf<ButtonState>(hwnd);
    // Only automatic kinds change their own mark. A three-state box steps from unchecked (0) to
    // checked (1) to indeterminate (2) and back to 0. For BS_CHECKBOX, BS_3STATE and
    // BS_RADIOBUTTON the parent just gets the notice and sets the mark itself.
    if (s && kind == BS_AUTOCHECKBOX)
        SetCheck(hwnd, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    else if (s && kind == BS_AUTO3STATE)
        SetCheck(hwnd, (s->check + 1) % 3);
    else if (kind == BS_AUTORADIOBUTTON) {
        // The group's other automatic radio buttons are cleared by message, which sends no
        // BN_CLICKED, so the program hears only of the button that was chosen.
        for (HWND m : GroupMembers(hwnd))
            if (m != hwnd && ButtonKind(m) == static_cast<int>(BS_AUTORADIOBUTTON))
                SendMessage(m, BM_SETCHECK, BST_UNCHECKED, 0);
        SetCheck(hwnd, BST_CHECKED);
    }
    // Sent last, so that a parent asking for the mark gets the new one. The handler may destroy
    // the window, so nothing here or in Handle touches the state after this.
    NotifyParent(hwnd, BN_CLICKED);
}

// Does nothing when the state is the same, so mouse moves within a held button and repeated space
// key-downs cause no repaints.
void SetPushed(HWND hwnd, bool pushed)
{
    ButtonState* s = StateOf<ButtonState>(hwnd);
    if (!s || s->pushed == pushed)
        return;
    s->pushed = pushed;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The coordinates are signed: under capture a pointer left of the button gives a negative x, which
// must not be read as a large positive one. The right and bottom edges count as outside.
bool Inside(HWND hwnd, LPARAM lParam)
{
    RECT r;
    GetClientRect(hwnd, &r);
    return PtInRect(&r, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
}

// A press with the mouse goes through three messages: button down sets tracking and takes the
// capture, moves show whether a release would count, and button up clicks only when it happens
// inside. The space bar uses pushed alone, without tracking.
LRESULT Handle(HWND hwnd, ButtonState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    switch (msg) {
    case WM_PAINT:
        PaintButton(hwnd);
        return 0;
    case WM_SETTEXT:
        // The default procedure stores the new text first; the repaint then reads it back through
        // GetWindowText.
        result = DefWindowProc(hwnd, msg, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return result;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    // Tells the dialog's keyboard handling what the control is: which button is the default one,
    // which are radio buttons, and that a group box is no button to stop at.
    case WM_GETDLGCODE: {
        DWORD kind = Kind(hwnd);
        if (kind == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadioKind(kind))
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (kind == BS_GROUPBOX)
            return DLGC_STATIC;
        return DLGC_BUTTON;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focus = msg == WM_SETFOCUS;
        // When the focus leaves while the space bar is held, the key-up goes to another window, so
        // the button is let go without a click. A mouse press is left to the capture messages.
        if (msg == WM_KILLFOCUS && s.pushed && !s.tracking)
            s.pushed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        // Arriving on a radio button by keyboard checks it, as a click would.
        if (msg == WM_SETFOCUS && Kind(hwnd) == BS_AUTORADIOBUTTON && GetCapture() != hwnd &&
            SendMessage(hwnd, BM_GETCHECK, 0, 0) != BST_CHECKED && (GetKeyState(VK_LBUTTON) & 0x8000) == 0)
            Clicked(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (Kind(hwnd) == BS_GROUPBOX)
            return 0;
        s.tracking = true;
        // Taken before SetFocus, because the WM_SETFOCUS case looks at the capture to tell a mouse
        // press from arrival by keyboard. Otherwise an automatic radio button could click on focus
        // and again on release.
        SetCapture(hwnd);
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        SetPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s.tracking)
            SetPushed(hwnd, Inside(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!s.tracking)
            return 0;
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to this window; that
        // case then finds no press to cancel.
        s.tracking = false;
        bool inside = Inside(hwnd, lParam);
        // Let go before Clicked, so that the button is not left looking pushed while the parent's
        // handler runs, perhaps with a modal box.
        SetPushed(hwnd, false);
        if (GetCapture() == hwnd)
            ReleaseCapture();
        if (inside)
            Clicked(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // The capture went elsewhere during a press, so the press is dropped with no click.
        if (s.tracking) {
            s.tracking = false;
            SetPushed(hwnd, false);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE)
            SetPushed(hwnd, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            // A space that went down in another window and comes up here finds pushed false and
            // does not click.
            if (s.pushed) {
                SetPushed(hwnd, false);
                Clicked(hwnd);
            }
        }
        return 0;
    case WM_CHAR:
        return 0;
    case BM_GETCHECK:
        return static_cast<LRESULT>(s.check);
    case BM_SETCHECK: {
        DWORD kind = Kind(hwnd);
        if (!IsCheckKind(kind) && !IsRadioKind(kind))
            return 0;
        // A value the kind cannot show becomes checked: 2 sent to a plain check box is stored as
        // 1, while a three-state box keeps it. The parent is not notified.
        UINT v = static_cast<UINT>(wParam);
        if (v > BST_INDETERMINATE || (v == BST_INDETERMINATE && kind != BS_3STATE && kind != BS_AUTO3STATE))
            v = BST_CHECKED;
        SetCheck(hwnd, v);
        return 0;
    }
    case BM_GETSTATE:
        // The mark is in the low two bits with the flags above it: checked, pushed and focused
        // together give 1 + 4 + 8 = 13.
        return static_cast<LRESULT>(s.check | (s.pushed ? BST_PUSHED : 0) | (s.focus ? BST_FOCUS : 0));
    case BM_SETSTATE:
        // Changes the look only; letting go this way does not click.
        SetPushed(hwnd, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        // Only the low 16 bits, where the button styles are, get replaced; window styles such as
        // WS_VISIBLE and WS_TABSTOP stay. 0x50010000 with wParam 1 becomes 0x50010001.
        style = (style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case BM_CLICK:
        // Goes straight to the click, without showing the button pushed; a disabled button ignores
        // it.
        if (IsWindowEnabled(hwnd))
            Clicked(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

constexpr ControlClass<ButtonState> kButton{.handle = Handle};

} // namespace

LRESULT ButtonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kButton, hwnd, msg, wParam, lParam);
}

} // namespace win::ui

namespace win {

// FALSE means only that the dialog has no such control. Setting the mark this way sends the dialog
// no BN_CLICKED.
BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND c = GetDlgItem(dialog, id);
    if (!c)
        return FALSE;
    SendMessage(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    HWND c = GetDlgItem(dialog, id);
    // A missing control gives 0, the same as an unchecked one.
    return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    // Both ends are included and ids without a control are skipped. With 101 to 103 and checkId
    // 102, 101 and 103 are cleared and 102 is checked; a checkId outside the range clears them
    // all.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(dialog, id))
            SendMessage(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

} // namespace win
