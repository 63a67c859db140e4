/*
 * Runs a list box with single or multiple selection, drawn here or by its parent. ListBoxProc
 * passes messages through ControlProc to Handle, which works on the window's ListBoxState. User
 * input goes to UserSelect or, with multiple selection, to MultiSelect; these change the
 * selection, call Show to bring the row into view and then notify the parent. The LB_ messages
 * work on the same state but send no LBN_SELCHANGE. Style bits are read from the window when
 * needed, except LBS_SORT, which is taken over at creation.
 */
#include <algorithm>
#include <cstring>

#include "platform/ui/control_base.h"
#include "platform/ui/list_draw.h"

namespace win::ui {
namespace {

struct ListBoxState {
    // A single selection is kept in items.selected; a multiple one is drawn and counted from the
    // items' marks.
    ItemList items;
    int top = 0;
    bool focus = false;
    int rowHeight = 0; // 0: the font's; an owner-drawn list's is what its parent measured
    // Multiple selection (LBS_MULTIPLESEL, LBS_EXTENDEDSEL): the marks are the items'
    // own; the caret is the focused row, the anchor where a Shift range starts.
    int caret = 0;
    int anchor = 0;
};

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

// The font's height serves while no state exists or no height is set. A height given by
// LB_SETITEMHEIGHT counts for lists that are not owner-drawn too.
int RowHeight(HWND hwnd)
{
    if (ListBoxState* s = StateOf<ListBoxState>(hwnd); s && s->rowHeight > 0)
        return s->rowHeight;
    return LineHeight(hwnd) + 1;
}

bool Multiple(HWND hwnd)
{
    return (StyleOf(hwnd) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
}

bool OwnerDrawn(HWND hwnd)
{
    return (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) != 0;
}

// An owner-drawn list without LBS_HASSTRINGS keeps the caller's value, not a text.
bool KeepsStrings(HWND hwnd)
{
    return !OwnerDrawn(hwnd) || (StyleOf(hwnd) & LBS_HASSTRINGS);
}

// The border is painted inside the client area, so the rows start one pixel in. Painting and hit
// testing both use this rectangle and so stay in step.
RECT Area(HWND hwnd)
{
    RECT r;
    GetClientRect(hwnd, &r);
    if (StyleOf(hwnd) & WS_BORDER)
        InflateRect(&r, -1, -1);
    return r;
}

int Rows(HWND hwnd)
{
    RECT a = Area(hwnd);
    return RowsIn(a.bottom - a.top, RowHeight(hwnd));
}

// Scrolls just far enough to show the selected row, or the caret with multiple selection, then
// limits top and repaints. With 5 rows in view and row 12 selected, top becomes 8. When nothing is
// selected, the limit alone applies, which is what a deletion needs.
void Show(HWND hwnd, ListBoxState& s)
{
    int rows = Rows(hwnd);
    int shown = Multiple(hwnd) ? s.caret : s.items.selected;
    if (shown >= 0) {
        if (shown < s.top)
            s.top = shown;
        else if (shown >= s.top + rows)
            s.top = shown - rows + 1;
    }
    s.top = std::clamp(s.top, 0, std::max(0, s.items.Count() - rows));
    InvalidateRect(hwnd, nullptr, TRUE);
}

void UserSelect(HWND hwnd, ListBoxState& s, int index)
{
    index = std::clamp(index, 0, s.items.Count() - 1);
    if (s.items.Count() == 0 || index == s.items.selected)
        return;
    // Reached only when the row differs from the selected one, so choosing the same row again
    // sends no LBN_SELCHANGE.
    s.items.selected = index;
    Show(hwnd, s);
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, LBN_SELCHANGE);
}

// Marks [from, to] (either order) and, unless keep, clears the rest.
void MarkRange(ListBoxState& s, int from, int to, bool on, bool keep)
{
    if (from > to)
        std::swap(from, to);
    for (int i = 0; i < s.items.Count(); ++i) {
        bool in = i >= from && i <= to;
        if (in)
            s.items.At(i)->marked = on;
        else if (!keep)
            s.items.At(i)->marked = false;
    }
}

// A click or a key on a multiple-selection list, as the two styles take them.
void MultiSelect(HWND hwnd, ListBoxState& s, int index, bool click, bool toggle)
{
    if (s.items.Count() == 0)
        return;
    index = std::clamp(index, 0, s.items.Count() - 1);
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    // The caret moves whichever branch follows, because Show scrolls to it and not to the marks.
    s.caret = index;
    if (StyleOf(hwnd) & LBS_EXTENDEDSEL) {
        // Shift marks from the anchor to this row and leaves the anchor in place, so later Shift
        // moves stretch or shrink the same range: from anchor 3 to row 6 and then to 4 leaves 3
        // and 4 marked. Ctrl held as well keeps the marks outside it.
        if (shift) {
            MarkRange(s, s.anchor, index, true, ctrl);
        } else if (ctrl && click) {
            s.items.At(index)->marked = !s.items.At(index)->marked;
            s.anchor = index;
        } else if (!ctrl || toggle) {
            // A plain click or move marks this row alone; Space flips it and keeps the others. An
            // arrow key with Ctrl held gets into none of these branches and so moves just the
            // caret.
            MarkRange(s, index, index, toggle ? !s.items.At(index)->marked : true, toggle);
            s.anchor = index;
        }
    } else if (click || toggle) {
        // LBS_MULTIPLESEL: a click or Space flips the row; arrows only move the caret.
        s.items.At(index)->marked = !s.items.At(index)->marked;
    }
    Show(hwnd, s);
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, LBN_SELCHANGE);
}

void Move(HWND hwnd, ListBoxState& s, int index)
{
    if (Multiple(hwnd))
        MultiSelect(hwnd, s, index, false, false);
    else
        UserSelect(hwnd, s, index);
}

int CountMarked(const ListBoxState& s)
{
    int n = 0;
    for (int i = 0; i < s.items.Count(); ++i)
        n += s.items.At(i)->marked;
    return n;
}

void Paint(HWND hwnd, ListBoxState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    HBRUSH brush = AskColors(hwnd, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &r, brush);
    if (StyleOf(hwnd) & WS_BORDER) {
        HBRUSH frame = CreateSolidBrush(SysColor(COLOR_WINDOWFRAME));
        FrameRect(dc, &r, frame);
        DeleteObject(frame);
    }
    // The WM_LBUTTONDOWN case repeats this test. The two must agree, or clicks on rows would be
    // taken for the bar, or the other way round.
    bool bar = (StyleOf(hwnd) & WS_VSCROLL) && s.items.Count() > Rows(hwnd);
    RowLook look;
    look.ownerDrawn = OwnerDrawn(hwnd) ? hwnd : nullptr;
    look.ctlType = ODT_LISTBOX;
    look.multiple = Multiple(hwnd);
    look.caret = s.caret;
    look.focus = s.focus;
    DrawItemRows(dc, hwnd, Area(hwnd), s.items, s.top, RowHeight(hwnd), bar, look);
}

// The message carries no buffer size, so the caller must provide the room, one more than
// LB_GETTEXTLEN reports for a text. The ending zero is copied but not counted. A list without
// strings hands out the bytes of the item's value instead.
LRESULT CopyText(HWND hwnd, const ListItem* item, LPARAM lParam)
{
    if (!item || !lParam)
        return LB_ERR;
    if (!KeepsStrings(hwnd)) {
        std::memcpy(reinterpret_cast<char*>(lParam), &item->data, sizeof item->data);
        return sizeof item->data;
    }
    std::memcpy(reinterpret_cast<char*>(lParam), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
}

LRESULT Handle(HWND hwnd, ListBoxState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without strings lParam is a value and not a pointer, so it must not be read as text; such
    // items get an empty one.
    auto text = [&] { return lParam && KeepsStrings(hwnd) ? reinterpret_cast<LPCSTR>(lParam) : ""; };
    // An item added to an owner-drawn list without strings keeps the value it came with.
    auto added = [&](int i) {
        // A failed insertion arrives as -1, finds no item and is passed on unchanged.
        if (!KeepsStrings(hwnd))
            if (ListItem* it = s.items.At(i))
                it->data = lParam;
        return i;
    };
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Has to be set before the first item is added, as ItemList::Add goes by it.
        s.items.sorted = cs && (static_cast<DWORD>(cs->style) & LBS_SORT);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CREATE:
        // Asked once for item 0, since rows under LBS_OWNERDRAWFIXED share one height. The parent
        // gets this message before the window's creation has finished.
        if (OwnerDrawn(hwnd))
            s.rowHeight = MeasureItem(hwnd, ODT_LISTBOX, 0, LineHeight(hwnd) + 1);
        return 0;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s.focus = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & LBS_NOTIFY)
            NotifyParent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // SetFocus sends WM_SETFOCUS at once, so LBN_SETFOCUS reaches the parent before any
        // LBN_SELCHANGE from this click.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        RECT a = Area(hwnd);
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        bool bar = (StyleOf(hwnd) & WS_VSCROLL) && s.items.Count() > Rows(hwnd);
        if (bar && x >= a.right - kListScrollWidth) {
            int rows = Rows(hwnd);
            // Moves top without calling Show, which would pull the selected row back into view.
            // The wheel does the same.
            s.top = std::clamp(s.top + (y < (a.top + a.bottom) / 2 ? -1 : 1), 0,
                               std::max(0, s.items.Count() - rows));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        // With top = 10 and rows of 16, a click 40 below the area's top gives 10 + 40 / 16 = item
        // 12. One below the last item changes no selection.
        int index = s.top + (y - a.top) / RowHeight(hwnd);
        if (index < s.items.Count()) {
            if (Multiple(hwnd))
                MultiSelect(hwnd, s, index, true, false);
            else
                UserSelect(hwnd, s, index);
        }
        // The second press has already been handled as a click, so the parent finds the selection
        // up to date.
        if (msg == WM_LBUTTONDBLCLK && (StyleOf(hwnd) & LBS_NOTIFY))
            NotifyParent(hwnd, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        int delta = static_cast<SHORT>(HIWORD(wParam));
        s.top = std::clamp(s.top - 3 * delta / WHEEL_DELTA, 0, std::max(0, s.items.Count() - Rows(hwnd)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            Move(hwnd, s, (Multiple(hwnd) ? s.caret : s.items.selected) - 1);
            break;
        case VK_DOWN:
            Move(hwnd, s, (Multiple(hwnd) ? s.caret : s.items.selected) + 1);
            break;
        case VK_PRIOR:
            Move(hwnd, s, (Multiple(hwnd) ? s.caret : s.items.selected) - Rows(hwnd));
            break;
        case VK_NEXT:
            Move(hwnd, s, (Multiple(hwnd) ? s.caret : s.items.selected) + Rows(hwnd));
            break;
        case VK_HOME:
            Move(hwnd, s, 0);
            break;
        case VK_END:
            Move(hwnd, s, s.items.Count() - 1);
            break;
        case VK_SPACE:
            if (Multiple(hwnd))
                MultiSelect(hwnd, s, s.caret, false, true);
            break;
        default:
            break;
        }
        return 0;
    case WM_CHAR: {
        // Space is left out because WM_KEYDOWN handles it, and control characters because they are
        // no text to search for.
        if (wParam <= 32 || wParam > 0xFF || !KeepsStrings(hwnd))
            return 0;
        char c = static_cast<char>(wParam);
        // The search starts after the current row, so pressing a letter repeatedly walks through
        // the items that begin with it.
        int i = s.items.FindPrefix(Multiple(hwnd) ? s.caret : s.items.selected, std::string_view(&c, 1));
        if (i >= 0)
            Move(hwnd, s, i);
        return 0;
    }
    case LB_ADDSTRING: {
        int i = added(s.items.Add(text()));
        InvalidateRect(hwnd, nullptr, TRUE);
        return i;
    }
    case LB_INSERTSTRING: {
        int i = added(s.items.Insert(static_cast<int>(wParam), text()));
        InvalidateRect(hwnd, nullptr, TRUE);
        return i < 0 ? LB_ERR : i;
    }
    case LB_DELETESTRING: {
        int n = s.items.Remove(static_cast<int>(wParam));
        // The removed row may have been the last, so caret and anchor are held to the rows that
        // are left, or to 0 in an empty list.
        s.caret = std::clamp(s.caret, 0, std::max(0, s.items.Count() - 1));
        s.anchor = std::clamp(s.anchor, 0, std::max(0, s.items.Count() - 1));
        Show(hwnd, s);
        return n < 0 ? LB_ERR : n;
    }
    case LB_RESETCONTENT:
        s.items.Clear();
        s.top = 0;
        s.caret = s.anchor = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT:
        return s.items.Count();
    case LB_GETCURSEL:
        // With multiple selection this is the caret row, marked or not. A single selection of none
        // is -1, the same value as LB_ERR.
        return Multiple(hwnd) ? (s.items.Count() ? s.caret : LB_ERR) : s.items.selected;
    case LB_SETCURSEL: {
        if (Multiple(hwnd))
            return LB_ERR;
        int i = static_cast<int>(wParam);
        // An index of -1 passes as a request to clear the selection. An invalid index clears it
        // too, but takes this branch.
        if (i < -1 || i >= s.items.Count()) {
            s.items.selected = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return LB_ERR;
        }
        s.items.selected = i;
        Show(hwnd, s);
        return i;
    }
    case LB_GETTEXT:
        return CopyText(hwnd, s.items.At(static_cast<int>(wParam)), lParam);
    case LB_GETTEXTLEN: {
        const ListItem* it = s.items.At(static_cast<int>(wParam));
        if (!it)
            return LB_ERR;
        return KeepsStrings(hwnd) ? static_cast<LRESULT>(it->text.size())
                                  : static_cast<LRESULT>(sizeof it->data);
    }
    case LB_GETSEL: {
        const ListItem* it = s.items.At(static_cast<int>(wParam));
        if (!it)
            return LB_ERR;
        return Multiple(hwnd) ? (it->marked ? 1 : 0) : (static_cast<int>(wParam) == s.items.selected ? 1 : 0);
    }
    case LB_SETSEL: {
        // wParam: select or not; lParam: the item, -1 for all of them.
        int i = static_cast<int>(lParam);
        if (!Multiple(hwnd) || i < -1 || i >= s.items.Count())
            return LB_ERR;
        // In an empty list the -1 passes the test above, and MarkRange finds no rows to walk.
        if (i == -1)
            MarkRange(s, 0, s.items.Count() - 1, wParam != 0, true);
        else
            s.items.At(i)->marked = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case LB_SELITEMRANGE: {
        if (!Multiple(hwnd) || s.items.Count() == 0)
            return LB_ERR;
        // Both ends are 16-bit halves of lParam and are held to the list: with 10 items, a range
        // of 8 to 20 marks 8 and 9.
        int first = std::clamp<int>(LOWORD(lParam), 0, s.items.Count() - 1);
        int last = std::clamp<int>(HIWORD(lParam), 0, s.items.Count() - 1);
        MarkRange(s, first, last, wParam != 0, true);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case LB_GETSELCOUNT:
        return Multiple(hwnd) ? CountMarked(s) : LB_ERR;
    case LB_GETSELITEMS: {
        if (!Multiple(hwnd))
            return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int room = static_cast<int>(wParam), n = 0;
        // Writes rising indexes, at most as many as the caller has room for, and returns the
        // number written; a null buffer gives 0.
        for (int i = 0; out && i < s.items.Count() && n < room; ++i)
            if (s.items.At(i)->marked)
                out[n++] = i;
        return n;
    }
    case LB_GETCARETINDEX:
        return Multiple(hwnd) ? s.caret : s.items.selected;
    case LB_SETCARETINDEX:
        if (static_cast<int>(wParam) < 0 || static_cast<int>(wParam) >= s.items.Count())
            return LB_ERR;
        if (Multiple(hwnd))
            s.caret = static_cast<int>(wParam);
        else
            s.items.selected = static_cast<int>(wParam);
        Show(hwnd, s);
        return 0;
    case LB_GETITEMHEIGHT:
        return RowHeight(hwnd);
    case LB_SETITEMHEIGHT:
        // A stored 0 would mean the font's height, so it is refused; the upper limit is the one
        // MeasureItem uses.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        s.rowHeight = LOWORD(lParam);
        Show(hwnd, s);
        return 0;
    case LB_FINDSTRING:
        return s.items.FindPrefix(static_cast<int>(wParam), text());
    case LB_FINDSTRINGEXACT:
        return s.items.FindExact(static_cast<int>(wParam), text());
    case LB_SELECTSTRING: {
        int i = s.items.FindPrefix(static_cast<int>(wParam), text());
        // A failed search leaves the selection as it was and returns -1, which equals LB_ERR.
        if (i >= 0) {
            s.items.selected = i;
            Show(hwnd, s);
        }
        return i;
    }
    case LB_GETITEMDATA: {
        const ListItem* it = s.items.At(static_cast<int>(wParam));
        // A stored value of -1 looks the same to the caller as LB_ERR.
        return it ? it->data : LB_ERR;
    }
    case LB_SETITEMDATA: {
        ListItem* it = s.items.At(static_cast<int>(wParam));
        if (!it)
            return LB_ERR;
        it->data = lParam;
        return 0;
    }
    case LB_GETTOPINDEX:
        return s.top;
    case LB_SETTOPINDEX:
        s.top = static_cast<int>(wParam);
        Show(hwnd, s);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// Asks a dialog to leave arrow keys and typed characters to the list, for its WM_KEYDOWN and
// WM_CHAR cases.
constexpr ControlClass<ListBoxState> kListBox{.handle = Handle, .dlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS};

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kListBox, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
