/*
 * Shows a status bar of sunken text panes along the bottom edge of its parent. StatusBarProc
 * passes messages to ControlProc, and Handle changes the StatusState and invalidates; Paint then
 * draws from that state alone. Dock sets the position at creation, and again on WM_SIZE when the
 * bar is out of place.
 */
#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/control_base.h"

namespace win::ui {
namespace {

// The limit also keeps pane numbers below 255, the number SB_SETTEXT reserves for the simple text.
constexpr int kMaxParts = 64;

struct StatusState {
    // rights and texts keep the same length, since Paint indexes one by the other's position. The
    // simple text lives apart, so leaving simple mode brings the panes back unchanged.
    std::vector<int> rights{-1}; // right edge of each pane; -1 reaches the end
    std::vector<std::string> texts{""};
    bool simple = false;
    std::string simpleText;
};

// A status bar keeps to the bottom of its parent, whatever size it was given.
void Dock(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    RECT pr;
    GetClientRect(parent, &pr);
    // The check under WM_SIZE repeats this sum. The two must agree, or that check would never find
    // the bar in place.
    int h = LineHeight(hwnd) + 8;
    MoveWindow(hwnd, 0, pr.bottom - h, pr.right, h, TRUE);
}

void Paint(HWND hwnd, const StatusState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    FillSolid(dc, r, SysColor(COLOR_BTNFACE));
    SetTextColor(dc, SysColor(COLOR_BTNTEXT));
    // Dark top and left edges with light bottom and right ones make the pane look sunken. The text
    // begins three pixels in, and an ampersand in it is shown as it is.
    auto pane = [&](RECT box, const std::string& text) {
        FillSolid(dc, RECT{box.left, box.top, box.right, box.top + 1}, SysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{box.left, box.top, box.left + 1, box.bottom}, SysColor(COLOR_BTNSHADOW));
        FillSolid(dc, RECT{box.left, box.bottom - 1, box.right, box.bottom}, SysColor(COLOR_BTNHIGHLIGHT));
        FillSolid(dc, RECT{box.right - 1, box.top, box.right, box.bottom}, SysColor(COLOR_BTNHIGHLIGHT));
        DrawLabel(dc, hwnd, text, RECT{box.left + 3, box.top, box.right - 2, box.bottom},
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    };
    RECT inner{r.left + 2, r.top + 2, r.right - 2, r.bottom - 1};
    if (s.simple) {
        pane(inner, s.simpleText);
        return;
    }
    int left = inner.left;
    for (size_t i = 0; i < s.rights.size(); ++i) {
        // In a client 400 wide, edges 200 and -1 give panes 2 to 198 and 200 to 396: each stops
        // two pixels short of its edge as a gap. An edge beyond the bar is cut to it, and one not
        // past the previous edge draws no pane.
        int right = s.rights[i] < 0 ? inner.right : std::min<int>(s.rights[i], inner.right);
        if (right > left)
            pane(RECT{left, inner.top, right - 2, inner.bottom}, s.texts[i]);
        left = right;
    }
}

LRESULT Handle(HWND hwnd, StatusState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // The window's name becomes the first pane's text. The default handler's answer must be
    // returned, because FALSE here would stop the creation.
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s.texts[0] = cs->lpszName;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    case WM_CREATE:
        Dock(hwnd);
        return 0;
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_SETTEXT:
        // The first pane follows the window text, and the default handler stores it too, so
        // GetWindowText agrees with what is shown.
        s.texts[0] = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        InvalidateRect(hwnd, nullptr, TRUE);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case SB_SETPARTS: {
        int n = static_cast<int>(wParam);
        // A refused call leaves the panes as they were. At least one pane remains, which
        // WM_SETTEXT relies on when it writes texts[0].
        if (n < 1 || n > kMaxParts || !lParam)
            return FALSE;
        const int* edges = reinterpret_cast<const int*>(lParam);
        s.rights.assign(edges, edges + n);
        // Panes that remain keep their text and new ones start empty: going from one pane to two
        // keeps "Ready" in the first.
        s.texts.resize(static_cast<size_t>(n));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETPARTS: {
        int n = static_cast<int>(wParam);
        // At most n edges are written, but the answer is the full count, so a call with n of 0
        // just asks how many panes there are.
        if (lParam)
            for (int i = 0; i < n && i < static_cast<int>(s.rights.size()); ++i)
                reinterpret_cast<int*>(lParam)[i] = s.rights[static_cast<size_t>(i)];
        return static_cast<LRESULT>(s.rights.size());
    }
    case SB_SETTEXT: {
        // The low byte is the pane; 255 is the simple mode's one pane.
        int part = static_cast<int>(wParam & 0xFF);
        std::string t = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        if (part == 255)
            s.simpleText = t;
        else if (part < static_cast<int>(s.texts.size()))
            s.texts[static_cast<size_t>(part)] = t;
        else
            return FALSE;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case SB_GETTEXT:
    case SB_GETTEXTLENGTH: {
        int part = static_cast<int>(wParam & 0xFF);
        if (part >= static_cast<int>(s.texts.size()))
            return 0;
        const std::string& t = s.texts[static_cast<size_t>(part)];
        // The message carries no buffer size: the caller must have room for the length and a final
        // zero, eight bytes for "Table 3".
        if (msg == SB_GETTEXT && lParam)
            std::memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
        return static_cast<LRESULT>(t.size());
    }
    case SB_SIMPLE:
        s.simple = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // Programs pass their frame's WM_SIZE on; the bar docks again. Our own move
        // comes back here as well, and then changes nothing.
        {
            HWND parent = GetParent(hwnd);
            RECT pr, mine;
            if (parent && GetClientRect(parent, &pr) && GetWindowRect(hwnd, &mine)) {
                POINT o{mine.left, mine.top};
                // The window rectangle is in screen coordinates, so its corner is converted before
                // it is compared with the parent's client area.
                ScreenToClient(parent, &o);
                int h = LineHeight(hwnd) + 8;
                // With a parent client of 640 by 480 and a line height of 16, the bar belongs at
                // 0, 456 with a width of 640. Once Dock has put it there nothing differs, which
                // ends the recursion.
                if (o.x != 0 || o.y != pr.bottom - h || mine.right - mine.left != pr.right)
                    Dock(hwnd);
            }
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

constexpr ControlClass<StatusState> kStatusBar{.handle = Handle};

} // namespace

LRESULT StatusBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kStatusBar, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
