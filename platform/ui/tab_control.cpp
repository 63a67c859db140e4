/*
 * Draws tabs above a page frame and lets the mouse, the arrow keys or the program choose one.
 * TabRects is the one source of the layout: painting, clicks, TCM_GETITEMRECT and the page size
 * are worked out from it, so a tab is hit where it is drawn. A user's choice goes through
 * UserSelect, which asks and then tells the parent; TCM_SETCURSEL writes the selection directly
 * and sends nothing.
 */
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/common_controls.h"
#include "platform/ui/control_base.h"

namespace win {

void InitCommonControls() {}

// The argument is not read, so the answer is TRUE even for a null pointer.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*)
{
    return TRUE;
}

namespace ui {
namespace {

constexpr int kTabHeight = 20;
constexpr int kTabPadding = 12;

struct Tab {
    std::string text;
    LPARAM param = 0;
};

struct TabState {
    std::vector<Tab> tabs;
    // An index into tabs, or -1 while there are none; the first insertion makes it 0.
    int selected = -1;
    bool focus = false;
};

// Works out each tab's rectangle in client coordinates, in tab order. Nothing is cached, so a new
// text, font or width counts at the next call.
std::vector<RECT> TabRects(HWND hwnd, const TabState& s)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // Widths depend on the control's font. A memory DC is used because measuring also happens
    // outside painting.
    HGDIOBJ old = SelectObject(dc, ControlFont(hwnd));
    std::vector<RECT> out;
    RECT client;
    GetClientRect(hwnd, &client);
    const bool multiline = (GetWindowLong(hwnd, GWL_STYLE) & TCS_MULTILINE) != 0;
    int x = 2, y = 2;
    for (const Tab& t : s.tabs) {
        int w = TextWidth(dc, t.text) + 2 * kTabPadding;
        // In a client 240 wide, tabs of 100, 90 and 80 pixels lie at 2 to 102 and 102 to 192; the
        // third would end at 272, past 238, and starts a second row at y 22. The test for x above
        // 2 lets a tab wider than the control stay first in its row instead of leaving an empty
        // row behind.
        if (multiline && x > 2 && x + w > client.right - 2) {
            x = 2;
            y += kTabHeight;
        }
        out.push_back(RECT{x, y, x + w, y + kTabHeight});
        x += w;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return out;
}

LRESULT Notify(HWND hwnd, UINT code)
{
    NMHDR n;
    n.hwndFrom = hwnd;
    n.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    n.code = code;
    // Sent, not posted: n lives on the stack, and UserSelect needs the parent's answer at once.
    return SendMessage(GetParent(hwnd), WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n));
}

// A change the user asks for: the parent may refuse it (TCN_SELCHANGING answers TRUE).
void UserSelect(HWND hwnd, TabState& s, int index)
{
    // The range test also stops the arrow keys at both ends, where they ask for -1 or for the tab
    // count. Choosing the current tab again sends nothing.
    if (index < 0 || index >= static_cast<int>(s.tabs.size()) || index == s.selected)
        return;
    if (Notify(hwnd, TCN_SELCHANGING))
        return;
    // Set between the two notices: a parent that asks for the selection sees the old tab during
    // TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    s.selected = index;
    InvalidateRect(hwnd, nullptr, TRUE);
    Notify(hwnd, TCN_SELCHANGE);
}

// The height of the tab rows above the page.
int RowsHeight(HWND hwnd, const TabState& s)
{
    auto rects = TabRects(hwnd, s);
    // Rows only go down, so the last tab has the lowest bottom. The first row starts at y 2: one
    // row gives 22 - 2 = 20, two give 40. A control without tabs still keeps room for one row.
    return rects.empty() ? kTabHeight : static_cast<int>(rects.back().bottom) - 2;
}

void Paint(HWND hwnd, TabState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    FillSolid(dc, r, SysColor(COLOR_BTNFACE));
    RECT page{r.left, r.top + RowsHeight(hwnd, s) + 1, r.right, r.bottom};
    DrawEdge3d(dc, page, false);
    auto rects = TabRects(hwnd, s);
    SetTextColor(dc, SysColor(COLOR_BTNTEXT));
    for (size_t i = 0; i < rects.size(); ++i) {
        RECT t = rects[i];
        bool sel = static_cast<int>(i) == s.selected;
        // The selected tab grows by two pixels a side and the others start two lower, so it stands
        // out.
        if (sel)
            InflateRect(&t, 2, 2);
        else
            t.top += 2;
        // A tab of an upper row ends on its own row.
        const bool lastRow = rects[i].bottom == rects.back().bottom;
        // The selected tab of the last row runs two pixels into the page and covers its top edge,
        // so tab and page look joined. With one row the page starts at 21, and that tab ends at
        // 23.
        t.bottom = lastRow ? page.top + (sel ? 2 : 0) : rects[i].bottom;
        FillSolid(dc, t, SysColor(COLOR_BTNFACE));
        FillSolid(dc, RECT{t.left, t.top, t.right - 1, t.top + 1}, SysColor(COLOR_BTNHIGHLIGHT));
        FillSolid(dc, RECT{t.left, t.top, t.left + 1, t.bottom}, SysColor(COLOR_BTNHIGHLIGHT));
        FillSolid(dc, RECT{t.right - 1, t.top + 1, t.right, t.bottom}, SysColor(COLOR_3DDKSHADOW));
        FillSolid(dc, RECT{t.right - 2, t.top + 1, t.right - 1, t.bottom}, SysColor(COLOR_BTNSHADOW));
        DrawLabel(dc, hwnd, s.tabs[i].text, t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CopyOut(const Tab& t, TCITEM* item)
{
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // cchTextMax counts the final zero: with 4, "History" comes out as "His".
        size_t n = std::min(t.text.size(), static_cast<size_t>(item->cchTextMax - 1));
        std::memcpy(item->pszText, t.text.data(), n);
        item->pszText[n] = 0;
    }
    if (item->mask & TCIF_PARAM)
        item->lParam = t.param;
}

void CopyIn(Tab& t, const TCITEM* item)
{
    // Fields outside the mask stay as they are, so TCM_SETITEM can change the text and keep the
    // parameter.
    if ((item->mask & TCIF_TEXT) && item->pszText)
        t.text = item->pszText;
    if (item->mask & TCIF_PARAM)
        t.param = item->lParam;
}

LRESULT Handle(HWND hwnd, TabState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int count = static_cast<int>(s.tabs.size());
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        auto rects = TabRects(hwnd, s);
        for (size_t i = 0; i < rects.size(); ++i)
            if (PtInRect(&rects[i], pt)) {
                UserSelect(hwnd, s, static_cast<int>(i));
                break;
            }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_LEFT)
            UserSelect(hwnd, s, s.selected - 1);
        else if (wParam == VK_RIGHT)
            UserSelect(hwnd, s, s.selected + 1);
        return 0;
    case TCM_GETITEMCOUNT:
        return count;
    case TCM_INSERTITEM: {
        auto* item = reinterpret_cast<const TCITEM*>(lParam);
        if (!item)
            return -1;
        // An index past the end appends, and a negative one inserts at the front.
        int at = std::clamp(static_cast<int>(wParam), 0, count);
        Tab t;
        CopyIn(t, item);
        s.tabs.insert(s.tabs.begin() + at, t);
        // The first tab becomes the selected one without a notice. Later, an insertion at or
        // before the selected tab moves the index along with it: with tab 1 selected, inserting at
        // 0 or 1 makes it 2.
        if (s.selected < 0)
            s.selected = 0;
        else if (at <= s.selected && count > 0)
            ++s.selected;
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
        int i = static_cast<int>(wParam);
        auto* item = reinterpret_cast<TCITEM*>(lParam);
        if (!item || i < 0 || i >= count)
            return FALSE;
        if (msg == TCM_GETITEM)
            CopyOut(s.tabs[static_cast<size_t>(i)], item);
        else
            CopyIn(s.tabs[static_cast<size_t>(i)], item);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEITEM: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= count)
            return FALSE;
        s.tabs.erase(s.tabs.begin() + i);
        // Keeps the index in range: with the last of three tabs selected, a deletion moves it from
        // 2 to 1, and deleting the only tab gives -1.
        if (s.selected >= static_cast<int>(s.tabs.size()))
            s.selected = static_cast<int>(s.tabs.size()) - 1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TCM_DELETEALLITEMS:
        s.tabs.clear();
        s.selected = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TCM_GETCURSEL:
        return s.selected;
    case TCM_SETCURSEL: {
        int old = s.selected;
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= count)
            return -1;
        s.selected = i;
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case TCM_GETITEMRECT: {
        int i = static_cast<int>(wParam);
        auto rects = TabRects(hwnd, s);
        if (i < 0 || i >= static_cast<int>(rects.size()) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = rects[static_cast<size_t>(i)];
        return TRUE;
    }
    case TCM_ADJUSTRECT: {
        // The page inside the control's rectangle, or the rectangle around a page.
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        // The two directions are exact opposites while the number of rows stays the same. With one
        // row, 0, 0, 400, 300 shrinks to the page 4, 24, 396, 296.
        const int rows = RowsHeight(hwnd, s);
        if (wParam) {
            r->left -= 4;
            r->right += 4;
            r->top -= rows + 4;
            r->bottom += 4;
        } else {
            r->left += 4;
            r->right -= 4;
            r->top += rows + 4;
            r->bottom -= 4;
        }
        return 0;
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// A dialog would otherwise use the arrow keys to move between its controls.
constexpr ControlClass<TabState> kTabControl{.handle = Handle, .dlgCode = DLGC_WANTARROWS};

} // namespace

LRESULT TabControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kTabControl, hwnd, msg, wParam, lParam);
}

} // namespace ui
} // namespace win
