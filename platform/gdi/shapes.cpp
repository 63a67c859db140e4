/*
 * Creates brushes and pens and draws rectangles, ellipses, lines and single pixels on a DC. A
 * drawing call takes the lock, opens the DC's canvas with Open, and turns logical coordinates into
 * target pixels by mapping them and adding the canvas origin. PenOf and PaintOf turn the selected
 * objects into values in the canvas's own format, which Put, Solid and FillBrush then write.
 * Rectangles are half-open in target pixels, so right and bottom lie just outside the shape.
 * MoveToEx and LineTo share the DC's current position, which is kept in logical units.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"

namespace win::gdi {
namespace {

struct PenPaint {
    // Starts as true, so a DC whose pen is missing or PS_NULL draws no outline.
    bool null = true;
    int width = 1;
    uint32_t value = 0;
};

PenPaint PenOf(const Canvas& c, const DcState& dc)
{
    PenPaint p;
    PenObj* pen = Find<PenObj>(dc.a.pen);
    if (!pen || pen->style == PS_NULL)
        return p;
    p.null = false;
    // A mapping mode that shrinks lengths could bring the width down to 0; one pixel is the least
    // a visible pen draws.
    p.width = std::max(1, ToDeviceLength(dc, pen->width));
    p.value = StoreValue(c, dc, pen->color);
    return p;
}

// Drops pixels outside the clip, so callers may pass any coordinates. The value must already be in
// the canvas's format, and callers report the changed area through Touched themselves.
void Put(const Canvas& c, int x, int y, uint32_t v)
{
    if (x < c.clip.left || x >= c.clip.right || y < c.clip.top || y >= c.clip.bottom)
        return;
    if (c.bits == 8)
        c.Row8(y)[x] = static_cast<uint8_t>(v);
    else
        c.Row32(y)[x] = v;
}

void Solid(const Canvas& c, RECT r, uint32_t v)
{
    BrushPaint b;
    // The other fields keep their defaults, neither null nor hatched, which makes a plain fill
    // with v.
    b.fore = v;
    FillBrush(c, r, b);
}

// dc can be set while ok is false: the DC exists but has no canvas to draw on. LineTo relies on
// the difference.
struct Target {
    DcState* dc = nullptr;
    Canvas c;
    bool ok = false;
};

Target Open(HDC hdc)
{
    Target t;
    t.dc = FindDc(hdc);
    t.ok = t.dc && GetCanvas(hdc, *t.dc, t.c);
    return t;
}

// A logical rectangle in target pixels, normalised.
RECT Device(const Target& t, int l, int tp, int r, int b)
{
    // Corners are mapped first and sorted afterwards, because a mapping whose y axis points up
    // swaps top and bottom. Device rows 50 and 10 become top 10 and bottom 50 before the origin is
    // added.
    POINT a = ToDevice(*t.dc, l, tp);
    POINT z = ToDevice(*t.dc, r, b);
    return RECT{std::min(a.x, z.x) + t.c.origin.x, std::min(a.y, z.y) + t.c.origin.y,
                std::max(a.x, z.x) + t.c.origin.x, std::max(a.y, z.y) + t.c.origin.y};
}

void Line(const Canvas& c, POINT a, POINT b, const PenPaint& pen)
{
    // Bresenham; the end point is not drawn. A wide pen draws a square at each point.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // dy is kept negative, so err combines both distances. From (0,0) to (3,1) err starts at 3 - 1
    // = 2, and the points drawn are (0,0), (1,0) and (2,1). Equal end points draw nothing.
    int err = dx + dy;
    int x = a.x, y = a.y;
    // Width 3 gives half = 1 and covers x-1..x+1; an even width reaches one pixel further right
    // and down, so 4 covers x-1..x+2.
    int half = (pen.width - 1) / 2;
    while (x != b.x || y != b.y) {
        if (pen.width == 1)
            Put(c, x, y, pen.value);
        else
            Solid(c, RECT{x - half, y - half, x - half + pen.width, y - half + pen.width}, pen.value);
        // Both tests use the error from before this step, so a single step can move in x and y
        // together, which makes the diagonal moves.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace
} // namespace win::gdi

namespace win {

using namespace gdi;

HBRUSH CreateSolidBrush(COLORREF colour)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    return reinterpret_cast<HBRUSH>(AddObject(BrushObj{BS_SOLID, colour, 0}));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Rejected here because HatchAt draws every value it does not list as crossed diagonals.
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    return reinterpret_cast<HBRUSH>(AddObject(BrushObj{BS_HATCHED, colour, hatch}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    if (!brush)
        return nullptr;
    // The lock isn't needed on this path, since the creating functions called here and at the end
    // take it themselves.
    if (brush->lbStyle == BS_HATCHED)
        return CreateHatchBrush(static_cast<int>(brush->lbHatch), brush->lbColor);
    if (brush->lbStyle == BS_NULL) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        return reinterpret_cast<HBRUSH>(AddObject(BrushObj{BS_NULL, 0, 0}));
    }
    return CreateSolidBrush(brush->lbColor);
}

HPEN CreatePen(int style, int width, COLORREF colour)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    // A width of 0 or less is stored as 1.
    return reinterpret_cast<HPEN>(AddObject(PenObj{style, std::max(1, width), colour}));
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok || !rect)
        return 0;
    FillBrush(t.c, Device(t, rect->left, rect->top, rect->right, rect->bottom), PaintOf(t.c, *t.dc, brush));
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok || !rect)
        return 0;
    RECT r = Device(t, rect->left, rect->top, rect->right, rect->bottom);
    // An empty rectangle counts as success. Without this return the strips below would still be
    // one pixel thick and would draw outside it.
    if (r.left >= r.right || r.top >= r.bottom)
        return 1;
    BrushPaint b = PaintOf(t.c, *t.dc, brush);
    // The frame is one target pixel thick whatever the mapping mode. For columns 10 to 20 the left
    // strip is 10..11 and the right one 19..20, both inside the rectangle.
    FillBrush(t.c, RECT{r.left, r.top, r.right, r.top + 1}, b);
    FillBrush(t.c, RECT{r.left, r.bottom - 1, r.right, r.bottom}, b);
    FillBrush(t.c, RECT{r.left, r.top, r.left + 1, r.bottom}, b);
    FillBrush(t.c, RECT{r.right - 1, r.top, r.right, r.bottom}, b);
    return 1;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok)
        return FALSE;
    RECT r = Device(t, left, top, right, bottom);
    PenPaint pen = PenOf(t.c, *t.dc);
    // Width 0 for a null pen lets the brush reach the edges. With a 3-pixel pen and a rectangle
    // from 0 to 10, the brush gets 3 to 7.
    int w = pen.null ? 0 : pen.width;
    // The pen runs inside the rectangle; the brush fills what is left.
    FillBrush(t.c, RECT{r.left + w, r.top + w, r.right - w, r.bottom - w},
              PaintOf(t.c, *t.dc, t.dc->a.brush));
    if (w > 0) {
        // The min and max keep a pen thicker than the rectangle inside it: at width 12 and height
        // 10 the top strip ends at 10, not 12.
        Solid(t.c, RECT{r.left, r.top, r.right, std::min(r.bottom, r.top + w)}, pen.value);
        Solid(t.c, RECT{r.left, std::max(r.top, r.bottom - w), r.right, r.bottom}, pen.value);
        Solid(t.c, RECT{r.left, r.top, std::min(r.right, r.left + w), r.bottom}, pen.value);
        Solid(t.c, RECT{std::max(r.left, r.right - w), r.top, r.right, r.bottom}, pen.value);
    }
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok)
        return FALSE;
    RECT r = Device(t, left, top, right, bottom);
    PenPaint pen = PenOf(t.c, *t.dc);
    BrushPaint brush = PaintOf(t.c, *t.dc, t.dc->a.brush);
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double a = (r.right - r.left) / 2.0, b = (r.bottom - r.top) / 2.0;
    double w = pen.null ? 0 : pen.width;
    // An ellipse without width or height draws nothing, and the divisions below need both radii
    // above zero.
    if (a <= 0 || b <= 0)
        return TRUE;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            // Tests pixel centres. For a 10 by 10 box, pixel (0,0) lies 4.5 from the centre on
            // both axes, giving 0.81 + 0.81 = 1.62, so the corner is skipped.
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            if ((px * px) / (a * a) + (py * py) / (b * b) > 1.0)
                continue;
            double ia = a - w, ib = b - w;
            // Pixels inside the outer ellipse but outside one smaller by the pen width belong to
            // the pen. A null pen makes both ellipses equal, so everything goes to the brush; a
            // pen as wide as a radius leaves no inside at all.
            bool inner = ia > 0 && ib > 0 && (px * px) / (ia * ia) + (py * py) / (ib * ib) <= 1.0;
            if (!inner)
                Put(t.c, x, y, pen.value);
            else
                FillBrush(t.c, RECT{x, y, x + 1, y + 1}, brush);
        }
    }
    Touched(t.c, r);
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->a.current;
    // Stored unmapped, so a mapping change before the next LineTo also affects where that line
    // starts.
    dc->a.current = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.dc)
        return FALSE;
    POINT from = t.dc->a.current;
    // The position moves even when nothing can be drawn, for lack of a canvas or with a null pen,
    // so that a chain of LineTo calls stays connected.
    t.dc->a.current = POINT{x, y};
    if (!t.ok)
        return TRUE;
    PenPaint pen = PenOf(t.c, *t.dc);
    if (pen.null)
        return TRUE;
    POINT a = ToDevice(*t.dc, from.x, from.y), b = ToDevice(*t.dc, x, y);
    a.x += t.c.origin.x;
    a.y += t.c.origin.y;
    b.x += t.c.origin.x;
    b.y += t.c.origin.y;
    Line(t.c, a, b, pen);
    // A wide pen's squares reach its width beyond the end points.
    Touched(t.c, RECT{std::min(a.x, b.x) - pen.width, std::min(a.y, b.y) - pen.width,
                      std::max(a.x, b.x) + pen.width + 1, std::max(a.y, b.y) + pen.width + 1});
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok)
        return CLR_INVALID;
    POINT p = ToDevice(*t.dc, x, y);
    p.x += t.c.origin.x;
    p.y += t.c.origin.y;
    // Put would silently ignore such a pixel; testing here lets the caller learn that nothing was
    // set.
    if (p.x < t.c.clip.left || p.x >= t.c.clip.right || p.y < t.c.clip.top || p.y >= t.c.clip.bottom)
        return CLR_INVALID;
    uint32_t v = StoreValue(t.c, *t.dc, colour);
    Put(t.c, p.x, p.y, v);
    Touched(t.c, RECT{p.x, p.y, p.x + 1, p.y + 1});
    // Returns the colour the stored value stands for, which can differ from the one asked for when
    // the canvas holds palette indices.
    return ToColorRef(ColorOf(t.c, v));
}

COLORREF GetPixel(HDC hdc, int x, int y)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok)
        return CLR_INVALID;
    POINT p = ToDevice(*t.dc, x, y);
    p.x += t.c.origin.x;
    p.y += t.c.origin.y;
    // The row is read directly below, without the check that Put makes, so this test must come
    // first.
    if (p.x < t.c.clip.left || p.x >= t.c.clip.right || p.y < t.c.clip.top || p.y >= t.c.clip.bottom)
        return CLR_INVALID;
    uint32_t v = t.c.bits == 8 ? t.c.Row8(p.y)[p.x] : t.c.Row32(p.y)[p.x];
    return ToColorRef(ColorOf(t.c, v));
}

HBRUSH GetSysColorBrush(int index)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    static std::array<HBRUSH, kSysColorCount> brushes{};
    if (index < 0 || index >= kSysColorCount)
        return nullptr;
    HBRUSH& b = brushes[static_cast<size_t>(index)];
    // Handles are cached per colour index and shared between callers. If the cached brush has been
    // deleted, a new one is made in its place.
    if (!b || !Find<BrushObj>(b))
        b = reinterpret_cast<HBRUSH>(AddObject(BrushObj{BS_SOLID, GetSysColor(index), 0}));
    return b;
}

int GetClipBox(HDC hdc, LPRECT rect)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    Target t = Open(hdc);
    if (!t.ok || !rect)
        return ERROR;
    // Subtracting the origin undoes the shift made when drawing: with origin x 10, a clip from 10
    // to 110 becomes 0 to 100 in device units.
    POINT a{t.c.clip.left - t.c.origin.x, t.c.clip.top - t.c.origin.y};
    POINT b{t.c.clip.right - t.c.origin.x, t.c.clip.bottom - t.c.origin.y};
    POINT pts[2] = {a, b};
    // Conversion to logical units can swap the corners when an axis runs the other way, so they
    // are sorted again below.
    DPtoLP(hdc, pts, 2);
    *rect = RECT{std::min(pts[0].x, pts[1].x), std::min(pts[0].y, pts[1].y), std::max(pts[0].x, pts[1].x),
                 std::max(pts[0].y, pts[1].y)};
    return SIMPLEREGION;
}

} // namespace win
