#include <algorithm>
#include <cstring>

#include "platform/ui/list_draw.h"

namespace win::ui {
namespace {

struct ListBoxState {
    ItemList items;
    int top = 0;
    bool focus = false;
};

ControlStore<ListBoxState>& States()
{
    static ControlStore<ListBoxState> s;
    return s;
}

DWORD StyleOf(HWND hwnd)
{
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
}

int RowHeight(HWND hwnd)
{
    return LineHeight(hwnd) + 1;
}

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

void Show(HWND hwnd, ListBoxState& s)
{
    int rows = Rows(hwnd);
    if (s.items.selected >= 0) {
        if (s.items.selected < s.top)
            s.top = s.items.selected;
        else if (s.items.selected >= s.top + rows)
            s.top = s.items.selected - rows + 1;
    }
    s.top = std::clamp(s.top, 0, std::max(0, s.items.Count() - rows));
    InvalidateRect(hwnd, nullptr, TRUE);
}

void UserSelect(HWND hwnd, ListBoxState& s, int index)
{
    index = std::clamp(index, 0, s.items.Count() - 1);
    if (s.items.Count() == 0 || index == s.items.selected)
        return;
    s.items.selected = index;
    Show(hwnd, s);
    if (StyleOf(hwnd) & LBS_NOTIFY)
        NotifyParent(hwnd, LBN_SELCHANGE);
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
    bool bar = (StyleOf(hwnd) & WS_VSCROLL) && s.items.Count() > Rows(hwnd);
    DrawItemRows(dc, hwnd, Area(hwnd), s.items, s.top, RowHeight(hwnd), bar);
}

LRESULT CopyText(const ListItem* item, LPARAM lParam)
{
    if (!item || !lParam)
        return LB_ERR;
    std::memcpy(reinterpret_cast<char*>(lParam), item->text.c_str(), item->text.size() + 1);
    return static_cast<LRESULT>(item->text.size());
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (HandleFontMessage(hwnd, msg, wParam, lParam, &result))
        return result;
    ListBoxState* s = States().Get(hwnd);
    if (!s && msg != WM_NCCREATE)
        return DefWindowProc(hwnd, msg, wParam, lParam);
    auto text = [&] { return lParam ? reinterpret_cast<LPCSTR>(lParam) : ""; };
    switch (msg) {
    case WM_NCCREATE: {
        ListBoxState* n = States().Make(hwnd);
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        n->items.sorted = cs && (static_cast<DWORD>(cs->style) & LBS_SORT);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_NCDESTROY:
        States().Erase(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, *s);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        s->focus = msg == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (StyleOf(hwnd) & LBS_NOTIFY)
            NotifyParent(hwnd, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        RECT a = Area(hwnd);
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        bool bar = (StyleOf(hwnd) & WS_VSCROLL) && s->items.Count() > Rows(hwnd);
        if (bar && x >= a.right - kListScrollWidth) {
            int rows = Rows(hwnd);
            s->top = std::clamp(s->top + (y < (a.top + a.bottom) / 2 ? -1 : 1), 0,
                                std::max(0, s->items.Count() - rows));
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        }
        int index = s->top + (y - a.top) / RowHeight(hwnd);
        if (index < s->items.Count())
            UserSelect(hwnd, *s, index);
        if (msg == WM_LBUTTONDBLCLK && (StyleOf(hwnd) & LBS_NOTIFY))
            NotifyParent(hwnd, LBN_DBLCLK);
        return 0;
    }
    case WM_MOUSEWHEEL: {
        int delta = static_cast<SHORT>(HIWORD(wParam));
        s->top = std::clamp(s->top - 3 * delta / WHEEL_DELTA, 0, std::max(0, s->items.Count() - Rows(hwnd)));
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_UP:
            UserSelect(hwnd, *s, s->items.selected - 1);
            break;
        case VK_DOWN:
            UserSelect(hwnd, *s, s->items.selected + 1);
            break;
        case VK_PRIOR:
            UserSelect(hwnd, *s, s->items.selected - Rows(hwnd));
            break;
        case VK_NEXT:
            UserSelect(hwnd, *s, s->items.selected + Rows(hwnd));
            break;
        case VK_HOME:
            UserSelect(hwnd, *s, 0);
            break;
        case VK_END:
            UserSelect(hwnd, *s, s->items.Count() - 1);
            break;
        default:
            break;
        }
        return 0;
    case WM_CHAR: {
        if (wParam < 32 || wParam > 0xFF)
            return 0;
        char c = static_cast<char>(wParam);
        int i = s->items.FindPrefix(s->items.selected, std::string_view(&c, 1));
        if (i >= 0)
            UserSelect(hwnd, *s, i);
        return 0;
    }
    case LB_ADDSTRING: {
        int i = s->items.Add(text());
        InvalidateRect(hwnd, nullptr, TRUE);
        return i;
    }
    case LB_INSERTSTRING: {
        int i = s->items.Insert(static_cast<int>(wParam), text());
        InvalidateRect(hwnd, nullptr, TRUE);
        return i < 0 ? LB_ERR : i;
    }
    case LB_DELETESTRING: {
        int n = s->items.Remove(static_cast<int>(wParam));
        Show(hwnd, *s);
        return n < 0 ? LB_ERR : n;
    }
    case LB_RESETCONTENT:
        s->items.Clear();
        s->top = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case LB_GETCOUNT:
        return s->items.Count();
    case LB_GETCURSEL:
        return s->items.selected;
    case LB_SETCURSEL: {
        int i = static_cast<int>(wParam);
        if (i < -1 || i >= s->items.Count()) {
            s->items.selected = -1;
            InvalidateRect(hwnd, nullptr, TRUE);
            return LB_ERR;
        }
        s->items.selected = i;
        Show(hwnd, *s);
        return i;
    }
    case LB_GETTEXT:
        return CopyText(s->items.At(static_cast<int>(wParam)), lParam);
    case LB_GETTEXTLEN: {
        const ListItem* it = s->items.At(static_cast<int>(wParam));
        return it ? static_cast<LRESULT>(it->text.size()) : LB_ERR;
    }
    case LB_FINDSTRING:
        return s->items.FindPrefix(static_cast<int>(wParam), text());
    case LB_FINDSTRINGEXACT:
        return s->items.FindExact(static_cast<int>(wParam), text());
    case LB_SELECTSTRING: {
        int i = s->items.FindPrefix(static_cast<int>(wParam), text());
        if (i >= 0) {
            s->items.selected = i;
            Show(hwnd, *s);
        }
        return i;
    }
    case LB_GETITEMDATA: {
        const ListItem* it = s->items.At(static_cast<int>(wParam));
        return it ? it->data : LB_ERR;
    }
    case LB_SETITEMDATA: {
        ListItem* it = s->items.At(static_cast<int>(wParam));
        if (!it)
            return LB_ERR;
        it->data = lParam;
        return 0;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        s->top = static_cast<int>(wParam);
        Show(hwnd, *s);
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace win::ui
