/*
 * Tracks which part of a window needs painting, hands out device contexts for its surface and
 * joins the surfaces of a window tree into one picture. Invalidating grows the update rectangle
 * and wakes the window's thread; WM_PAINT follows, and BeginPaint takes the rectangle as its clip
 * and clears it. Drawing leaves dirty marks on the surface, added by ReleaseDC if none were made
 * meanwhile; TakeWindowTreeDirty collects them and ComposeWindow builds the picture. Window state
 * is guarded by State::mu, which is released before a message is sent, because a window procedure
 * may call back in here.
 */
#include "platform/win/paint.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/win/dc_registry.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/message.h"
#include "platform/win/window.h"

namespace win {
namespace {

using detail::Find;
using detail::S;
using detail::State;
using detail::Window;

struct BrushTable {
    std::mutex mu;
    std::function<std::optional<COLORREF>(HBRUSH)> resolver;
};

BrushTable& Brushes()
{
    static BrushTable t;
    return t;
}

// Window DCs live in the registry the drawing layer reads; its clip is in surface
// pixels, ours in DC coordinates.
HDC NewDc(const WindowDcInfo& info)
{
    WindowDcTarget t;
    t.hwnd = info.hwnd;
    t.surface = info.hwnd ? GetWindowSurface(info.hwnd) : nullptr;
    t.origin = info.origin;
    t.clip = info.clip;
    // Into surface pixels: a window DC with origin (-4, -23) and clip (0, 0, 200, 100) is stored
    // with clip (-4, -23, 196, 77).
    OffsetRect(&t.clip, info.origin.x, info.origin.y);
    t.fromBeginPaint = info.paint;
    if (t.hwnd) {
        std::lock_guard g(S().mu);
        // ReleaseDC compares this count to tell whether anything was marked while the DC was held.
        if (Window* w = Find(t.hwnd))
            t.marksAtGet = w->surface.dirty.Marks();
    }
    return RegisterWindowDc(t);
}

// A child's own scroll bars beside its client at (ox, oy), and the corner between them.
void BlitBars(const Window& w, Surface& out, int ox, int oy)
{
    const detail::ScrollBarHooks& hooks = detail::BarHooks();
    bool any = false;
    for (int bar = 0; bar < 2; ++bar) {
        RECT r = detail::FrameBarRect(w, bar);
        if (IsRectEmpty(&r) || !hooks.draw)
            continue;
        any = true;
        OffsetRect(&r, ox, oy);
        hooks.draw(out, r, bar == 1, w.bars[bar], detail::EnabledChain(w));
    }
    // Where both bars show, neither covers the corner. A client of 84 x 64 at (10, 10) leaves x 94
    // to 109 and y 74 to 89, filled pixel by pixel with a bounds test because the child may reach
    // past the picture.
    if (any && detail::FrameBarLocked(w, 0) && detail::FrameBarLocked(w, 1)) {
        RECT c = detail::ClientRectOf(w);
        for (int y = oy + c.bottom; y < oy + c.bottom + detail::kScrollBarSize; ++y)
            for (int x = ox + c.right; x < ox + c.right + detail::kScrollBarSize; ++x)
                if (x >= 0 && y >= 0 && x < out.width && y < out.height)
                    out.Row(y)[x] = 0xC0C0C0;
    }
}

// Needs State::mu held. Copies the window's own pixels first, then its visible children over them,
// each with its own subtree.
void BlitTree(const Window& w, Surface& out, int ox, int oy)
{
    const Surface& src = w.surface;
    for (int y = 0; y < src.height; ++y) {
        int dy = oy + y;
        if (dy < 0 || dy >= out.height)
            continue;
        // Clips a row to the picture: with ox -10, a source 100 wide and a picture 50 wide,
        // columns 10 to 59 are copied to 0 to 49.
        int x0 = std::max(0, -ox), x1 = std::min(src.width, out.width - ox);
        if (x1 > x0)
            std::memcpy(out.Row(dy) + ox + x0, src.Row(y) + x0,
                        static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    }
    // Children are stored front to back, so going backwards draws the front one last and leaves it
    // on top.
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        const Window* c = Find(*it);
        if (!c || !(c->style & WS_VISIBLE))
            continue;
        RECT m = detail::NonClientMargins(c->style, c->exStyle, false);
        int cx = ox + c->rect.left + m.left, cy = oy + c->rect.top + m.top;
        BlitTree(*c, out, cx, cy);
        BlitBars(*c, out, cx, cy);
    }
}

bool TreeDirty(const Window& w)
{
    if (w.surface.dirty || w.barsDirty)
        return true;
    for (HWND h : w.children)
        if (const Window* c = Find(h); c && (c->style & WS_VISIBLE) && TreeDirty(*c))
            return true;
    return false;
}

void ClearTree(Window& w)
{
    w.surface.dirty = false;
    w.barsDirty = false;
    for (HWND h : w.children)
        if (Window* c = Find(h))
            ClearTree(*c);
}

// Gathers a tree's dirty parts into `out` (a picture of outW x outH), the window's
// surface at (ox, oy); clears every surface of the tree, as ClearTree does.
void TakeTree(Window& w, DirtyArea& out, int ox, int oy, int outW, int outH)
{
    if (w.surface.dirty.Whole()) {
        out.Add(RECT{ox, oy, ox + w.surface.width, oy + w.surface.height}, outW, outH);
    } else {
        for (RECT r : w.surface.dirty.Rects()) {
            OffsetRect(&r, ox, oy);
            out.Add(r, outW, outH);
        }
    }
    w.surface.dirty = false;
    if (w.barsDirty) {
        for (int bar = 0; bar < 2; ++bar) {
            // The rectangle is widened by one bar size to the right and downwards to take in the
            // corner: a bar at (84, 0, 100, 64) is reported as (84, 0, 116, 80).
            RECT r = detail::FrameBarRect(w, bar);
            OffsetRect(&r, ox, oy);
            if (!IsRectEmpty(&r))
                out.Add(
                    RECT{r.left, r.top, r.right + detail::kScrollBarSize, r.bottom + detail::kScrollBarSize},
                    outW, outH);
        }
        w.barsDirty = false;
    }
    for (HWND h : w.children) {
        Window* c = Find(h);
        if (!c)
            continue;
        if (!(c->style & WS_VISIBLE)) {
            ClearTree(*c);
            continue;
        }
        RECT m = detail::NonClientMargins(c->style, c->exStyle, false);
        TakeTree(*c, out, ox + c->rect.left + m.left, oy + c->rect.top + m.top, outW, outH);
    }
}

// Paints a window now if it has an update pending, then (on request) its children.
void PaintNow(HWND hwnd, bool children)
{
    bool due = false;
    std::vector<HWND> kids;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return;
        due = w->hasUpdate && detail::VisibleChain(*w);
        // A copy, because the WM_PAINT handler may create or destroy children; a handle that has
        // gone by its turn is dropped by Find.
        kids = w->children;
    }
    if (due)
        SendMessage(hwnd, WM_PAINT, 0, 0);
    if (children)
        for (HWND c : kids)
            PaintNow(c, true);
}

} // namespace

namespace detail {

// Needs State::mu held. A null rect means the whole client area; a part outside the client is cut
// off, and if nothing is left the thread is not woken.
void InvalidateLocked(Window& w, const RECT* rect, bool erase)
{
    RECT client = ClientRectOf(w);
    RECT r = client;
    if (rect && !IntersectRect(&r, rect, &client))
        return;
    if (IsRectEmpty(&r))
        return;
    if (w.hasUpdate) {
        // One bounding rectangle is kept: (0, 0, 10, 10) joined with (50, 50, 60, 60) gives (0, 0,
        // 60, 60).
        UnionRect(&w.update, &w.update, &r);
    } else {
        w.update = r;
        w.hasUpdate = true;
        // Counts windows with an update, not invalidations, so it goes up only for a window's
        // first rectangle and ValidateLocked takes it down once. TakeMessage looks for WM_PAINT
        // only while it is above zero.
        w.queue->paintCount++;
    }
    w.needErase = w.needErase || erase;
    // Moves on even when the window was already pending, so a thread waiting with an older value
    // sees new work.
    w.queue->paintGen++;
    WakeQueue(*w.queue);
}

// Needs State::mu held. A null rect validates everything. With an update of (0, 0, 100, 100),
// validating (0, 0, 100, 30) leaves (0, 30, 100, 100), while (0, 0, 50, 50) or the middle strip
// (0, 40, 100, 60) changes nothing, since the rest would be no rectangle.
void ValidateLocked(Window& w, const RECT* rect)
{
    if (!w.hasUpdate)
        return;
    RECT& u = w.update;
    if (rect) {
        bool coversX = rect->left <= u.left && rect->right >= u.right;
        bool coversY = rect->top <= u.top && rect->bottom >= u.bottom;
        // Only a validated strip across a whole side can shrink a rectangle.
        if (!(coversX && coversY)) {
            if (coversX && rect->top <= u.top && rect->bottom > u.top)
                u.top = rect->bottom;
            else if (coversX && rect->bottom >= u.bottom && rect->top < u.bottom)
                u.bottom = rect->top;
            else if (coversY && rect->left <= u.left && rect->right > u.left)
                u.left = rect->right;
            else if (coversY && rect->right >= u.right && rect->left < u.right)
                u.right = rect->left;
            if (!IsRectEmpty(&u))
                return;
        }
    }
    w.hasUpdate = false;
    w.needErase = false;
    w.update = RECT{};
    w.queue->paintCount--;
}

void ForgetDcsOf(HWND hwnd)
{
    UnregisterWindowDcsOf(hwnd);
}

} // namespace detail

// The surface belongs to the window and the lock is gone on return, so the pointer is good only
// while the window lives.
Surface* GetWindowSurface(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    return w ? &w->surface : nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    State& s = S();
    std::lock_guard g(s.mu);
    if (!hwnd) {
        for (auto& [k, w] : s.windows)
            detail::InvalidateLocked(*w, nullptr, erase != FALSE);
        return TRUE;
    }
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    detail::InvalidateLocked(*w, rect, erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    detail::ValidateLocked(*w, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->hasUpdate ? w->update : RECT{};
    return w->hasUpdate ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hwnd)
{
    if (!IsWindow(hwnd))
        return FALSE;
    PaintNow(hwnd, true);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN, UINT flags)
{
    if (!hwnd) {
        if (flags & RDW_INVALIDATE)
            InvalidateRect(nullptr, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
        return TRUE;
    }
    std::vector<HWND> kids;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return FALSE;
        if (flags & RDW_INVALIDATE)
            detail::InvalidateLocked(*w, rect, (flags & RDW_ERASE) != 0);
        if (flags & RDW_VALIDATE)
            detail::ValidateLocked(*w, rect);
        if (flags & RDW_ALLCHILDREN)
            kids = w->children;
    }
    // rect is in the parent's coordinates, so children are treated whole. RDW_UPDATENOW is held
    // back from them because PaintNow below walks the children itself.
    for (HWND c : kids)
        RedrawWindow(c, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        PaintNow(hwnd, (flags & RDW_ALLCHILDREN) != 0);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    WindowDcInfo info;
    bool erase = false;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w || !ps)
            return nullptr;
        info.hwnd = hwnd;
        // The update and needErase are read before ValidateLocked clears them. Validating here,
        // ahead of the drawing, lets what is invalidated during the paint survive as a new update.
        info.clip = w->hasUpdate ? w->update : RECT{};
        info.paint = true;
        erase = w->needErase;
        detail::ValidateLocked(*w, nullptr);
        // DispatchMessage compares this count to tell whether the procedure painted at all.
        ++w->beginPaints;
    }
    HDC hdc = NewDc(info);
    *ps = PAINTSTRUCT{};
    ps->hdc = hdc;
    ps->rcPaint = info.clip;
    // Sent without the lock, since it runs the window's procedure. fErase is TRUE only when an
    // erase was due and the procedure returned 0 for it.
    ps->fErase =
        erase ? (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE) : FALSE;
    return hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    if (!ps)
        return FALSE;
    ReleaseDC(hwnd, ps->hdc);
    return TRUE;
}

HDC GetDC(HWND hwnd)
{
    WindowDcInfo info;
    if (!hwnd) {
        State& s = S();
        info.clip = RECT{0, 0, s.screenW, s.screenH};
        return NewDc(info);
    }
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return nullptr;
        info.hwnd = hwnd;
    }
    // No clip: the DC reaches the whole client area at whatever size the window has while
    // it is held, as a program that keeps one DC for its life expects.
    return NewDc(info);
}

HDC GetWindowDC(HWND hwnd)
{
    if (!hwnd)
        return GetDC(nullptr);
    WindowDcInfo info;
    {
        std::lock_guard g(S().mu);
        Window* w = Find(hwnd);
        if (!w)
            return nullptr;
        RECT m = detail::NonClientMargins(w->style, w->exStyle, w->menu != nullptr && !w->parent);
        info.hwnd = hwnd;
        // The surface starts at the client's corner, but this DC starts at the window's: with
        // margins of 4 and 23, DC point (4, 23) is surface pixel (0, 0).
        info.origin = POINT{-m.left, -m.top};
        info.clip = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    }
    return NewDc(info);
}

int ReleaseDC(HWND, HDC hdc)
{
    WindowDcTarget t;
    if (!FindWindowDc(hdc, &t) || !UnregisterWindowDc(hdc))
        return 0;
    if (t.hwnd) {
        std::lock_guard g(S().mu);
        // Drawing through the drawing library has marked what it drew (a present may
        // have shown and taken it since); otherwise what the DC could reach is shown again.
        if (Window* w = Find(t.hwnd); w && w->surface.dirty.Marks() == t.marksAtGet) {
            if (t.clip.left < t.clip.right && t.clip.top < t.clip.bottom)
                w->surface.MarkDirty(t.clip);
            else
                w->surface.dirty = true;
        }
    }
    return 1;
}

HWND WindowFromDC(HDC hdc)
{
    auto info = GetWindowDcInfo(hdc);
    return info ? info->hwnd : nullptr;
}

std::optional<WindowDcInfo> GetWindowDcInfo(HDC hdc)
{
    WindowDcTarget t;
    if (!FindWindowDc(hdc, &t))
        return std::nullopt;
    WindowDcInfo info;
    info.hwnd = t.hwnd;
    info.origin = t.origin;
    info.clip = t.clip;
    // A BeginPaint DC keeps its empty clip: nothing was due for painting.
    if (t.hwnd && !t.fromBeginPaint && IsRectEmpty(&t.clip)) {
        // A client DC without a clip: the client area as it is now.
        std::lock_guard g(S().mu);
        if (Window* w = Find(t.hwnd))
            info.clip = detail::ClientRectOf(*w);
    }
    // Back to DC coordinates, the reverse of NewDc.
    OffsetRect(&info.clip, -t.origin.x, -t.origin.y);
    info.paint = t.fromBeginPaint;
    return info;
}

void SetBrushColorResolver(std::function<std::optional<COLORREF>(HBRUSH)> fn)
{
    BrushTable& t = Brushes();
    std::lock_guard g(t.mu);
    t.resolver = std::move(fn);
}

std::optional<COLORREF> BrushColor(HBRUSH brush)
{
    if (!brush)
        return std::nullopt;
    auto v = reinterpret_cast<uintptr_t>(brush);
    // A class brush of COLOR_x + 1.
    if (v >= 1 && v <= 31)
        return GetSysColor(static_cast<int>(v - 1));
    // Copied out so the resolver runs without the table's mutex and may itself call BrushColor or
    // set another resolver.
    std::function<std::optional<COLORREF>(HBRUSH)> fn;
    {
        BrushTable& t = Brushes();
        std::lock_guard g(t.mu);
        fn = t.resolver;
    }
    return fn ? fn(brush) : std::nullopt;
}

bool ComposeWindow(HWND hwnd, Surface& out)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return false;
    if (out.width != w->surface.width || out.height != w->surface.height)
        out.Resize(w->surface.width, w->surface.height, 0);
    BlitTree(*w, out, 0, 0);
    return true;
}

bool IsWindowTreeDirty(HWND hwnd)
{
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    return w && TreeDirty(*w);
}

void ClearWindowTreeDirty(HWND hwnd)
{
    std::lock_guard g(S().mu);
    if (Window* w = Find(hwnd))
        ClearTree(*w);
}

// The marks are cleared as they are read, so the caller must use the result: a second call with no
// drawing between gives an empty area, as does a window that is gone.
DirtyArea TakeWindowTreeDirty(HWND hwnd)
{
    DirtyArea out;
    std::lock_guard g(S().mu);
    Window* w = Find(hwnd);
    if (!w)
        return out;
    const int outW = w->surface.width, outH = w->surface.height;
    TakeTree(*w, out, 0, 0, outW, outH);
    // A picture that changed all over is sent whole, not as its bounding box.
    if (out.Rects().size() == 1) {
        const RECT& r = out.Rects().front();
        if (r.left == 0 && r.top == 0 && r.right == outW && r.bottom == outH)
            out = true;
    }
    return out;
}

} // namespace win
