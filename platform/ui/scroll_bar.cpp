/*
 * Runs scroll bars of two kinds: controls with a window of their own, and the bars in a window's
 * frame, whose values the window layer keeps. Both share Values, Clamp and the layout arithmetic,
 * but controls paint through a device context and frame bars straight into pixels. Mouse and keys
 * only send scroll messages; the stored position changes when the program sets it. The public
 * functions reach a control by message and a frame bar through WithOwn. InstallOwnScrollBars hands
 * the frame bars' drawing and click handling to the window layer.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "platform/ui/control_base.h"
#include "platform/win/modal.h"
#include "platform/win/nonclient.h"

namespace win {
namespace ui {
namespace {

struct Values {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
};

// Keeps the position where the range and page allow it: max - page + 1 at most.
void Clamp(Values& v)
{
    // Puts the bounds in order first, as the span below and std::clamp depend on it.
    if (v.max < v.min)
        std::swap(v.min, v.max);
    // Counts the positions with both ends included, in 64 bits because the full int range does not
    // fit in 32.
    long long span = static_cast<long long>(v.max) - v.min + 1;
    if (v.page > span)
        v.page = static_cast<UINT>(span);
    // The last position still shows a full page: range 0..99 with page 10 stops at 90, and page
    // 100 leaves only 0. Without a page the position may reach max itself.
    int top = v.page > 0 ? static_cast<int>(v.max - static_cast<long long>(v.page) + 1) : v.max;
    v.pos = std::clamp(v.pos, v.min, std::max(v.min, top));
}

// Frame bars keep this value as an int in OwnScrollBar::pressed, so it is cast both ways.
enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// A drag changes trackPos and leaves v.pos alone; trackPos counts only while pressed is Thumb.
// Painting and GetInfo choose between the two by that test.
struct ScrollState {
    Values v;
    Part pressed = Part::None;
    int trackPos = 0;
    int grabOffset = 0; // from the thumb's start to where it was taken, in pixels
};

bool Vertical(HWND hwnd)
{
    return (static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & SBS_VERT) != 0;
}

// The geometry along the bar: arrows at both ends, the thumb in the track between.
struct Layout {
    int length = 0;  // along the bar
    int arrow = 0;   // each arrow's length
    int thumb = 0;   // the thumb's length
    int thumbAt = 0; // its start
};

// The layout of a bar `length` long and `across` wide, its thumb at pos.
Layout LayoutFor(int length, int across, const Values& v, int pos)
{
    Layout l;
    l.length = length;
    // On a short bar the arrows share the length: 20 long and 16 wide gives two arrows of 10 and
    // no track.
    l.arrow = std::min(across, l.length / 2);
    int track = l.length - 2 * l.arrow;
    long long span = static_cast<long long>(v.max) - v.min + 1;
    // The thumb takes the page's share of the track. A bar 200 long and 16 wide has a track of
    // 168, so page 10 of 0..99 gives a thumb of 16. Without a page the thumb is as long as the bar
    // is wide.
    l.thumb =
        v.page > 0 ? static_cast<int>(track * static_cast<long long>(v.page) / std::max(1LL, span)) : across;
    // Keeps at least 8 pixels to grab, or the whole track when that is shorter; the inner min also
    // keeps the lower bound from passing the upper one.
    l.thumb = std::clamp(l.thumb, std::min(8, track), std::max(0, track));
    // The number of steps the position can take, 90 for page 10 of 0..99. A page of 0 counts as 1,
    // which matches the top position that Clamp allows.
    long long movable = span - std::max<long long>(v.page, 1);
    int room = track - l.thumb;
    // Spreads those steps over the free track. In the same example room is 152, so position 45
    // puts the thumb at 16 + 152 * 45 / 90 = 92. With nothing to move it rests against the first
    // arrow, and the division by zero is avoided.
    l.thumbAt = l.arrow +
                (movable > 0 ? static_cast<int>(room * (static_cast<long long>(pos) - v.min) / movable) : 0);
    return l;
}

// A client rectangle starts at 0, so its right and bottom serve directly as lengths.
Layout LayoutOf(HWND hwnd, const ScrollState& s, int pos)
{
    RECT r;
    GetClientRect(hwnd, &r);
    bool vert = Vertical(hwnd);
    return LayoutFor(vert ? r.bottom : r.right, vert ? r.right : r.bottom, s.v, pos);
}

// The inverse of LayoutFor: turns the pixel where the thumb starts, counted from the bar's
// beginning, into a position.
int PosAtPixelFor(int length, int across, const Values& v, int thumbStart)
{
    // Only the arrow and thumb lengths are used from this layout, and they do not depend on the
    // position, so min serves as well as another.
    Layout l = LayoutFor(length, across, v, v.min);
    int room = l.length - 2 * l.arrow - l.thumb;
    long long span = static_cast<long long>(v.max) - v.min + 1;
    long long movable = span - std::max<long long>(v.page, 1);
    if (room <= 0 || movable <= 0)
        return v.min;
    // Adding half the room rounds to the nearest step. With 90 steps over 152 pixels and a 16
    // pixel arrow, a start at 100 is 84 * 90 / 152 = 49.7 and gives 50.
    long long p = v.min + (static_cast<long long>(thumbStart - l.arrow) * movable + room / 2) / room;
    // A pointer dragged beyond either end gives the first or last allowed position.
    return static_cast<int>(std::clamp<long long>(p, v.min, v.min + movable));
}

int PosAtPixel(HWND hwnd, const ScrollState& s, int thumbStart)
{
    RECT r;
    GetClientRect(hwnd, &r);
    bool vert = Vertical(hwnd);
    return PosAtPixelFor(vert ? r.bottom : r.right, vert ? r.right : r.bottom, s.v, thumbStart);
}

Part PartOnLayout(const Layout& l, int at)
{
    // Each test relies on those before it: once both arrows are ruled out, whatever lies before or
    // after the thumb is a page area. With no track left, just the arrows can be hit.
    if (at < 0 || at >= l.length)
        return Part::None;
    if (at < l.arrow)
        return Part::LineUp;
    if (at >= l.length - l.arrow)
        return Part::LineDown;
    if (at < l.thumbAt)
        return Part::PageUp;
    if (at >= l.thumbAt + l.thumb)
        return Part::PageDown;
    return Part::Thumb;
}

Part PartAt(HWND hwnd, const ScrollState& s, POINT p)
{
    // Uses the stored position, as no drag is under way when a press is tested. Only the
    // coordinate along the bar is looked at.
    Layout l = LayoutOf(hwnd, s, s.v.pos);
    int at = Vertical(hwnd) ? p.y : p.x;
    if (at < 0 || at >= l.length)
        return Part::None;
    if (at < l.arrow)
        return Part::LineUp;
    if (at >= l.length - l.arrow)
        return Part::LineDown;
    if (at < l.thumbAt)
        return Part::PageUp;
    if (at >= l.thumbAt + l.thumb)
        return Part::PageDown;
    return Part::Thumb;
}

// Sends to the parent with the control's handle in lParam, by which the parent tells its bars
// apart; frame bars send 0 there. The message has room for 16 bits of position, so for larger
// ranges the parent reads SIF_TRACKPOS during SB_THUMBTRACK.
void Notify(HWND hwnd, WORD code, int pos = 0)
{
    HWND parent = GetParent(hwnd);
    if (!parent)
        return;
    SendMessage(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(hwnd));
}

WORD CodeOf(Part p)
{
    switch (p) {
    case Part::LineUp:
        return SB_LINEUP;
    case Part::PageUp:
        return SB_PAGEUP;
    case Part::PageDown:
        return SB_PAGEDOWN;
    case Part::LineDown:
        return SB_LINEDOWN;
    // The thumb has no code of its own here; callers handle it before asking.
    default:
        return SB_ENDSCROLL;
    }
}

// SB_ENDSCROLL for a key that does not scroll a bar of this direction.
WORD KeyCode(UINT vk, bool vert)
{
    switch (vk) {
    case VK_UP:
        return vert ? SB_LINEUP : SB_ENDSCROLL;
    case VK_DOWN:
        return vert ? SB_LINEDOWN : SB_ENDSCROLL;
    case VK_LEFT:
        return vert ? SB_ENDSCROLL : SB_LINELEFT;
    case VK_RIGHT:
        return vert ? SB_ENDSCROLL : SB_LINERIGHT;
    // From here on the keys work for both directions, unlike the arrow keys above.
    case VK_PRIOR:
        return SB_PAGEUP;
    case VK_NEXT:
        return SB_PAGEDOWN;
    case VK_HOME:
        return SB_TOP;
    case VK_END:
        return SB_BOTTOM;
    default:
        return SB_ENDSCROLL;
    }
}

void Triangle(HDC dc, RECT r, bool vert, bool first, COLORREF colour)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int size = std::max<int>(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    for (int i = 0; i < size; ++i) {
        // Rows from the tip outwards.
        int off = first ? -size / 2 + i : size / 2 - i;
        if (vert)
            FillSolid(dc, RECT{cx - i, cy + off, cx + i + 1, cy + off + 1}, colour);
        else
            FillSolid(dc, RECT{cx + off, cy - i, cx + off + 1, cy + i + 1}, colour);
    }
}

void Paint(HWND hwnd, const ScrollState& s)
{
    PaintScope p(hwnd);
    HDC dc = p.dc();
    RECT r = p.client();
    bool vert = Vertical(hwnd);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // During a drag the thumb is drawn where the mouse has taken it, even if the parent has not
    // set the position yet.
    int shownPos = s.pressed == Part::Thumb ? s.trackPos : s.v.pos;
    Layout l = LayoutOf(hwnd, s, shownPos);
    auto span = [&](int from, int to) {
        return vert ? RECT{r.left, from, r.right, to} : RECT{from, r.top, to, r.bottom};
    };
    FillSolid(dc, r, SysColor(COLOR_SCROLLBAR));
    COLORREF glyph = SysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (bool first : {true, false}) {
        RECT a = first ? span(0, l.arrow) : span(l.length - l.arrow, l.length);
        FillSolid(dc, a, SysColor(COLOR_BTNFACE));
        // The arrow being held is drawn sunken; the release repaints it raised.
        bool down = s.pressed == (first ? Part::LineUp : Part::LineDown);
        DrawEdge3d(dc, a, down);
        Triangle(dc, a, vert, first, glyph);
    }
    // A disabled bar, or one with nothing to scroll, shows no thumb.
    if (enabled && s.v.max > s.v.min && l.thumb > 0) {
        RECT t = span(l.thumbAt, l.thumbAt + l.thumb);
        FillSolid(dc, t, SysColor(COLOR_BTNFACE));
        DrawEdge3d(dc, t, false);
    }
}

LRESULT SetInfo(HWND hwnd, ScrollState& s, const SCROLLINFO* info, bool redraw)
{
    if (!info)
        return s.v.pos;
    if (info->fMask & SIF_RANGE) {
        s.v.min = info->nMin;
        s.v.max = info->nMax;
    }
    if (info->fMask & SIF_PAGE)
        s.v.page = info->nPage;
    if (info->fMask & SIF_POS)
        s.v.pos = info->nPos;
    // Clamps once, after the chosen fields are all in. Going from 0..100 to 0..500 with position
    // 300 in one call works for this reason; clamping the position against the old range would cut
    // it to 100.
    Clamp(s.v);
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return s.v.pos;
}

// Writes just the fields named in the mask. GetScrollInfo uses it for frame bars too, so both
// kinds answer alike.
void GetInfo(const ScrollState& s, SCROLLINFO* info)
{
    if (info->fMask & SIF_RANGE) {
        info->nMin = s.v.min;
        info->nMax = s.v.max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = s.v.page;
    if (info->fMask & SIF_POS)
        info->nPos = s.v.pos;
    // Outside a drag the track position is simply the current one.
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = s.pressed == Part::Thumb ? s.trackPos : s.v.pos;
}

LRESULT Handle(HWND hwnd, ScrollState& s, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_NCCREATE:
        // A new control starts with the empty range 0..0 instead of the default 0..100, so it
        // shows no thumb and ignores presses until the program sets a range.
        s.v = Values{0, 0, 0, 0};
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        Paint(hwnd, s);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        Part part = PartAt(hwnd, s, p);
        if (part == Part::None || s.v.max <= s.v.min)
            return 0;
        // Capture brings the moves and the release here even when the pointer leaves the bar.
        SetCapture(hwnd);
        s.pressed = part;
        if (part == Part::Thumb) {
            s.trackPos = s.v.pos;
            // Remembers where inside the thumb it was taken, so it does not jump to the pointer: a
            // thumb starting at 92 and pressed at 98 gives 6, which is taken off again at each
            // move.
            s.grabOffset = (Vertical(hwnd) ? p.y : p.x) - LayoutOf(hwnd, s, s.v.pos).thumbAt;
        } else {
            Notify(hwnd, CodeOf(part));
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.pressed == Part::Thumb) {
            int at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            int pos = PosAtPixel(hwnd, s, at - s.grabOffset);
            // Neighbouring pixels often map to the same position, and the parent hears only of a
            // change.
            if (pos != s.trackPos) {
                s.trackPos = pos;
                Notify(hwnd, SB_THUMBTRACK, pos);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
        Part was = s.pressed;
        if (was == Part::None)
            return 0;
        // Cleared before ReleaseCapture, because that sends WM_CAPTURECHANGED back into this
        // handler. The nested call then finds None and returns, so the end of the scroll is
        // reported once.
        s.pressed = Part::None;
        if (msg == WM_LBUTTONUP && GetCapture() == hwnd)
            ReleaseCapture();
        // trackPos outlives the reset of pressed, so the final position can still be sent.
        // SB_ENDSCROLL follows for the arrows and page areas as well.
        if (was == Part::Thumb)
            Notify(hwnd, SB_THUMBPOSITION, s.trackPos);
        Notify(hwnd, SB_ENDSCROLL);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Each key that scrolls gives its code when pressed and SB_ENDSCROLL when let go.
        if (WORD code = KeyCode(static_cast<UINT>(wParam), Vertical(hwnd)); code != SB_ENDSCROLL)
            Notify(hwnd, msg == WM_KEYDOWN ? code : SB_ENDSCROLL);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case SBM_SETPOS: {
        int old = s.v.pos;
        s.v.pos = static_cast<int>(wParam);
        Clamp(s.v);
        if (lParam)
            InvalidateRect(hwnd, nullptr, TRUE);
        // Answers with the position before the change, whereas SBM_SETSCROLLINFO answers with the
        // one after clamping.
        return old;
    }
    case SBM_GETPOS:
        return s.v.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = s.v.pos;
        s.v.min = static_cast<int>(wParam);
        s.v.max = static_cast<int>(lParam);
        // A narrower range can move the position as well, yet the answer is the old position.
        Clamp(s.v);
        if (msg == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETRANGE:
        // Either pointer may be null, and that end is then left out.
        if (auto* lo = reinterpret_cast<int*>(wParam))
            *lo = s.v.min;
        if (auto* hi = reinterpret_cast<int*>(lParam))
            *hi = s.v.max;
        return 0;
    case SBM_SETSCROLLINFO:
        return SetInfo(hwnd, s, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO:
        if (auto* info = reinterpret_cast<SCROLLINFO*>(lParam)) {
            GetInfo(s, info);
            return TRUE;
        }
        return FALSE;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// DLGC_WANTARROWS is how a control asks a dialog to leave it the arrow keys, which KeyCode turns
// into scroll codes.
constexpr ControlClass<ScrollState> kScrollBar{.handle = Handle, .dlgCode = DLGC_WANTARROWS};

} // namespace

LRESULT ScrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return ControlProc(kScrollBar, hwnd, msg, wParam, lParam);
}

namespace {

// For SB_HORZ and SB_VERT: the window's own values, kept by the window layer.
template <class F> auto WithOwn(HWND hwnd, int bar, F f)
{
    // Starts at zero, so the answer is 0 or FALSE if the callback is not run.
    decltype(f(std::declval<Values&>(), std::declval<detail::OwnScrollBar&>())) result{};
    detail::WithOwnScrollBar(hwnd, bar, [&](detail::OwnScrollBar& own) {
        // The function works on a copy that is written back afterwards. Changes to range, page and
        // position must therefore be made in v; made in own, they would be overwritten.
        Values v{own.min, own.max, own.page, own.pos};
        result = f(v, own);
        own.min = v.min;
        own.max = v.max;
        own.page = v.page;
        own.pos = v.pos;
    });
    return result;
}

// Pixels of the window's own bars: drawn straight into the composed picture.
uint32_t Pixel(COLORREF c)
{
    // A COLORREF has red in its lowest byte, while these pixels have blue there: RGB(1, 2, 3) is
    // 0x030201 and becomes 0x010203.
    return static_cast<uint32_t>(GetRValue(c)) << 16 | static_cast<uint32_t>(GetGValue(c)) << 8 |
           GetBValue(c);
}

void FillPixels(Surface& out, RECT r, COLORREF c)
{
    uint32_t px = Pixel(c);
    // Cut to the surface on all four sides, so a bar partly outside the picture writes no pixel
    // beyond it; an empty rectangle draws nothing.
    for (int y = std::max<int>(0, r.top); y < std::min<int>(out.height, r.bottom); ++y)
        for (int x = std::max<int>(0, r.left); x < std::min<int>(out.width, r.right); ++x)
            out.Row(y)[x] = px;
}

void EdgePixels(Surface& out, RECT r, bool sunken)
{
    COLORREF light = SysColor(COLOR_BTNHIGHLIGHT), dark = SysColor(COLOR_BTNSHADOW);
    COLORREF tl = sunken ? dark : light, br = sunken ? light : dark;
    FillPixels(out, RECT{r.left, r.top, r.right, r.top + 1}, tl);
    FillPixels(out, RECT{r.left, r.top, r.left + 1, r.bottom}, tl);
    // Drawn after the top and left lines, so the two shared corners take the bottom and right
    // colour.
    FillPixels(out, RECT{r.left, r.bottom - 1, r.right, r.bottom}, br);
    FillPixels(out, RECT{r.right - 1, r.top, r.right, r.bottom}, br);
}

void TrianglePixels(Surface& out, RECT r, bool vert, bool first, COLORREF colour)
{
    // The same shape as Triangle draws, so both kinds of bar have matching arrows.
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int size = std::max<int>(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
    for (int i = 0; i < size; ++i) {
        int off = first ? -size / 2 + i : size / 2 - i;
        if (vert)
            FillPixels(out, RECT{cx - i, cy + off, cx + i + 1, cy + off + 1}, colour);
        else
            FillPixels(out, RECT{cx + off, cy - i, cx + off + 1, cy + i + 1}, colour);
    }
}

void DrawOwnBar(Surface& out, RECT r, bool vert, const detail::OwnScrollBar& bar, bool enabled)
{
    Values v{bar.min, bar.max, bar.page, bar.pos};
    auto pressed = static_cast<Part>(bar.pressed);
    int length = vert ? r.bottom - r.top : r.right - r.left;
    int across = vert ? r.right - r.left : r.bottom - r.top;
    // The layout counts from the bar's own start; span below adds the place of the bar in the
    // picture.
    Layout l = LayoutFor(length, across, v, pressed == Part::Thumb ? bar.trackPos : bar.pos);
    auto span = [&](int from, int to) {
        return vert ? RECT{r.left, r.top + from, r.right, r.top + to}
                    : RECT{r.left + from, r.top, r.left + to, r.bottom};
    };
    FillPixels(out, r, SysColor(COLOR_SCROLLBAR));
    // An empty range greys the arrows here too, whereas a control greys them only when disabled.
    bool usable = enabled && v.max > v.min;
    COLORREF glyph = SysColor(usable ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    for (bool first : {true, false}) {
        RECT a = first ? span(0, l.arrow) : span(l.length - l.arrow, l.length);
        FillPixels(out, a, SysColor(COLOR_BTNFACE));
        EdgePixels(out, a, pressed == (first ? Part::LineUp : Part::LineDown));
        TrianglePixels(out, a, vert, first, glyph);
    }
    if (usable && l.thumb > 0) {
        RECT t = span(l.thumbAt, l.thumbAt + l.thumb);
        FillPixels(out, t, SysColor(COLOR_BTNFACE));
        EdgePixels(out, t, false);
    }
}

// Stores the press with the window's bar, where DrawOwnBar and GetScrollInfo read it.
void SetPressed(HWND hwnd, int bar, Part part, int trackPos)
{
    detail::WithOwnScrollBar(hwnd, bar, [&](detail::OwnScrollBar& own) {
        own.pressed = static_cast<int>(part);
        own.trackPos = trackPos;
    });
}

// A press on a window's own bar: the arrows and page areas scroll once, the thumb
// follows the mouse until the button is let go.
void ClickOwnBar(HWND hwnd, int bar, POINT screen)
{
    RECT r = detail::FrameScrollBarOnScreen(hwnd, bar);
    if (IsRectEmpty(&r))
        return;
    bool vert = bar == SB_VERT;
    detail::OwnScrollBar own;
    // Copies the values once. The range and page used for the whole drag are those at the press,
    // even if the program changes them while handling the messages.
    detail::WithOwnScrollBar(hwnd, bar, [&](detail::OwnScrollBar& b) { own = b; });
    Values v{own.min, own.max, own.page, own.pos};
    if (v.max <= v.min)
        return;
    int length = vert ? r.bottom - r.top : r.right - r.left;
    int across = vert ? r.right - r.left : r.bottom - r.top;
    // Distance from the bar's start to a point in screen coordinates, the same measure as in the
    // layout.
    auto along = [&](POINT p) { return vert ? p.y - r.top : p.x - r.left; };
    Layout l = LayoutFor(length, across, v, v.pos);
    Part part = PartOnLayout(l, along(screen));
    if (part == Part::None)
        return;
    UINT msg = vert ? WM_VSCROLL : WM_HSCROLL;
    int grab = along(screen) - l.thumbAt;
    int track = v.pos;
    // Stored before the first message goes out, so a program that asks for the track position
    // while handling it gets the current one.
    SetPressed(hwnd, bar, part, track);
    if (part != Part::Thumb)
        SendMessage(hwnd, msg, MAKEWPARAM(CodeOf(part), 0), 0);
    SetCapture(hwnd);
    bool up = false;
    ModalLoop loop;
    // Ends on the release, but also when the window is destroyed or the capture goes elsewhere,
    // since no release may arrive then.
    loop.done = [&] { return up || !IsWindow(hwnd) || GetCapture() != hwnd; };
    // Takes this window's mouse moves and releases, in both their client and frame forms, and
    // returns false for other messages.
    loop.preTranslate = [&](MSG& m) {
        if (m.hwnd != hwnd)
            return false;
        bool client = m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP;
        if (!client && m.message != WM_NCMOUSEMOVE && m.message != WM_NCLBUTTONUP)
            return false;
        POINT p{GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam)};
        // Client mouse messages carry client coordinates and the frame ones screen coordinates;
        // the bar's rectangle is on the screen, so the former are converted.
        if (client)
            ClientToScreen(hwnd, &p);
        if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) {
            up = true;
            return true;
        }
        if (part == Part::Thumb) {
            int pos = PosAtPixelFor(length, across, v, along(p) - grab);
            // The local track is compared, as the program may have set the stored position
            // meanwhile.
            if (pos != track) {
                track = pos;
                SetPressed(hwnd, bar, part, track);
                SendMessage(hwnd, msg, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), 0);
            }
        }
        return true;
    };
    RunModalLoop(loop);
    if (GetCapture() == hwnd)
        ReleaseCapture();
    // A handler of the scroll messages may have destroyed the window, so this is checked before
    // its bar is touched again.
    if (!IsWindow(hwnd))
        return;
    // Resets the stored track position too; the message below uses the local copy.
    SetPressed(hwnd, bar, Part::None, 0);
    if (part == Part::Thumb)
        SendMessage(hwnd, msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(track)), 0);
    SendMessage(hwnd, msg, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

} // namespace

// To be called before frame bars are to be drawn or clicked through this code.
void InstallOwnScrollBars()
{
    detail::ScrollBarHooks hooks;
    hooks.draw = DrawOwnBar;
    hooks.click = ClickOwnBar;
    detail::SetScrollBarHooks(hooks);
}

} // namespace ui

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    if (!IsWindow(hwnd))
        return 0;
    // A control owns its values and must be asked by message. The redraw flag is passed on only in
    // this case.
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETPOS, static_cast<WPARAM>(pos), redraw));
    return ui::WithOwn(hwnd, bar, [&](ui::Values& v, detail::OwnScrollBar&) {
        int old = v.pos;
        v.pos = pos;
        ui::Clamp(v);
        return old;
    });
}

int GetScrollPos(HWND hwnd, int bar)
{
    if (!IsWindow(hwnd))
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_GETPOS, 0, 0));
    return ui::WithOwn(hwnd, bar, [](ui::Values& v, detail::OwnScrollBar&) { return v.pos; });
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    if (!IsWindow(hwnd))
        return FALSE;
    if (bar == SB_CTL) {
        SendMessage(hwnd, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, static_cast<WPARAM>(minPos),
                    static_cast<LPARAM>(maxPos));
        return TRUE;
    }
    // The position is clamped to the new range along with it, as in the control.
    return ui::WithOwn(hwnd, bar, [&](ui::Values& v, detail::OwnScrollBar&) {
        v.min = minPos;
        v.max = maxPos;
        ui::Clamp(v);
        return TRUE;
    });
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    // Both pointers are required here, although SBM_GETRANGE itself accepts null ones.
    if (!IsWindow(hwnd) || !minPos || !maxPos)
        return FALSE;
    if (bar == SB_CTL) {
        SendMessage(hwnd, SBM_GETRANGE, reinterpret_cast<WPARAM>(minPos), reinterpret_cast<LPARAM>(maxPos));
        return TRUE;
    }
    return ui::WithOwn(hwnd, bar, [&](ui::Values& v, detail::OwnScrollBar&) {
        *minPos = v.min;
        *maxPos = v.max;
        return TRUE;
    });
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!IsWindow(hwnd) || !info)
        return 0;
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, static_cast<WPARAM>(redraw),
                                            reinterpret_cast<LPARAM>(info)));
    return ui::WithOwn(hwnd, bar, [&](ui::Values& v, detail::OwnScrollBar&) {
        if (info->fMask & SIF_RANGE) {
            v.min = info->nMin;
            v.max = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            v.page = info->nPage;
        if (info->fMask & SIF_POS)
            v.pos = info->nPos;
        // Clamped after the masked fields are in, as in SetInfo, so the returned position is the
        // one really stored.
        ui::Clamp(v);
        return v.pos;
    });
}

BOOL GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info)
{
    if (!IsWindow(hwnd) || !info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    return ui::WithOwn(hwnd, bar, [&](ui::Values& v, detail::OwnScrollBar& own) {
        // Wraps the frame bar's values in a control's state so that GetInfo can serve both.
        ui::ScrollState s;
        s.v = v;
        s.pressed = static_cast<ui::Part>(own.pressed);
        s.trackPos = own.trackPos;
        ui::GetInfo(s, info);
        return TRUE;
    });
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    if (!IsWindow(hwnd))
        return FALSE;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE); // its answer is the old visibility
        return TRUE;
    }
    // A value other than SB_HORZ or SB_VERT stands for both bars here.
    DWORD bits = bar == SB_HORZ ? WS_HSCROLL : bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL | WS_VSCROLL;
    auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    DWORD now = show ? style | bits : style & ~bits;
    // The bars are already as asked, so the window gets no repaint and no WM_SIZE.
    if (now == style)
        return TRUE;
    RECT before, after;
    // A bar takes its room from the client area, so the size is measured on both sides of the
    // style change to see whether it had an effect.
    GetClientRect(hwnd, &before);
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(now));
    GetClientRect(hwnd, &after);
    // The bars' room changed hands: the window hears of its new client size, and the
    // picture around it is composed again.
    detail::WithOwnScrollBar(hwnd, bar == SB_HORZ ? SB_HORZ : SB_VERT, [](detail::OwnScrollBar&) {});
    if (after.right != before.right || after.bottom != before.bottom) {
        InvalidateRect(hwnd, nullptr, TRUE);
        if (HWND parent = GetParent(hwnd))
            InvalidateRect(parent, nullptr, TRUE);
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(after.right), static_cast<WORD>(after.bottom)));
    }
    return TRUE;
}

} // namespace win
