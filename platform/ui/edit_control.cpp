/*
 * Runs a text edit window, single-line or multi-line, on top of an EditModel that holds the text,
 * selection, limit and style. Handle receives the window messages and turns them into model calls;
 * edits by the user then pass through Apply, and caret moves through Moved, which scroll, repaint
 * and, for edits, notify the parent. Line breaks are not stored: painting, hit testing and
 * scrolling each work them out again from the same text area and font, so these helpers must stay
 * in agreement.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/media/playsound.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/control_base.h"
#include "platform/ui/edit_model.h"

namespace win::ui {
namespace {

constexpr int kMargin = 2;       // text inset from the client edge, pixels
// Also the height of the two arrow boxes, which makes them square.
constexpr int kScrollWidth = 16; // the vertical scroll bar of a multi-line edit
constexpr LRESULT kLargeLimit = static_cast<LRESULT>(kLargestEditLimit);

// One per edit window. The scroll positions live here and not in the model, since they depend on
// the window's size and font.
struct EditState {
    EditModel model;
    char passwordChar = '*';
    bool focus = false;
    bool selecting = false; // the mouse button went down in the text
    // A byte offset into the shown text, not pixels. ScrollToCaret keeps it at or before the
    // caret.
    size_t scrollX = 0;     // first shown byte of a single line
    int topLine = 0;        // first shown line of a multi-line edit
};

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

bool HasVScroll(HWND hwnd)
{
    return (StyleOf(hwnd) & WS_VSCROLL) != 0;
}

// The text area inside the control's client, in client coordinates.
RECT TextArea(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    bool multi = (StyleOf(hwnd) & ES_MULTILINE) != 0;
    // The bar is drawn inside the client area, so its strip is taken off before the margin. A 200
    // by 100 multi-line client with a bar gives x 2 to 182 and y 2 to 98. A single line gets no
    // vertical inset because PaintEdit centres it.
    if (multi && HasVScroll(hwnd))
        r.right -= kScrollWidth;
    InflateRect(&r, -kMargin, multi ? -kMargin : 0);
    return r;
}

// Measuring with the control's font on a private memory DC.
class Measure {
public:
    // dc_ must stay declared before old_: members are initialised in declaration order, and
    // selecting the font needs the DC.
    explicit Measure(HWND hwnd) : dc_(CreateCompatibleDC(nullptr)), old_(SelectObject(dc_, ControlFont(hwnd)))
    {
    }
    ~Measure()
    {
        // The old font goes back first, so the control's font is no longer selected when the DC is
        // deleted. The font itself is not deleted here.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    // A copy would delete the same DC twice.
    Measure(const Measure&) = delete;
    Measure& operator=(const Measure&) = delete;
    int Width(std::string_view s) const
    {
        if (s.empty())
            return 0;
        SIZE sz;
        GetTextExtentPoint32(dc_, s.data(), static_cast<int>(s.size()), &sz);
        return sz.cx;
    }

private:
    HDC dc_;
    HGDIOBJ old_;
};

std::vector<EditLine> Lines(HWND hwnd, const EditState& s, const Measure& m)
{
    RECT area = TextArea(hwnd);
    // With ES_AUTOHSCROLL a width of 0 is passed, so the size of the window has no part in the
    // line breaks.
    int width = (s.model.style & ES_AUTOHSCROLL) ? 0 : area.right - area.left;
    return WrapLines(s.model.text(), width, [&](std::string_view t) { return m.Width(t); });
}

int LineOf(const std::vector<EditLine>& lines, size_t pos)
{
    for (size_t i = lines.size(); i-- > 0;)
        if (pos >= lines[i].start)
            return static_cast<int>(i);
    return 0;
}

int VisibleLines(HWND hwnd)
{
    RECT a = TextArea(hwnd);
    // Counts whole lines only: 40 pixels at a line height of 16 give 2. The minimum of 1 keeps
    // paging and scrolling working in a very low box.
    return std::max(1, static_cast<int>((a.bottom - a.top) / LineHeight(hwnd)));
}

// Keeps the caret in view after a change or move.
void ScrollToCaret(HWND hwnd, EditState& s)
{
    Measure m(hwnd);
    if (s.model.multiline()) {
        auto lines = Lines(hwnd, s, m);
        int line = LineOf(lines, s.model.caret());
        int vis = VisibleLines(hwnd);
        if (line < s.topLine)
            s.topLine = line;
        else if (line >= s.topLine + vis)
            s.topLine = line - vis + 1;
        return;
    }
    std::string shown = s.model.Shown(s.passwordChar);
    RECT a = TextArea(hwnd);
    int width = a.right - a.left;
    size_t caret = s.model.caret();
    // First pulls the view back if the caret lies before it, then drops bytes from the left until
    // the text up to the caret fits. One pixel is held back for the caret bar itself.
    s.scrollX = std::min(s.scrollX, caret);
    while (s.scrollX < caret &&
           m.Width(std::string_view(shown).substr(s.scrollX, caret - s.scrollX)) > width - 1)
        ++s.scrollX;
}

// The window layer keeps a copy of the text that automation lists: what the edit
// shows, so a password is listed as its stars.
void Mirror(HWND hwnd, const EditState& s)
{
    std::string shown = s.model.Shown(s.passwordChar);
    // Calls DefWindowProc directly; sending WM_SETTEXT would come back to Handle and overwrite the
    // model with the stars.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

void Changed(HWND hwnd, EditState& s)
{
    // The mirrored text and scroll position are brought up to date before the parent hears of the
    // change, so its handler finds them current. A parent that sets the text in reply is notified
    // again.
    Mirror(hwnd, s);
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, EN_UPDATE);
    NotifyParent(hwnd, EN_CHANGE);
}

void Moved(HWND hwnd, EditState& s)
{
    ScrollToCaret(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Beep()
{
    MessageBeep(0);
}

// Acts on what the model said.
void Apply(HWND hwnd, EditState& s, EditResult r)
{
    // A result that is neither Changed nor Refused needs no action. A refusal beeps in any case,
    // but EN_MAXTEXT goes out only when the text has reached its limit, not when a character was
    // refused for another reason.
    if (r == EditResult::Changed)
        Changed(hwnd, s);
    else if (r == EditResult::Refused) {
        if (s.model.text().size() >= s.model.limit)
            NotifyParent(hwnd, EN_MAXTEXT);
        Beep();
    }
}

// A single line refuses what no longer fits when it may not scroll.
EditResult TypeChecked(HWND hwnd, EditState& s, unsigned char ch)
{
    // The whole model is copied because typing may also replace a selection; putting the copy back
    // restores text, caret and selection together.
    EditModel before = s.model;
    EditResult r = s.model.Type(ch);
    if (r == EditResult::Changed && !s.model.multiline() && !(s.model.style & ES_AUTOHSCROLL)) {
        Measure m(hwnd);
        RECT a = TextArea(hwnd);
        // Measures what is shown, so a password is judged by the width of its stars.
        if (m.Width(s.model.Shown(s.passwordChar)) > a.right - a.left) {
            s.model = before;
            return EditResult::Refused;
        }
    }
    return r;
}

size_t PosFromPoint(HWND hwnd, EditState& s, POINT pt)
{
    Measure m(hwnd);
    RECT a = TextArea(hwnd);
    size_t start = 0, end = 0;
    int x0 = a.left;
    std::string shown = s.model.Shown(s.passwordChar);
    if (s.model.multiline()) {
        auto lines = Lines(hwnd, s, m);
        int line = s.topLine + (pt.y - a.top) / LineHeight(hwnd);
        // During a drag the mouse is captured and points can lie above or below the control, so
        // the line is clamped. Lines must give at least one entry, for empty text too, or the
        // clamp has no valid range.
        line = std::clamp(line, 0, static_cast<int>(lines.size()) - 1);
        start = lines[static_cast<size_t>(line)].start;
        end = start + lines[static_cast<size_t>(line)].length;
    } else {
        start = s.scrollX;
        end = shown.size();
        if (s.model.style & ES_CENTER)
            x0 = (a.left + a.right - m.Width(shown)) / 2;
    }
    for (size_t p = start; p < end; ++p) {
        int w0 = m.Width(std::string_view(shown).substr(start, p - start));
        int w1 = m.Width(std::string_view(shown).substr(start, p + 1 - start));
        // The middle of a character decides: for one drawn from x = 10 to 18, a click at 13 lands
        // before it and a click at 14 after it.
        if (pt.x < x0 + (w0 + w1) / 2)
            return p;
    }
    return end;
}

void DrawScrollBar(HDC dc, const RECT& bar, int top, int total, int visible)
{
    FillSolid(dc, bar, SysColor(COLOR_SCROLLBAR));
    RECT up{bar.left, bar.top, bar.right, bar.top + kScrollWidth};
    RECT down{bar.left, bar.bottom - kScrollWidth, bar.right, bar.bottom};
    for (const RECT& b : {up, down}) {
        FillSolid(dc, b, SysColor(COLOR_BTNFACE));
        DrawEdge3d(dc, b, false);
    }
    // Arrow heads: small triangles of rows.
    int cx = (bar.left + bar.right) / 2;
    // Row i is 2 * i + 1 pixels wide, giving 1, 3, 5, 7. The upper arrow grows downwards from its
    // tip, the lower one upwards.
    for (int i = 0; i < 4; ++i) {
        FillSolid(dc, RECT{cx - i, up.top + 6 + i, cx + i + 1, up.top + 7 + i}, SysColor(COLOR_BTNTEXT));
        FillSolid(dc, RECT{cx - i, down.bottom - 7 - i, cx + i + 1, down.bottom - 6 - i},
                  SysColor(COLOR_BTNTEXT));
    }
    int track = (down.top - up.bottom);
    // No thumb when everything fits or the track has no room for the smallest one. This also keeps
    // maxTop above zero for the division below.
    if (total <= visible || track <= 8)
        return;
    // The thumb's share of the track equals the visible share of the lines. With track 68, 40
    // lines and 10 visible, it is 17 high; at top 15 of 30 it sits 51 * 15 / 30 = 25 pixels down,
    // and at top 30 it ends with the track.
    int thumb = std::max(8, track * visible / total);
    int maxTop = total - visible;
    int y = up.bottom + (track - thumb) * std::min(top, maxTop) / maxTop;
    RECT t{bar.left, y, bar.right, y + thumb};
    FillSolid(dc, t, SysColor(COLOR_BTNFACE));
    DrawEdge3d(dc, t, false);
}

void PaintEdit(HWND hwnd)
{
    EditState* sp = StateOf<EditState>(hwnd);
    PaintScope p(hwnd);
    if (!sp)
        return;
    EditState& s = *sp;
    HDC dc = p.dc();
    RECT client = p.client();
    bool enabled = IsWindowEnabled(hwnd);
    // Read-only and disabled boxes ask the parent for static colours, so they look like labels
    // unless the parent answers otherwise.
    UINT colorMsg = (s.model.readOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH brush = AskColors(hwnd, dc, colorMsg);
    FillRect(dc, &client, brush);
    // Set after the parent was asked, so grey wins over the parent's text colour in a disabled
    // box.
    if (!enabled)
        SetTextColor(dc, SysColor(COLOR_GRAYTEXT));
    // Remembered because drawRun changes the DC's text colour; ordinary runs and the caret use
    // this one.
    COLORREF textColour = GetTextColor(dc);
    Measure m(hwnd);
    RECT a = TextArea(hwnd);
    int lh = LineHeight(hwnd);
    std::string shown = s.model.Shown(s.passwordChar);
    size_t ss = s.model.selStart(), se = s.model.selEnd();
    bool showSel = s.focus || (s.model.style & ES_NOHIDESEL);
    SetBkMode(dc, TRANSPARENT);
    auto drawRun = [&](int x, int y, size_t from, size_t to) {
        // Draws shown[from, to) with the selected part highlighted; returns nothing.
        int cx = x;
        // Clamping the selection into the run yields three pieces, of which only the middle one is
        // selected. For run 5 to 12 and selection 3 to 8 the cuts are 5, 5, 8, 12: nothing, then 5
        // to 8 highlighted, then 8 to 12 plain.
        size_t cuts[4] = {from, std::clamp(ss, from, to), std::clamp(se, from, to), to};
        for (int k = 0; k < 3; ++k) {
            size_t b = cuts[k], e = cuts[k + 1];
            if (e <= b)
                continue;
            std::string_view part = std::string_view(shown).substr(b, e - b);
            int w = m.Width(part);
            bool sel = showSel && k == 1;
            if (sel) {
                FillSolid(dc, RECT{cx, y, cx + w, y + lh}, SysColor(COLOR_HIGHLIGHT));
                SetTextColor(dc, SysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, textColour);
            }
            TextOut(dc, cx, y, part.data(), static_cast<int>(part.size()));
            cx += w;
        }
    };
    int caretX = -1, caretY = 0;
    if (s.model.multiline()) {
        auto lines = Lines(hwnd, s, m);
        int vis = VisibleLines(hwnd);
        // One line more than fits whole, so a partly visible last line is drawn as well.
        for (int i = s.topLine; i < static_cast<int>(lines.size()) && i < s.topLine + vis + 1; ++i) {
            const EditLine& l = lines[static_cast<size_t>(i)];
            int y = a.top + (i - s.topLine) * lh;
            drawRun(a.left, y, l.start, l.start + l.length);
            if (LineOf(lines, s.model.caret()) == i) {
                caretX = a.left + m.Width(std::string_view(shown).substr(l.start, s.model.caret() - l.start));
                caretY = y;
            }
        }
        // Drawn after the text, so it covers whatever ran into its strip.
        if (HasVScroll(hwnd)) {
            RECT bar{client.right - kScrollWidth, client.top, client.right, client.bottom};
            DrawScrollBar(dc, bar, s.topLine, static_cast<int>(lines.size()), vis);
        }
    } else {
        int y = (client.top + client.bottom - lh) / 2;
        int x = a.left;
        if (s.model.style & (ES_CENTER | ES_RIGHT)) {
            int w = m.Width(shown);
            x = (s.model.style & ES_CENTER) ? (a.left + a.right - w) / 2 : a.right - w;
            // Centred and right-aligned text is placed by its full width, so it has to be drawn
            // from the first byte.
            s.scrollX = 0;
        }
        drawRun(x, y, s.scrollX, shown.size());
        caretX = x + m.Width(std::string_view(shown).substr(s.scrollX, s.model.caret() - s.scrollX));
        caretY = y;
    }
    // The caret is a bar one pixel wide, painted with the text. It is left out while something is
    // selected, and caretX stays -1 when its line is not among those drawn.
    if (s.focus && caretX >= 0 && ss == se)
        FillSolid(dc, RECT{caretX, caretY, caretX + 1, caretY + lh}, textColour);
}

void Scroll(HWND hwnd, EditState& s, int lines)
{
    Measure m(hwnd);
    int total = static_cast<int>(Lines(hwnd, s, m).size());
    int maxTop = std::max(0, total - VisibleLines(hwnd));
    // Clamping here lets callers pass amounts far too large in order to reach either end. The
    // caret does not move with the view.
    int top = std::clamp(s.topLine + lines, 0, maxTop);
    if (top != s.topLine) {
        s.topLine = top;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void VerticalMove(HWND hwnd, EditState& s, int by, bool extend)
{
    Measure m(hwnd);
    auto lines = Lines(hwnd, s, m);
    int line = LineOf(lines, s.model.caret());
    // The column is counted in bytes, not pixels, and is not remembered between moves: going from
    // column 12 to a line of length 5 puts the caret at 5, and the next move starts from there.
    size_t col = s.model.caret() - lines[static_cast<size_t>(line)].start;
    int target = std::clamp(line + by, 0, static_cast<int>(lines.size()) - 1);
    const EditLine& t = lines[static_cast<size_t>(target)];
    s.model.MoveTo(t.start + std::min(col, t.length), extend);
    Moved(hwnd, s);
}

bool KeyDown(HWND hwnd, EditState& s, WPARAM vk)
{
    // The high bit of GetKeyState means the key is down; the low bit is only the toggle state.
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    bool multi = s.model.multiline();
    // A read-only box scrolls with the keys; its caret stays where it is.
    if (multi && s.model.readOnly()) {
        switch (vk) {
        case VK_UP:
            Scroll(hwnd, s, -1);
            return true;
        case VK_DOWN:
            Scroll(hwnd, s, 1);
            return true;
        case VK_PRIOR:
            Scroll(hwnd, s, -VisibleLines(hwnd));
            return true;
        case VK_NEXT:
            Scroll(hwnd, s, VisibleLines(hwnd));
            return true;
        case VK_HOME:
            // A million lines up or down stands for the start or end; Scroll cuts it to the real
            // range.
            if (ctrl)
                Scroll(hwnd, s, -1 << 20);
            return true;
        case VK_END:
            if (ctrl)
                Scroll(hwnd, s, 1 << 20);
            return true;
        default:
            break;
        }
    }
    switch (vk) {
    case VK_LEFT:
        s.model.Left(shift);
        Moved(hwnd, s);
        return true;
    case VK_RIGHT:
        s.model.Right(shift);
        Moved(hwnd, s);
        return true;
    case VK_HOME:
        s.model.MoveTo(0, shift);
        Moved(hwnd, s);
        return true;
    case VK_END:
        s.model.MoveTo(s.model.text().size(), shift);
        Moved(hwnd, s);
        return true;
    case VK_UP:
        if (multi)
            VerticalMove(hwnd, s, -1, shift);
        return true;
    case VK_DOWN:
        if (multi)
            VerticalMove(hwnd, s, 1, shift);
        return true;
    case VK_PRIOR:
        if (multi)
            VerticalMove(hwnd, s, -VisibleLines(hwnd), shift);
        return true;
    case VK_NEXT:
        if (multi)
            VerticalMove(hwnd, s, VisibleLines(hwnd), shift);
        return true;
    case VK_DELETE:
        // The clipboard keys send messages to the window instead of calling the model, so the
        // read-only and password rules in Handle apply to them as well.
        if (shift)
            SendMessage(hwnd, WM_CUT, 0, 0);
        else
            Apply(hwnd, s, s.model.Delete());
        return true;
    case VK_INSERT:
        if (ctrl)
            SendMessage(hwnd, WM_COPY, 0, 0);
        else if (shift)
            SendMessage(hwnd, WM_PASTE, 0, 0);
        return true;
    default:
        return false;
    }
}

void CharTyped(HWND hwnd, EditState& s, WPARAM ch)
{
    switch (ch) {
    case 3: // Ctrl+C
        SendMessage(hwnd, WM_COPY, 0, 0);
        return;
    case 22: // Ctrl+V
        SendMessage(hwnd, WM_PASTE, 0, 0);
        return;
    case 24: // Ctrl+X
        SendMessage(hwnd, WM_CUT, 0, 0);
        return;
    case 8:
        Apply(hwnd, s, s.model.Backspace());
        return;
    default:
        break;
    }
    // Must come before the cast, which keeps only the low byte: 0x141 would otherwise be typed as
    // 0x41, an A.
    if (ch > 0xFF)
        return;
    Apply(hwnd, s, TypeChecked(hwnd, s, static_cast<unsigned char>(ch)));
}

LRESULT Handle(HWND hwnd, EditState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A program may change the style bits (ES_PASSWORD, ES_NUMBER) at any time.
    s.model.style = StyleOf(hwnd);
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        s.model.style = cs ? static_cast<DWORD>(cs->style) : 0;
        // The name may be a resource number in place of a pointer, which must not be read as a
        // string. The text goes straight into the model, so creation sends no change
        // notifications.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s.model.SetText(cs->lpszName);
        return TRUE;
    }
    case WM_CREATE:
        // Replaces the window layer's copy of the creation text with what the edit shows, without
        // notifying the parent.
        Mirror(hwnd, s);
        return 0;
    case WM_PAINT:
        PaintEdit(hwnd);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETTEXT:
        s.model.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        s.scrollX = 0;
        Changed(hwnd, s);
        return TRUE;
    case WM_GETTEXT: {
        auto* buf = reinterpret_cast<LPSTR>(lParam);
        // The size counts the closing zero. A size of 0 has to leave here, since subtracting 1
        // from it would wrap to a huge count. With size 4, "hello" is copied as "hel" and 3 is
        // returned.
        if (!buf || wParam == 0)
            return 0;
        size_t n = std::min(s.model.text().size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buf, s.model.text().data(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.model.text().size());
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        // Lets a multi-line box with ES_WANTRETURN receive Enter itself; otherwise the dialog
        // manager uses it for the default button.
        if (s.model.multiline() && (s.model.style & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFOCUS:
        // Set before the repaint and the notification, since PaintEdit decides by this flag
        // whether to show the caret and selection.
        s.focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focus = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, EN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, s, wParam);
        return 0;
    case WM_CHAR:
        CharTyped(hwnd, s, wParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        bool shift = (wParam & MK_SHIFT) != 0;
        s.model.MoveTo(PosFromPoint(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), shift);
        s.selecting = true;
        // Capture keeps the moves and the button release coming when the pointer leaves the
        // control, so a drag can go on outside it.
        SetCapture(hwnd);
        Moved(hwnd, s);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.selecting) {
            s.model.MoveTo(PosFromPoint(hwnd, s, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
            Moved(hwnd, s);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s.selecting) {
            s.selecting = false;
            // The capture may have passed to another window meanwhile; that one is left alone.
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        return 0;
    case WM_MOUSEWHEEL: {
        int delta = static_cast<SHORT>(HIWORD(wParam));
        // Turning the wheel away from the user gives a positive delta and scrolls up: 120 gives -3
        // lines. Multiplying before dividing keeps fine steps, so a delta of 40 still gives -1.
        if (s.model.multiline())
            Scroll(hwnd, s, -3 * delta / WHEEL_DELTA);
        return 0;
    }
    case WM_VSCROLL:
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            Scroll(hwnd, s, -1);
            break;
        case SB_LINEDOWN:
            Scroll(hwnd, s, 1);
            break;
        case SB_PAGEUP:
            Scroll(hwnd, s, -VisibleLines(hwnd));
            break;
        case SB_PAGEDOWN:
            Scroll(hwnd, s, VisibleLines(hwnd));
            break;
        case SB_TOP:
            Scroll(hwnd, s, -1 << 20);
            break;
        case SB_BOTTOM:
            Scroll(hwnd, s, 1 << 20);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // The message carries an absolute line but Scroll takes a distance: position 30 with
            // topLine 12 becomes 18 lines down.
            Scroll(hwnd, s, static_cast<SHORT>(HIWORD(wParam)) - s.topLine);
            break;
        default:
            break;
        }
        return 0;
    case WM_NCHITTEST:
        return HTCLIENT;
    case WM_COPY:
        // An empty selection leaves the clipboard as it was.
        if (!(s.model.style & ES_PASSWORD) && s.model.selStart() != s.model.selEnd())
            SetClipboardText(s.model.Selected());
        return 0;
    case WM_CUT:
        if (s.model.readOnly() || (s.model.style & ES_PASSWORD))
            return 0;
        // Copies first, while the selection still exists; the replacement below removes it.
        SendMessage(hwnd, WM_COPY, 0, 0);
        Apply(hwnd, s, s.model.ReplaceSel("", true));
        return 0;
    case WM_CLEAR:
        Apply(hwnd, s, s.model.ReplaceSel("", true));
        return 0;
    case WM_PASTE: {
        if (s.model.readOnly())
            return 0;
        std::string t = ClipboardText();
        Apply(hwnd, s, s.model.ReplaceSel(t, true));
        return 0;
    }
    case EM_GETSEL: {
        auto st = static_cast<DWORD>(s.model.selStart());
        auto en = static_cast<DWORD>(s.model.selEnd());
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = st;
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = en;
        // The return value has only 16 bits for each end, so larger positions are held at 0xFFFF.
        // A caller with longer text has to use the pointers, either of which may be null.
        return MAKELONG(static_cast<WORD>(std::min<DWORD>(st, 0xFFFF)),
                        static_cast<WORD>(std::min<DWORD>(en, 0xFFFF)));
    }
    case EM_SETSEL:
        // Going through int turns a 32-bit 0xFFFFFFFF held in a wider parameter into -1, the value
        // programs pass for the end of the text.
        s.model.SetSel(static_cast<long>(static_cast<int>(wParam)),
                       static_cast<long>(static_cast<int>(lParam)));
        Moved(hwnd, s);
        return 0;
    case EM_REPLACESEL: {
        // The limit holds for what a program inserts too; the caret follows the text.
        EditResult r = s.model.ReplaceSel(lParam ? reinterpret_cast<LPCSTR>(lParam) : "", false);
        // Does not go through Apply, so a refused insertion neither beeps nor sends EN_MAXTEXT.
        if (r == EditResult::Changed)
            Changed(hwnd, s);
        return 0;
    }
    case EM_LIMITTEXT: {
        size_t n = static_cast<size_t>(wParam);
        // Zero asks for the largest limit, and larger requests are cut to it. Text already longer
        // than the new limit is not shortened here.
        s.model.limit = (n == 0 || n > kLargestEditLimit) ? kLargestEditLimit : n;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(std::min<size_t>(s.model.limit, kLargeLimit));
    case EM_SETREADONLY: {
        DWORD style = StyleOf(hwnd);
        style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
        // The window's own style has to change too: Handle reloads the model's style from it on
        // each message, so a change made only in the model would be lost.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>(style));
        s.model.style = style;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case EM_SETPASSWORDCHAR:
        s.passwordChar = static_cast<char>(wParam);
        // The mirrored copy is made of the password characters, so it has to be built again.
        Mirror(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        return static_cast<unsigned char>(s.passwordChar);
    case EM_GETMODIFY:
        return s.model.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        s.model.modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT: {
        Measure m(hwnd);
        // Counts lines after wrapping, so the answer can change with the window's width while the
        // text stays the same.
        return static_cast<LRESULT>(s.model.multiline() ? Lines(hwnd, s, m).size() : 1);
    }
    case EM_GETFIRSTVISIBLELINE:
        // A single line has no top line to report and gives its first shown byte instead.
        return s.model.multiline() ? s.topLine : static_cast<LRESULT>(s.scrollX);
    case EM_LINESCROLL:
        if (s.model.multiline())
            Scroll(hwnd, s, static_cast<int>(lParam));
        return TRUE;
    case EM_SCROLL:
        SendMessage(hwnd, WM_VSCROLL, wParam, 0);
        return TRUE;
    case EM_SCROLLCARET:
        Moved(hwnd, s);
        return TRUE;
    case EM_GETRECT:
        if (lParam)
            *reinterpret_cast<RECT*>(lParam) = TextArea(hwnd);
        return 0;
    case EM_CANUNDO:
        // No earlier text is kept that could be brought back.
        return FALSE;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

constexpr ControlClass<EditState> kEdit{.handle = Handle};

} // namespace

LRESULT EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kEdit, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
