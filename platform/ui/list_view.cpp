/*
 * Runs a list control with a row of header buttons over rows of cells, scrolled by whole rows
 * vertically and by pixels sideways. ListViewProc passes messages through ControlProc to Handle,
 * which works on the window's ListViewState. The layout is not stored: BarsOf derives it from the
 * client size, columns and rows, and painting, clamping and hit testing share its answer so that
 * they agree. The scrolling messages first move top or left freely, then call Clamp, then repaint.
 * Selection lives in the rows' state bits, and SetState changes it and can report the change to
 * the parent.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/common_controls.h"
#include "platform/ui/control_base.h"
#include "platform/ui/scroll_bar.h"

namespace win::ui {
namespace {

constexpr int kScrollWidth = 16;

struct Column {
    std::string text;
    int width = 60;
    int fmt = LVCFMT_LEFT;
};

struct Row {
    // Entry 0 is the item's own text, later ones are its subitems. A row may hold fewer cells than
    // there are columns: Cell adds them when they are first written, and Paint leaves the missing
    // ones blank.
    std::vector<std::string> cells;
    LPARAM param = 0;
    UINT state = 0;
};

struct ListViewState {
    std::vector<Column> columns;
    std::vector<Row> rows;
    // Index of the row drawn directly under the header, counted in rows and not pixels.
    int top = 0;
    int left = 0; // pixels scrolled sideways
    DWORD exStyle = 0;
    int pressedColumn = -1; // a header button held down
};

int RowHeight(HWND hwnd)
{
    return LineHeight(hwnd) + 3;
}

int HeaderHeight(HWND hwnd)
{
    return LineHeight(hwnd) + 6;
}

int TotalWidth(const ListViewState& s)
{
    int w = 0;
    for (const Column& c : s.columns)
        w += c.width;
    return w;
}

// The bars the rows and columns need: a vertical one when the rows do not fit, a
// horizontal one (along the bottom) when the columns do not; each takes room from the
// other's test.
struct Bars {
    bool vertical = false;
    bool horizontal = false;
    int right = 0;  // the rows' right edge
    int bottom = 0; // and bottom edge
};

// The horizontal bar is decided first at full width, then the vertical one in the height that is
// left. If the vertical bar takes the width the columns needed, the horizontal bar is added and
// the rows are tested again. For example, columns of 190 in a client width of 200 fit at first; a
// vertical bar leaves 184, so both bars appear.
Bars BarsOf(HWND hwnd, const ListViewState& s)
{
    RECT r;
    GetClientRect(hwnd, &r);
    const int rows = static_cast<int>(s.rows.size()), total = TotalWidth(s);
    const int hh = HeaderHeight(hwnd), rh = RowHeight(hwnd);
    // At least one row counts as fitting, so a list of one row gets no vertical bar however low
    // the window is.
    auto fits = [&](int bottom) { return rows <= std::max(1, static_cast<int>((bottom - hh) / rh)); };
    Bars b;
    b.horizontal = total > r.right;
    b.vertical = !fits(r.bottom - (b.horizontal ? kScrollWidth : 0));
    if (b.vertical && !b.horizontal && total > r.right - kScrollWidth) {
        b.horizontal = true;
        b.vertical = !fits(r.bottom - kScrollWidth);
    }
    b.right = b.vertical ? r.right - kScrollWidth : r.right;
    b.bottom = b.horizontal ? r.bottom - kScrollWidth : r.bottom;
    return b;
}

// Counts the whole rows between the header and the bottom edge. The result is at least 1, so a
// page key still moves in a very low window and Clamp can still bring the last row to the top.
int PerPage(HWND hwnd, const ListViewState& s)
{
    return std::max(1, static_cast<int>((BarsOf(hwnd, s).bottom - HeaderHeight(hwnd)) / RowHeight(hwnd)));
}

// Brings top and left back into range after a change to them or to the rows. With 50 rows and 12
// to a page, top stops at 38; with columns 300 wide and a right edge at 184, left stops at 116.
// Where everything fits, the limit is 0.
void Clamp(HWND hwnd, ListViewState& s)
{
    s.top = std::clamp(s.top, 0, std::max(0, static_cast<int>(s.rows.size()) - PerPage(hwnd, s)));
    s.left = std::clamp(s.left, 0, std::max(0, TotalWidth(s) - BarsOf(hwnd, s).right));
}

// Expects the new state to be stored already: SendMessage runs the parent's handler before it
// returns, and a parent that asks the list about this item from there sees the new value.
void NotifyChange(HWND hwnd, int item, UINT oldState, UINT newState)
{
    NMLISTVIEW n;
    n.hdr.hwndFrom = hwnd;
    n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    n.hdr.code = LVN_ITEMCHANGED;
    n.iItem = item;
    n.uOldState = oldState;
    n.uNewState = newState;
    n.uChanged = LVIF_STATE;
    SendMessage(GetParent(hwnd), WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Changes just the bits named in mask, taking their values from state. When the change selects a
// row, the others lose their selection first, with their own notifications, so the parent hears of
// the loss before the gain and may find no row selected in between.
void SetState(HWND hwnd, ListViewState& s, int item, UINT state, UINT mask, bool notify)
{
    // A single selection: selecting one row clears the others.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED))
        for (int i = 0; i < static_cast<int>(s.rows.size()); ++i)
            if (i != item && (s.rows[static_cast<size_t>(i)].state & LVIS_SELECTED)) {
                UINT old = s.rows[static_cast<size_t>(i)].state;
                // The focus bit goes together with the selection, even when the mask names
                // LVIS_SELECTED alone.
                s.rows[static_cast<size_t>(i)].state &= ~(LVIS_SELECTED | LVIS_FOCUSED);
                if (notify)
                    NotifyChange(hwnd, i, old, s.rows[static_cast<size_t>(i)].state);
            }
    if (item < 0 || item >= static_cast<int>(s.rows.size()))
        return;
    Row& r = s.rows[static_cast<size_t>(item)];
    UINT old = r.state;
    // Bits outside the mask survive. A row that is focused (1) and selected (2), given state 0 and
    // mask 2, becomes (3 & ~2) | 0 = 1 and keeps its focus.
    r.state = (r.state & ~mask) | (state & mask);
    if (notify && old != r.state)
        NotifyChange(hwnd, item, old, r.state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The header column under x, or -1.
int ColumnAt(const ListViewState& s, int x)
{
    // Here x counts from the start of the first column, not from the window's edge, so callers add
    // s.left. With widths 60 and 100, x = 60 already belongs to column 1, and x = 160 gives -1.
    int left = 0;
    for (size_t i = 0; i < s.columns.size(); ++i) {
        if (x >= left && x < left + s.columns[i].width)
            return static_cast<int>(i);
        left += s.columns[i].width;
    }
    return -1;
}

void Paint(HWND hwnd, ListViewState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    FillRect(dc, &r, AskColors(hwnd, dc, WM_CTLCOLORLISTBOX));
    COLORREF text = GetTextColor(dc);
    int hh = HeaderHeight(hwnd), rh = RowHeight(hwnd);
    const Bars bars = BarsOf(hwnd, s);
    int right = bars.right;
    // Header and cells both start at minus the scroll offset, which keeps them lined up while
    // scrolling sideways.
    int x = -s.left;
    for (size_t ci = 0; ci < s.columns.size(); ++ci) {
        const Column& c = s.columns[ci];
        RECT h{x, 0, std::min(x + c.width, right), hh};
        bool pushed = static_cast<int>(ci) == s.pressedColumn;
        FillSolid(dc, h, SysColor(COLOR_BTNFACE));
        DrawEdge3d(dc, h, pushed);
        SetTextColor(dc, SysColor(COLOR_BTNTEXT));
        RECT tr{h.left + 5, h.top, h.right - 4, h.bottom};
        if (pushed)
            OffsetRect(&tr, 1, 1);
        DrawLabel(dc, hwnd, c.text, tr, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        x += c.width;
    }
    // The strip after the last column is filled as one blank button, so the header reaches the
    // rows' right edge.
    if (x < right) {
        RECT rest{x, 0, right, hh};
        FillSolid(dc, rest, SysColor(COLOR_BTNFACE));
        DrawEdge3d(dc, rest, false);
    }
    for (int i = s.top; i < static_cast<int>(s.rows.size()); ++i) {
        int y = hh + (i - s.top) * rh;
        // A row that starts above the bottom edge is still drawn, with its cells cut off there.
        if (y >= bars.bottom)
            break;
        const Row& row = s.rows[static_cast<size_t>(i)];
        bool sel = (row.state & LVIS_SELECTED) != 0;
        int cx = -s.left;
        for (size_t c = 0; c < s.columns.size(); ++c) {
            const Column& col = s.columns[c];
            RECT cell{cx, y, std::min(cx + col.width, right), std::min(y + rh, bars.bottom)};
            // Without LVS_EX_FULLROWSELECT a selected row shows its highlight in the first column
            // alone.
            bool hl = sel && (c == 0 || (s.exStyle & LVS_EX_FULLROWSELECT));
            if (hl)
                FillSolid(dc, cell, SysColor(COLOR_HIGHLIGHT));
            SetTextColor(dc, hl ? SysColor(COLOR_HIGHLIGHTTEXT) : text);
            UINT align = col.fmt == LVCFMT_RIGHT ? DT_RIGHT : col.fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
            if (c < row.cells.size())
                DrawLabel(dc, hwnd, row.cells[c], RECT{cell.left + 5, cell.top, cell.right - 5, cell.bottom},
                          align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            // The line comes last in the cell, on its lowest pixel row, so that the highlight does
            // not cover it.
            if (s.exStyle & LVS_EX_GRIDLINES)
                FillSolid(dc, RECT{cell.left, cell.bottom - 1, cell.right, cell.bottom},
                          SysColor(COLOR_3DLIGHT));
            cx += col.width;
        }
    }
    if (bars.vertical) {
        // The vertical bar starts at the top of the window, beside the header, and stops above the
        // horizontal bar. The mouse code relies on this layout.
        RECT b{right, 0, r.right, bars.bottom};
        FillSolid(dc, b, SysColor(COLOR_SCROLLBAR));
        RECT up{b.left, b.top, b.right, b.top + kScrollWidth};
        RECT down{b.left, b.bottom - kScrollWidth, b.right, b.bottom};
        for (const RECT& a : {up, down}) {
            FillSolid(dc, a, SysColor(COLOR_BTNFACE));
            DrawEdge3d(dc, a, false);
        }
    }
    if (bars.horizontal) {
        RECT b{0, bars.bottom, right, r.bottom};
        FillSolid(dc, b, SysColor(COLOR_SCROLLBAR));
        RECT leftArrow{b.left, b.top, b.left + kScrollWidth, b.bottom};
        RECT rightArrow{b.right - kScrollWidth, b.top, b.right, b.bottom};
        for (const RECT& a : {leftArrow, rightArrow}) {
            FillSolid(dc, a, SysColor(COLOR_BTNFACE));
            DrawEdge3d(dc, a, false);
        }
        // The thumb: the visible share of the columns.
        const int track = b.right - b.left - 2 * kScrollWidth, total = std::max(1, TotalWidth(s));
        if (track > 0) {
            // With a right edge at 232 and columns 464 wide, the track is 200 and the thumb 200 *
            // 232 / 464 = 100. A left of 116 then puts it 100 * 116 / 232 = 50 past the left
            // arrow. The max with 1 covers columns that exactly fit, where the divisor would be 0.
            const int w = std::max(8, track * right / total);
            const int at = b.left + kScrollWidth + (track - w) * s.left / std::max(1, total - right);
            RECT thumb{at, b.top, at + w, b.bottom};
            FillSolid(dc, thumb, SysColor(COLOR_BTNFACE));
            DrawEdge3d(dc, thumb, false);
        }
    }
}

// Finds a cell for writing and lengthens the row if needed: asking for subitem 3 of a row with one
// cell makes it four, the new ones empty. The limit of 255 bounds how far one message can lengthen
// a row. The pointer holds until the row's cells or the rows themselves are next resized, so it is
// used at once and not kept.
std::string* Cell(ListViewState& s, int item, int sub)
{
    if (item < 0 || item >= static_cast<int>(s.rows.size()) || sub < 0 || sub > 255)
        return nullptr;
    Row& r = s.rows[static_cast<size_t>(item)];
    if (static_cast<size_t>(sub) >= r.cells.size())
        r.cells.resize(static_cast<size_t>(sub) + 1);
    return &r.cells[static_cast<size_t>(sub)];
}

LRESULT Handle(HWND hwnd, ListViewState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Taken on entry. The cases that add or remove rows test against it before the change and do
    // not use it afterwards.
    int count = static_cast<int>(s.rows.size());
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(hwnd);
        int y = GET_Y_LPARAM(lParam), x = GET_X_LPARAM(lParam);
        const Bars bars = BarsOf(hwnd, s);
        // The bars are tested before the header because the vertical one reaches up beside it.
        // There is no separate arrow test here: the upper half steps one row up, the lower half
        // one row down.
        if (bars.vertical && x >= bars.right && y < bars.bottom) {
            s.top += y < bars.bottom / 2 ? -1 : 1;
            Clamp(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        if (bars.horizontal && y >= bars.bottom) {
            // The arrows step, the track pages.
            const int page = std::max(1, bars.right - kScrollWidth);
            if (x < kScrollWidth)
                s.left -= kScrollWidth;
            else if (x >= bars.right - kScrollWidth)
                s.left += kScrollWidth;
            else
                s.left += x < bars.right / 2 ? -page : page;
            Clamp(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        if (y < HeaderHeight(hwnd)) {
            // The header's buttons: pushed now, clicked when let go over the same one.
            if (!(GetWindowLong(hwnd, GWL_STYLE) & LVS_NOSORTHEADER) && msg == WM_LBUTTONDOWN) {
                // Adding s.left turns the window position into the column position that ColumnAt
                // expects.
                s.pressedColumn = ColumnAt(s, x + s.left);
                if (s.pressedColumn >= 0) {
                    // The capture brings the button-up message here even when the mouse is let go
                    // outside the window, so the press can be ended.
                    SetCapture(hwnd);
                    InvalidateRect(hwnd, nullptr, TRUE);
                }
            }
            // The header swallows the click even when LVS_NOSORTHEADER keeps its buttons from
            // being pushed; otherwise it would go on to the row calculation below.
            return 0;
        }
        // With a header of 22, rows of 19 and top = 5, a click at y = 50 gives 5 + 28 / 19 = item
        // 6.
        int item = s.top + (y - HeaderHeight(hwnd)) / RowHeight(hwnd);
        if (item < count)
            SetState(hwnd, s, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
        // Sent after any selection change, and also when the click fell below the last row, which
        // leaves the selection alone. NMHDR carries no item, so the parent has to ask the list
        // which row is selected.
        NMHDR n{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)),
                msg == WM_LBUTTONDOWN ? NM_CLICK : NM_DBLCLK};
        SendMessage(GetParent(hwnd), WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n));
        return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        int column = s.pressedColumn;
        if (column < 0)
            return 0;
        // Cleared before ReleaseCapture, because that call sends WM_CAPTURECHANGED back to this
        // case, which must find no pressed column and return. The local copy serves the comparison
        // below.
        s.pressedColumn = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        // Losing the capture to another window cancels the press without a column click.
        if (msg == WM_CAPTURECHANGED)
            return 0;
        ReleaseCapture();
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        if (y < 0 || y >= HeaderHeight(hwnd) || ColumnAt(s, x + s.left) != column)
            return 0;
        NMLISTVIEW n;
        n.hdr.hwndFrom = hwnd;
        n.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
        n.hdr.code = LVN_COLUMNCLICK;
        n.iItem = -1;
        n.iSubItem = column;
        n.ptAction = POINT{x, y};
        SendMessage(GetParent(hwnd), WM_NOTIFY, n.hdr.idFrom, reinterpret_cast<LPARAM>(&n));
        return 0;
    }
    case WM_MOUSEWHEEL:
        // One wheel notch is WHEEL_DELTA, 120, and moves three rows. Multiplying before dividing
        // lets smaller steps count: a delta of 40 moves one row.
        s.top -= 3 * static_cast<SHORT>(HIWORD(wParam)) / WHEEL_DELTA;
        Clamp(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_HSCROLL: {
        const int page = std::max(1, BarsOf(hwnd, s).right - kScrollWidth);
        switch (LOWORD(wParam)) {
        case SB_LINELEFT:
            s.left -= kScrollWidth;
            break;
        case SB_LINERIGHT:
            s.left += kScrollWidth;
            break;
        case SB_PAGELEFT:
            s.left -= page;
            break;
        case SB_PAGERIGHT:
            s.left += page;
            break;
        case SB_LEFT:
            s.left = 0;
            break;
        case SB_RIGHT:
            // Lies past the largest offset; Clamp below brings it back to the last full view.
            // SB_BOTTOM relies on the same step.
            s.left = TotalWidth(s);
            break;
        default:
            break;
        }
        Clamp(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_VSCROLL:
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            --s.top;
            break;
        case SB_LINEDOWN:
            ++s.top;
            break;
        case SB_PAGEUP:
            s.top -= PerPage(hwnd, s);
            break;
        case SB_PAGEDOWN:
            s.top += PerPage(hwnd, s);
            break;
        case SB_TOP:
            s.top = 0;
            break;
        case SB_BOTTOM:
            s.top = count;
            break;
        default:
            break;
        }
        Clamp(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: {
        int sel =
            static_cast<int>(SendMessage(hwnd, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        // With nothing selected sel is -1, and both Up and Down lead to row 0.
        int to = sel;
        if (wParam == VK_UP)
            to = std::max(0, sel - 1);
        else if (wParam == VK_DOWN)
            to = std::min(count - 1, sel + 1);
        else if (wParam == VK_HOME)
            to = 0;
        else if (wParam == VK_END)
            to = count - 1;
        // Staying on the same row sends no notification, and End in an empty list gives -1, which
        // stops here.
        if (to != sel && to >= 0) {
            SetState(hwnd, s, to, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
            SendMessage(hwnd, LVM_ENSUREVISIBLE, static_cast<WPARAM>(to), FALSE);
        }
        return 0;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = s.exStyle;
        // A mask of 0 stands for all the bits, so the style is then replaced whole; otherwise bits
        // outside the mask are kept. The caller gets the former style back.
        DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s.exStyle = (s.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        return static_cast<LRESULT>(old);
    }
    case LVM_INSERTCOLUMN: {
        auto* c = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!c)
            return -1;
        Column col;
        if ((c->mask & LVCF_TEXT) && c->pszText)
            col.text = c->pszText;
        if (c->mask & LVCF_WIDTH)
            col.width = c->cx;
        if (c->mask & LVCF_FMT)
            col.fmt = c->fmt;
        // A position past the end appends instead of failing, so the caller should use the
        // returned index.
        int at = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(s.columns.size()));
        s.columns.insert(s.columns.begin() + at, col);
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LVM_SETCOLUMNWIDTH: {
        int c = static_cast<int>(wParam);
        if (c < 0 || c >= static_cast<int>(s.columns.size()))
            return FALSE;
        s.columns[static_cast<size_t>(c)].width =
            static_cast<int>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETITEMCOUNT:
        return count;
    case LVM_INSERTITEM: {
        auto* it = reinterpret_cast<const LVITEM*>(lParam);
        if (!it)
            return -1;
        Row row;
        row.cells.resize(1);
        if ((it->mask & LVIF_TEXT) && it->pszText)
            row.cells[0] = it->pszText;
        if (it->mask & LVIF_PARAM)
            row.param = it->lParam;
        if (it->mask & LVIF_STATE)
            row.state = it->state & it->stateMask;
        // A large index such as INT_MAX appends; the return value tells where the row went.
        int at = std::clamp(it->iItem, 0, count);
        s.rows.insert(s.rows.begin() + at, row);
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case LVM_SETITEM:
    case LVM_SETITEMTEXT: {
        auto* it = reinterpret_cast<const LVITEM*>(lParam);
        // LVM_SETITEM names the row inside the structure, LVM_SETITEMTEXT in wParam. The structure
        // may still be null here, so it is tested before it is read.
        int item = msg == LVM_SETITEM ? (it ? it->iItem : -1) : static_cast<int>(wParam);
        if (!it)
            return FALSE;
        if (msg == LVM_SETITEMTEXT || (it->mask & LVIF_TEXT)) {
            std::string* cell = Cell(s, item, it->iSubItem);
            if (!cell)
                return FALSE;
            *cell = it->pszText ? it->pszText : "";
        }
        if (msg == LVM_SETITEM && item >= 0 && item < count) {
            if (it->mask & LVIF_PARAM)
                s.rows[static_cast<size_t>(item)].param = it->lParam;
            // Passing false means the parent is not notified of this change, unlike one made by
            // LVM_SETITEMSTATE.
            if (it->mask & LVIF_STATE)
                SetState(hwnd, s, item, it->state, it->stateMask, false);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETITEMTEXT: {
        auto* it = reinterpret_cast<LVITEM*>(lParam);
        int item = static_cast<int>(wParam);
        if (!it || !it->pszText || it->cchTextMax <= 0 || item < 0 || item >= count)
            return 0;
        const Row& row = s.rows[static_cast<size_t>(item)];
        std::string t = it->iSubItem >= 0 && static_cast<size_t>(it->iSubItem) < row.cells.size()
                            ? row.cells[static_cast<size_t>(it->iSubItem)]
                            : "";
        // One place of the buffer is kept for the ending zero. With cchTextMax = 4 the text
        // "Hello" is cut to "Hel" and the result is 3.
        size_t n = std::min(t.size(), static_cast<size_t>(it->cchTextMax - 1));
        std::memcpy(it->pszText, t.data(), n);
        it->pszText[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case LVM_SETITEMSTATE: {
        auto* it = reinterpret_cast<const LVITEM*>(lParam);
        if (!it)
            return FALSE;
        int item = static_cast<int>(wParam);
        if (item == -1)
            for (int i = 0; i < count; ++i)
                SetState(hwnd, s, i, it->state, it->stateMask, true);
        else
            SetState(hwnd, s, item, it->state, it->stateMask, true);
        return TRUE;
    }
    case LVM_GETITEMSTATE: {
        int item = static_cast<int>(wParam);
        if (item < 0 || item >= count)
            return 0;
        return static_cast<LRESULT>(s.rows[static_cast<size_t>(item)].state & static_cast<UINT>(lParam));
    }
    case LVM_GETNEXTITEM: {
        // The search begins after the given row, so -1 includes row 0, and passing each result
        // back in walks through the matches until -1. Without LVNI_SELECTED the next row is taken
        // whatever its state.
        int from = static_cast<int>(wParam);
        for (int i = from + 1; i < count; ++i)
            if (!(lParam & LVNI_SELECTED) || (s.rows[static_cast<size_t>(i)].state & LVIS_SELECTED))
                return i;
        return -1;
    }
    case LVM_DELETEITEM: {
        int item = static_cast<int>(wParam);
        if (item < 0 || item >= count)
            return FALSE;
        s.rows.erase(s.rows.begin() + item);
        // With a row less, top may lie past the last full page.
        Clamp(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_DELETEALLITEMS:
        s.rows.clear();
        // The columns stay, so the sideways offset is kept.
        s.top = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case LVM_ENSUREVISIBLE: {
        int item = static_cast<int>(wParam);
        // Scrolls as little as possible: a row above the view becomes the top one, a row below
        // becomes the last whole one. With 10 rows to a page and top = 0, item 14 gives top = 5.
        if (item < s.top)
            s.top = item;
        else if (item >= s.top + PerPage(hwnd, s))
            s.top = item - PerPage(hwnd, s) + 1;
        Clamp(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return s.top;
    case LVM_GETCOUNTPERPAGE:
        return PerPage(hwnd, s);
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// DLGC_WANTARROWS asks a dialog to leave the arrow keys to the control, which the WM_KEYDOWN case
// needs.
constexpr ControlClass<ListViewState> kListView{.handle = Handle, .dlgCode = DLGC_WANTARROWS};

} // namespace

LRESULT ListViewProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kListView, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
