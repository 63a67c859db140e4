/*
 * Runs a progress bar control: it keeps a range, a position and a step per window and paints the
 * filled share of the bar. ProgressProc hands each message to ControlProc together with kProgress,
 * whose handler is Handle. Setting, adding to and stepping the position all end in SetPos, and
 * range changes clamp the position again, so Paint can rely on low <= pos <= high.
 */
#include <algorithm>

#include "platform/ui/control_base.h"

namespace win::ui {
namespace {

struct ProgressState {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
    COLORREF bar = RGB(0, 0, 128);
    COLORREF back = CLR_INVALID; // the button face unless set
};

// Returns the position before the change, which the messages give back as their answer. A value
// outside the range is cut to its nearer end, and an unchanged position causes no repaint.
LRESULT SetPos(HWND hwnd, ProgressState& s, int pos)
{
    int old = s.pos;
    s.pos = std::clamp(pos, s.low, s.high);
    if (s.pos != old)
        InvalidateRect(hwnd, nullptr, TRUE);
    return old;
}

void Paint(HWND hwnd, const ProgressState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    FillSolid(dc, r, s.back == CLR_INVALID ? SysColor(COLOR_BTNFACE) : s.back);
    DrawEdge3d(dc, r, true);
    int span = s.high - s.low;
    // An empty range would divide by zero below, so just the sunken background is drawn.
    if (span <= 0)
        return;
    RECT in{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    // Multiplies in 64 bits before dividing: an inner width of 196 at position 25 of 0..100 fills
    // 49 pixels.
    int w = static_cast<int>(static_cast<long long>(in.right - in.left) * (s.pos - s.low) / span);
    FillSolid(dc, RECT{in.left, in.top, in.left + w, in.bottom}, s.bar);
}

LRESULT Handle(HWND hwnd, ProgressState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
        LRESULT old = MAKELONG(static_cast<WORD>(s.low), static_cast<WORD>(s.high));
        if (msg == PBM_SETRANGE) {
            s.low = LOWORD(static_cast<DWORD_PTR>(lParam));
            s.high = HIWORD(static_cast<DWORD_PTR>(lParam));
        } else {
            s.low = static_cast<int>(wParam);
            s.high = static_cast<int>(lParam);
        }
        // std::clamp needs its bounds in order, so a reversed range is swapped first.
        if (s.high < s.low)
            std::swap(s.low, s.high);
        s.pos = std::clamp(s.pos, s.low, s.high);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case PBM_SETPOS:
        return SetPos(hwnd, s, static_cast<int>(wParam));
    case PBM_DELTAPOS:
        return SetPos(hwnd, s, s.pos + static_cast<int>(wParam));
    case PBM_SETSTEP: {
        int old = s.step;
        s.step = static_cast<int>(wParam);
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end starts again from the beginning.
        int next = s.pos + s.step;
        // With range 0..100, position 95 and step 10, next is 105 and becomes 5; landing exactly
        // on 100 stays there.
        if (next > s.high)
            next = s.low + (next - s.high);
        return SetPos(hwnd, s, next);
    }
    case PBM_GETPOS:
        return s.pos;
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
        COLORREF& c = msg == PBM_SETBARCOLOR ? s.bar : s.back;
        COLORREF old = c;
        c = static_cast<COLORREF>(lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

constexpr ControlClass<ProgressState> kProgress{.handle = Handle};

} // namespace

LRESULT ProgressProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kProgress, hwnd, msg, wParam, lParam);
}

} // namespace win::ui
