/*
 * Runs a combo box: a painted field with an arrow button, a popup list that exists only while it
 * is down and, for the editable kinds, a child edit. Handle takes the combo box's own messages,
 * DropListProc the popup's and ComboEditProc the edit's, and all three work on the ComboState of
 * the combo box window. Keys and clicks choose an item through UserSelect, which tells the parent,
 * while CB_SETCURSEL and CB_SELECTSTRING set the selection without CBN_SELCHANGE. Small helpers
 * then bring the edit, the popup and the window layer's copy of the text into step with the
 * selection.
 */
#include <algorithm>
#include <cstring>

#include "platform/ui/control_base.h"
#include "platform/ui/list_draw.h"

namespace win::ui {
namespace {

constexpr int kButtonWidth = 16;   // the drop-down arrow at the right
constexpr UINT_PTR kEditId = 1001; // the edit inside an editable combo box
constexpr const char* kDropClass = "ComboLBox";

// State of one combo box. A non-null drop is itself the sign that the list is down, and without an
// edit window the combo box handles focus and text itself, so the message code tests these two
// handles and keeps no separate flags.
struct ComboState {
    ItemList items;
    HWND edit = nullptr;
    HWND drop = nullptr; // the list while it is down
    // Height of field and list together, as given at creation; DropDown subtracts the field to
    // find the room for rows.
    int dropHeight = 100;
    // Index of the first item shown in the dropped list.
    int top = 0;
    // Stays false when there is an inner edit, because the edit then holds the focus.
    bool focus = false;
    size_t limit = 0; // CB_LIMITTEXT of a drop-down list (kept, unused there)
    // The edit's procedure from before ComboEditProc took its place; messages are passed on to it.
    WNDPROC editProc = nullptr;
    int rowHeight = 0; // 0: the font's; an owner-drawn list's is what its parent measured
};

DWORD Kind(HWND hwnd)
{
    // The low two bits hold the kind as a number, not as flags: 1 simple, 2 drop-down, 3 drop-down
    // list. Testing a single bit would mistake a drop-down list for one of the others.
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 3;
}

int RowHeight(HWND hwnd)
{
    // Painting, scrolling and hit testing of the list all take the row height from here, so a
    // click lands on the row that was drawn. A measured height wins over the font's.
    if (ComboState* s = StateOf<ComboState>(hwnd); s && s->rowHeight > 0)
        return s->rowHeight;
    return LineHeight(hwnd) + 1;
}

bool OwnerDrawn(HWND hwnd)
{
    return (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_OWNERDRAWFIXED) != 0;
}

// An owner-drawn combo box without CBS_HASSTRINGS keeps the caller's value, not a text.
bool KeepsStrings(HWND hwnd)
{
    return !OwnerDrawn(hwnd) || (static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & CBS_HASSTRINGS);
}

// Draws the frame, the button and, for a drop-down list, the chosen item. Everything is kept 2
// pixels inside the client area to leave room for the frame.
void Paint(HWND hwnd, ComboState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    bool enabled = IsWindowEnabled(hwnd);
    HBRUSH brush = AskColors(hwnd, dc, Kind(hwnd) == CBS_DROPDOWNLIST ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT);
    FillRect(dc, &r, brush);
    DrawEdge3d(dc, r, true);
    RECT b{r.right - 2 - kButtonWidth, r.top + 2, r.right - 2, r.bottom - 2};
    FillSolid(dc, b, SysColor(COLOR_BTNFACE));
    DrawEdge3d(dc, b, s.drop != nullptr);
    int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2 - 1;
    // Four one-pixel rows make the arrow, each a pixel shorter at both ends: they are 7, 5, 3 and
    // 1 pixels wide.
    for (int i = 0; i < 4; ++i)
        FillSolid(dc, RECT{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1},
                  enabled ? SysColor(COLOR_BTNTEXT) : SysColor(COLOR_GRAYTEXT));
    // In the other kinds the child edit covers the field and paints its own text.
    if (Kind(hwnd) != CBS_DROPDOWNLIST)
        return;
    RECT field{r.left + 3, r.top + 3, b.left - 1, r.bottom - 3};
    if (OwnerDrawn(hwnd)) {
        // The field looks selected only while the list is up; once it is down, the highlight
        // belongs to the row in the list.
        UINT state = ODS_COMBOBOXEDIT | (s.focus && !s.drop ? ODS_SELECTED | ODS_FOCUS : 0) |
                     (enabled ? 0 : ODS_DISABLED);
        SendDrawItem(hwnd, ODT_COMBOBOX, dc, field, s.items.selected, s.items, state);
        return;
    }
    const ListItem* it = s.items.At(s.items.selected);
    if (s.focus && !s.drop) {
        FillSolid(dc, field, SysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, SysColor(COLOR_HIGHLIGHTTEXT));
    } else if (!enabled) {
        SetTextColor(dc, SysColor(COLOR_GRAYTEXT));
    }
    if (it)
        DrawLabel(dc, hwnd, it->text, RECT{field.left + 2, field.top, field.right, field.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// The window layer's copy of the text, for automation: the chosen item, or the
// inner edit's text.
void Mirror(HWND hwnd, const ComboState& s)
{
    // The buffer cuts an edit's text at 1023 characters, but only in this copy: WM_GETTEXT asks
    // the edit itself.
    std::string t;
    if (s.edit) {
        char buf[1024] = {};
        GetWindowText(s.edit, buf, sizeof buf);
        t = buf;
    } else if (const ListItem* it = s.items.At(s.items.selected)) {
        t = it->text;
    }
    // Goes straight to DefWindowProc, because the combo box's own WM_SETTEXT would pass the text
    // to the edit or search the items for it, and then call Mirror again.
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.c_str()));
}

// Puts the chosen item's text in the edit and selects all of it, so that typing replaces it. With
// no selection the edit is emptied.
void ShowSelectionInEdit(ComboState& s)
{
    if (!s.edit)
        return;
    const ListItem* it = s.items.At(s.items.selected);
    SetWindowText(s.edit, it ? it->text.c_str() : "");
    SendMessage(s.edit, EM_SETSEL, 0, -1);
}

// Scrolls the dropped list just far enough to show the selection, and repaints it. It is also
// called after items come or go, when the old top may be out of range.
void KeepInView(HWND combo, ComboState& s)
{
    if (!s.drop)
        return;
    RECT r;
    GetClientRect(s.drop, &r);
    int rows = RowsIn(r.bottom - r.top - 2, RowHeight(combo));
    // With 5 rows, top 0 and item 7 selected, top becomes 7 - 5 + 1 = 3, so item 7 is the last row
    // in view.
    if (s.items.selected >= 0) {
        if (s.items.selected < s.top)
            s.top = s.items.selected;
        else if (s.items.selected >= s.top + rows)
            s.top = s.items.selected - rows + 1;
    }
    // After removals this pulls top back so no rows are left blank: with 12 items and 5 rows it is
    // at most 7. The inner max keeps the upper bound at 0 when all items fit.
    s.top = std::clamp(s.top, 0, std::max(0, s.items.Count() - rows));
    InvalidateRect(s.drop, nullptr, TRUE);
}

// A selection the user made (keys or the list): CBN_SELCHANGE follows.
void UserSelect(HWND hwnd, ComboState& s, int index)
{
    if (s.items.Count() == 0)
        return;
    // Callers may pass an index past either end. A step up from item 0 gives -1, is clamped to 0
    // and then counts as no change, so the parent hears nothing.
    index = std::clamp(index, 0, s.items.Count() - 1);
    if (index == s.items.selected)
        return;
    s.items.selected = index;
    ShowSelectionInEdit(s);
    KeepInView(hwnd, s);
    InvalidateRect(hwnd, nullptr, TRUE);
    Mirror(hwnd, s);
    // The parent is told last, when selection, edit and text copy already agree, since its handler
    // may read them or change the selection again.
    NotifyParent(hwnd, CBN_SELCHANGE);
}

// Takes the list down, if it is up. The accept argument only picks the final notice; the selection
// stays where the keys or the click left it.
void CloseUp(HWND hwnd, ComboState& s, bool accept)
{
    if (!s.drop)
        return;
    HWND d = s.drop;
    // Cleared before the window is destroyed, so a message that arrives meanwhile and calls
    // CloseUp again returns at once, and the parent finds the list closed when the notices reach
    // it.
    s.drop = nullptr;
    if (GetCapture() == d)
        ReleaseCapture();
    DestroyWindow(d);
    InvalidateRect(hwnd, nullptr, TRUE);
    NotifyParent(hwnd, CBN_CLOSEUP);
    NotifyParent(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
}

void DropDown(HWND hwnd, ComboState& s)
{
    if (s.drop)
        return;
    // Sent before the items are counted, so a parent that fills the list on this notice gets a
    // popup of the right height.
    NotifyParent(hwnd, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(hwnd, &r);
    int rh = RowHeight(hwnd);
    // The list is as tall as its items need, within the room given at creation, and at least one
    // row even when empty. With 3 items, room for 10 and rows of 16 pixels, the height is 3 * 16 +
    // 2 = 50.
    int want = std::max(1, std::min(s.items.Count(), RowsIn(s.dropHeight - (r.bottom - r.top), rh)));
    int height = want * rh + 2;
    // The popup is owned by the outermost window, as the combo box is usually a child. The combo
    // box itself travels as the creation parameter, which DropListProc stores.
    HWND top = hwnd;
    while (GetParent(top))
        top = GetParent(top);
    s.drop = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kDropClass, "", WS_POPUP | WS_BORDER, r.left,
                            r.bottom, r.right - r.left, height, top, nullptr, nullptr, hwnd);
    if (!s.drop)
        return;
    s.top = 0;
    KeepInView(hwnd, s);
    // Shown without activation, so the focus stays with the combo box; losing it would close the
    // list again.
    ShowWindow(s.drop, SW_SHOWNA);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Copies the text with its ending 0 and returns the length without it. The message carries no
// buffer size, so the caller must provide the length from CB_GETLBTEXTLEN plus one.
LRESULT CopyText(const ListItem* item, LPARAM lParam)
{
    if (!item || !lParam)
        return CB_ERR;
    std::memcpy(reinterpret_cast<char*>(lParam), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
}

// Handles a key for the combo box or its edit. True means the key was used up; on false the caller
// passes it on or drops it.
bool ComboKey(HWND hwnd, ComboState& s, WPARAM vk, bool alt)
{
    switch (vk) {
    case VK_F4:
        s.drop ? CloseUp(hwnd, s, true) : DropDown(hwnd, s);
        return true;
    case VK_UP:
    case VK_DOWN:
        if (alt) {
            s.drop ? CloseUp(hwnd, s, true) : DropDown(hwnd, s);
            return true;
        }
        // With nothing selected, either arrow picks the first item.
        UserSelect(hwnd, s, s.items.selected < 0 ? 0 : s.items.selected + (vk == VK_UP ? -1 : 1));
        return true;
    case VK_PRIOR:
    case VK_NEXT:
        // Moves by a fixed 8 items, whatever the list's height. UserSelect clamps the result: from
        // item 5 of 10, Page Down asks for 13 and gets 9.
        UserSelect(hwnd, s, s.items.selected + (vk == VK_PRIOR ? -8 : 8));
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        // With the list up, Enter and Escape are not the combo box's keys, and false leaves them
        // to the edit.
        if (s.drop) {
            CloseUp(hwnd, s, vk == VK_RETURN);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The edit inside an editable combo box: arrows and F4 belong to the combo box.
LRESULT ComboEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND combo = GetParent(edit);
    ComboState* s = StateOf<ComboState>(combo);
    // Alt is recognised by the message, as keys pressed with it arrive as WM_SYSKEYDOWN. Keys the
    // combo box uses never reach the edit.
    if (s && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN) && ComboKey(combo, *s, wParam, msg == WM_SYSKEYDOWN))
        return 0;
    // For WM_KILLFOCUS, wParam is the window that gets the focus. A move to the combo box or its
    // own list does not count as leaving.
    if (s && msg == WM_KILLFOCUS)
        if (reinterpret_cast<HWND>(wParam) != combo && reinterpret_cast<HWND>(wParam) != s->drop) {
            CloseUp(combo, *s, false);
            NotifyParent(combo, CBN_KILLFOCUS);
        }
    if (s && msg == WM_SETFOCUS)
        NotifyParent(combo, CBN_SETFOCUS);
    // EditProc steps in when the combo box's state is gone or the former procedure has not been
    // stored yet.
    return CallWindowProc(s && s->editProc ? s->editProc : EditProc, edit, msg, wParam, lParam);
}

} // namespace

// The dropped list: a popup of the combo box's items; a click picks one and closes it.
LRESULT DropListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    HWND combo = static_cast<HWND>(nullptr);
    if (msg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Stores the combo box that DropDown passed in; every later message finds its state
        // through it.
        SetWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    combo = reinterpret_cast<HWND>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
    ComboState* s = StateOf<ComboState>(combo);
    switch (msg) {
    case WM_MOUSEACTIVATE:
        // A click must not activate the popup: the combo box would lose the focus and close the
        // list before the button is released.
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r;
        GetClientRect(hwnd, &r);
        FillSolid(dc, r, SysColor(COLOR_WINDOW));
        SetTextColor(dc, SysColor(COLOR_WINDOWTEXT));
        if (s) {
            RECT area = r;
            int rh = RowHeight(combo);
            bool bar = s->items.Count() > RowsIn(area.bottom - area.top, rh);
            RowLook look;
            look.ownerDrawn = OwnerDrawn(combo) ? combo : nullptr;
            look.ctlType = ODT_COMBOBOX;
            DrawItemRows(dc, combo, area, s->items, s->top, rh, bar, look);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_MOUSEWHEEL:
        if (s) {
            RECT r;
            GetClientRect(hwnd, &r);
            int rows = RowsIn(r.bottom - r.top, RowHeight(combo));
            // The cast to SHORT keeps the sign. One notch of 120 moves 3 rows up, -120 moves 3
            // rows down, and a half notch of 60 moves one row, as 180 / 120 is cut to 1.
            int delta = static_cast<SHORT>(HIWORD(wParam));
            s->top = std::clamp(s->top - 3 * delta / WHEEL_DELTA, 0, std::max(0, s->items.Count() - rows));
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s) {
            RECT r;
            GetClientRect(hwnd, &r);
            int rh = RowHeight(combo);
            int rows = RowsIn(r.bottom - r.top, rh);
            int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
            // When the items do not fit, the strip at the right acts as a scroll bar: its upper
            // half moves one row up, its lower half one down, and the list stays open.
            if (s->items.Count() > rows && x >= r.right - kListScrollWidth) {
                s->top = std::clamp(s->top + (y < r.bottom / 2 ? -1 : 1), 0, s->items.Count() - rows);
                InvalidateRect(hwnd, nullptr, TRUE);
                return 0;
            }
            // With top 3, rows of 16 pixels and a click at y 40, the index is 3 + 2 = 5. Below the
            // last item nothing is chosen, but the list still closes.
            int index = s->top + y / rh;
            if (index >= 0 && index < s->items.Count())
                UserSelect(combo, *s, index);
            // This destroys the very window whose message is being handled, so hwnd must not be
            // used afterwards.
            CloseUp(combo, *s, true);
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

namespace {

LRESULT Handle(HWND hwnd, ComboState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Without strings, lParam is a plain value of the caller's and must not be read as a pointer.
    // Such items, and a null lParam, get an empty text.
    auto text = [&] { return lParam && KeepsStrings(hwnd) ? reinterpret_cast<LPCSTR>(lParam) : ""; };
    // An item added to an owner-drawn box without strings keeps the value it came with.
    auto added = [&](int i) {
        if (!KeepsStrings(hwnd))
            if (ListItem* it = s.items.At(i))
                it->data = lParam;
        return i;
    };
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Set at the first message, before any item can be added, so sorting applies from the
        // first one.
        s.items.sorted = cs && (static_cast<DWORD>(cs->style) & CBS_SORT);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The height given is that of the dropped-down list; the field is one line.
        s.dropHeight = cs->cy;
        // With a line height of 13 the field is 21 pixels high and the edit inside it 15, leaving
        // 3 pixels above and below.
        int fieldHeight = LineHeight(hwnd) + 8;
        if (OwnerDrawn(hwnd)) {
            // The parent measures the selection field (-1) and the list's items.
            fieldHeight = std::max(fieldHeight, MeasureItem(hwnd, ODT_COMBOBOX, -1, LineHeight(hwnd)) + 6);
            s.rowHeight = MeasureItem(hwnd, ODT_COMBOBOX, 0, LineHeight(hwnd) + 1);
        }
        SetWindowPos(hwnd, nullptr, 0, 0, cs->cx, fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (Kind(hwnd) != CBS_DROPDOWNLIST) {
            DWORD es = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
            if (cs->style & static_cast<LONG>(CBS_UPPERCASE))
                es |= ES_UPPERCASE;
            // For a width of 120 the edit is 97 wide and runs from x 3 to 100, clear of the
            // button, which starts at 102.
            s.edit = CreateWindowEx(0, "EDIT", "", es, 3, 3, cs->cx - 6 - kButtonWidth - 1, fieldHeight - 6,
                                    hwnd, reinterpret_cast<HMENU>(kEditId), cs->hInstance, nullptr);
            if (s.edit)
                s.editProc = reinterpret_cast<WNDPROC>(
                    SetWindowLongPtr(s.edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc)));
        }
        return 0;
    }
    case WM_DESTROY:
        // The popup belongs to the outermost window, so it would outlive the combo box if it were
        // not closed here.
        CloseUp(hwnd, s, false);
        return 0;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_ENABLE:
        if (s.edit)
            EnableWindow(s.edit, wParam != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_COMMAND:
        // The inner edit's notices become the combo box's own.
        if (s.edit && reinterpret_cast<HWND>(lParam) == s.edit) {
            WORD code = HIWORD(wParam);
            if (code == EN_CHANGE) {
                // The text copy is refreshed before the parent hears of the change. The edit's
                // focus changes are reported by ComboEditProc, not here.
                Mirror(hwnd, s);
                NotifyParent(hwnd, CBN_EDITCHANGE);
            } else if (code == EN_UPDATE)
                NotifyParent(hwnd, CBN_EDITUPDATE);
        }
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // Passes the question on with the combo box's handle, since the parent knows that window
        // and not the inner edit.
        return SendMessage(GetParent(hwnd), msg, wParam, reinterpret_cast<LPARAM>(hwnd));
    case WM_SETFOCUS:
        // The edit takes the focus over, and ComboEditProc sends CBN_SETFOCUS when it arrives
        // there.
        if (s.edit) {
            SetFocus(s.edit);
            SendMessage(s.edit, EM_SETSEL, 0, -1);
            return 0;
        }
        s.focus = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s.edit)
            return 0;
        s.focus = false;
        CloseUp(hwnd, s, false);
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        if (s.drop) {
            CloseUp(hwnd, s, true);
            return 0;
        }
        // Focus comes first, because a focus change after DropDown could close the new list. If
        // the edit already has it, it is left alone, which keeps its text selection.
        if (GetFocus() != hwnd && !(s.edit && GetFocus() == s.edit))
            SetFocus(hwnd);
        DropDown(hwnd, s);
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (ComboKey(hwnd, s, wParam, msg == WM_SYSKEYDOWN))
            return 0;
        // Alt combinations the combo box does not use must reach DefWindowProc, which turns them
        // into menu and system commands.
        return msg == WM_SYSKEYDOWN ? DefWindowProc(hwnd, msg, wParam, lParam) : 0;
    case WM_CHAR: {
        // A letter chooses the next item that begins with it.
        if (wParam < 32 || wParam > 0xFF)
            return 0;
        char c = static_cast<char>(wParam);
        int i = s.items.FindPrefix(s.items.selected, std::string_view(&c, 1));
        if (i >= 0)
            UserSelect(hwnd, s, i);
        return 0;
    }
    case WM_SETTEXT:
        if (s.edit)
            return SendMessage(s.edit, WM_SETTEXT, wParam, lParam);
        {
            // A drop-down list can only show one of its items, so a text that matches none is
            // refused and the selection stays.
            int i = s.items.FindExact(-1, text());
            if (i < 0)
                return CB_ERR;
            s.items.selected = i;
            Mirror(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        if (s.edit)
            return SendMessage(s.edit, msg, wParam, lParam);
        const ListItem* it = s.items.At(s.items.selected);
        std::string t = it ? it->text : "";
        if (msg == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(t.size());
        auto* buf = reinterpret_cast<LPSTR>(lParam);
        if (!buf || wParam == 0)
            return 0;
        // The size in wParam includes the ending 0: with 4, "Apple" comes back as "App" and the
        // result is 3. A size of 0 has been turned away above, as subtracting 1 would wrap to a
        // huge count.
        size_t n = std::min(t.size(), static_cast<size_t>(wParam) - 1);
        std::memcpy(buf, t.data(), n);
        buf[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case CB_ADDSTRING: {
        int i = added(s.items.Add(text()));
        KeepInView(hwnd, s);
        return i;
    }
    case CB_INSERTSTRING: {
        int i = added(s.items.Insert(static_cast<int>(wParam), text()));
        KeepInView(hwnd, s);
        return i < 0 ? CB_ERR : i;
    }
    case CB_DELETESTRING: {
        int n = s.items.Remove(static_cast<int>(wParam));
        // The removed item may have been the selected one, so the text copy is taken anew.
        Mirror(hwnd, s);
        KeepInView(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return n < 0 ? CB_ERR : n;
    }
    case CB_RESETCONTENT:
        s.items.Clear();
        if (s.edit)
            SetWindowText(s.edit, "");
        Mirror(hwnd, s);
        KeepInView(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return CB_OKAY;
    case CB_GETCOUNT:
        return s.items.Count();
    case CB_GETCURSEL:
        return s.items.selected;
    case CB_SETCURSEL: {
        int i = static_cast<int>(wParam);
        // An index out of range, -1 included, clears the selection and returns CB_ERR, even when
        // clearing was the purpose.
        bool ok = i >= 0 && i < s.items.Count();
        s.items.selected = ok ? i : -1;
        ShowSelectionInEdit(s);
        Mirror(hwnd, s);
        KeepInView(hwnd, s);
        InvalidateRect(hwnd, nullptr, TRUE);
        return ok ? i : CB_ERR;
    }
    case CB_GETLBTEXT:
        return CopyText(s.items.At(static_cast<int>(wParam)), lParam);
    case CB_GETLBTEXTLEN: {
        const ListItem* it = s.items.At(static_cast<int>(wParam));
        return it ? static_cast<LRESULT>(it->text.size()) : CB_ERR;
    }
    case CB_FINDSTRING:
        return s.items.FindPrefix(static_cast<int>(wParam), text());
    case CB_FINDSTRINGEXACT:
        return s.items.FindExact(static_cast<int>(wParam), text());
    case CB_SELECTSTRING: {
        int i = s.items.FindPrefix(static_cast<int>(wParam), text());
        // Unlike CB_SETCURSEL, a search without a match leaves the old selection in place.
        if (i >= 0) {
            s.items.selected = i;
            ShowSelectionInEdit(s);
            Mirror(hwnd, s);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return i;
    }
    case CB_LIMITTEXT:
        s.limit = static_cast<size_t>(wParam);
        if (s.edit)
            SendMessage(s.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        return s.edit ? SendMessage(s.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!s.edit)
            return CB_ERR;
        // Start and end are packed in the low and high words. Going through SHORT turns 0xFFFF
        // into -1, so an lParam of 0xFFFF0000 means 0 to -1, the whole text.
        SendMessage(s.edit, EM_SETSEL,
                    static_cast<WPARAM>(static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)))),
                    static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))));
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Closing by message counts as a cancel, so the parent gets CBN_SELENDCANCEL.
        wParam ? DropDown(hwnd, s) : CloseUp(hwnd, s, false);
        return TRUE;
    case CB_GETITEMHEIGHT:
        // Index -1 asks for the selection field; any other index gets the common row height
        // without being checked.
        if (static_cast<int>(wParam) == -1) {
            RECT r;
            GetClientRect(hwnd, &r);
            return r.bottom;
        }
        return RowHeight(hwnd);
    case CB_GETDROPPEDSTATE:
        return s.drop ? TRUE : FALSE;
    case CB_GETITEMDATA: {
        const ListItem* it = s.items.At(static_cast<int>(wParam));
        // A stored value of -1 looks the same as CB_ERR to the caller.
        return it ? it->data : CB_ERR;
    }
    case CB_SETITEMDATA: {
        ListItem* it = s.items.At(static_cast<int>(wParam));
        if (!it)
            return CB_ERR;
        it->data = lParam;
        return CB_OKAY;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The inner edit draws in the combo box's font.
void FontSet(HWND, ComboState& s, WPARAM wParam, LPARAM lParam)
{
    if (s.edit)
        SendMessage(s.edit, WM_SETFONT, wParam, lParam);
}

// The dialog codes make a dialog leave arrows and letters to the combo box, which uses them to
// move the selection.
constexpr ControlClass<ComboState> kComboBox{
    .handle = Handle, .dlgCode = DLGC_WANTARROWS | DLGC_WANTCHARS, .fontSet = FontSet};

} // namespace

LRESULT ComboBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kComboBox, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
