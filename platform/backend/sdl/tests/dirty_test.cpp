// Dirty rectangles: every pixel a drawing call changes on a window lies inside what it
// marked, and the tree's rectangles come out where the picture shows them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/paint.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;

namespace {

// The right and bottom edges are exclusive: a rectangle from 0 to 10 holds x = 9 but not x = 10. A
// whole mark covers every point, so the list is not asked then.
bool Inside(const DirtyArea& d, int x, int y)
{
    if (d.Whole())
        return true;
    for (const RECT& r : d.Rects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

// Overlapping rectangles are counted twice, so the sum is never below the number of pixels marked.
// The widening to long comes before the multiplication.
long Area(const DirtyArea& d, int w, int h)
{
    if (d.Whole())
        return long{w} * h;
    long a = 0;
    for (const RECT& r : d.Rects())
        a += long{r.right - r.left} * (r.bottom - r.top);
    return a;
}

TEST(DirtyArea, MergesTouchingRectanglesAndCapsTheirNumber)
{
    DirtyArea d;
    EXPECT_FALSE(d);
    d.Add(RECT{-5, -5, 0, 10}, 100, 50); // outside: nothing
    EXPECT_FALSE(d);
    d.Add(RECT{0, 0, 10, 10}, 100, 50);
    d.Add(RECT{10, 0, 20, 10}, 100, 50);   // touches: one
    d.Add(RECT{90, 40, 120, 60}, 100, 50); // clipped to the surface
    // The first two have become 0..20 by 0..10; the third keeps only 90..100 by 40..50.
    ASSERT_EQ(d.Rects().size(), 2u);
    EXPECT_EQ(d.Rects()[0].right, 20);
    EXPECT_EQ(d.Rects()[1].right, 100);
    EXPECT_EQ(d.Rects()[1].bottom, 50);
    // The squares sit at x = 0, 2, up to 78 on row 20 with a free pixel between neighbours, so
    // touching alone merges none of them.
    for (int i = 0; i < 40; ++i)
        d.Add(RECT{2 * i, 20, 2 * i + 1, 21}, 100, 50);
    ASSERT_LE(d.Rects().size(), DirtyArea::kMaxRects);
    // Whatever the cap joined, no earlier mark may be lost: the last square (i = 39, x = 78), the
    // first rectangle and the clipped corner must still be covered.
    EXPECT_TRUE(Inside(d, 78, 20) && Inside(d, 0, 0) && Inside(d, 99, 49));
    d = true;
    EXPECT_TRUE(d.Whole());
    d = false;
    EXPECT_FALSE(d);
    EXPECT_TRUE(d.Rects().empty());
}

struct Case {
    const char* what;
    std::function<void(HDC)> draw;
};

TEST(DirtyArea, DrawingMarksEveryPixelItChanges)
{
    HFONT italic =
        CreateFont(-28, 0, 0, 0, FW_BOLD, TRUE, TRUE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    HPEN wide = CreatePen(PS_SOLID, 7, RGB(0, 200, 0));
    const Case cases[] = {
        {"FillRect",
         [](HDC dc) {
             RECT r{5, 6, 40, 30};
             FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         }},
        {"italic underlined text",
         [italic](HDC dc) {
             // Slanted glyphs such as f and j can reach past their advance width, so a mark
             // computed from the advances alone would miss pixels.
             SelectObject(dc, italic);
             SetBkMode(dc, TRANSPARENT);
             TextOut(dc, 30, 40, "fjord Wq", 8);
         }},
        {"wide line",
         [wide](HDC dc) {
             // A pen 7 wide paints about three pixels to each side of the line, so the box of the
             // two end points is too small a mark.
             SelectObject(dc, wide);
             MoveToEx(dc, 20, 100, nullptr);
             LineTo(dc, 150, 60);
         }},
        {"ellipse", [](HDC dc) { Ellipse(dc, 100, 10, 180, 50); }},
        {"pixel", [](HDC dc) { SetPixel(dc, 190, 140, RGB(1, 2, 3)); }},
        {"pattern blit", [](HDC dc) { PatBlt(dc, 150, 100, 30, 20, BLACKNESS); }},
    };
    HWND w = wintest::MakeTop("dirty", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    ASSERT_TRUE(w);
    wintest::Pump();
    Surface* s = GetWindowSurface(w);
    ASSERT_TRUE(s);
    for (const Case& c : cases) {
        // Taking also clears, so what is taken after the drawing belongs to this case alone.
        TakeWindowTreeDirty(w);
        // A copy, because the surface is drawn on in place. The picture carries over from case to
        // case, so each is compared with what the one before it left.
        const std::vector<uint32_t> before = s->pixels;
        HDC dc = GetDC(w);
        c.draw(dc);
        ReleaseDC(w, dc);
        DirtyArea d = TakeWindowTreeDirty(w);
        int changed = 0;
        for (int y = 0; y < s->height; ++y)
            for (int x = 0; x < s->width; ++x)
                if (s->Row(y)[x] != before[static_cast<size_t>(y) * s->width + x]) {
                    ++changed;
                    EXPECT_TRUE(Inside(d, x, y)) << c.what << " changed " << x << "," << y << " unmarked";
                }
        EXPECT_GT(changed, 0) << c.what;
        // Inside would accept a whole mark for anything; this bound refuses it. On a 200 by 150
        // surface the marks must stay under 15000 pixels.
        EXPECT_LT(Area(d, s->width, s->height), long{s->width} * s->height / 2)
            << c.what << " marked too much";
    }
    DestroyWindow(w);
    DeleteObject(italic);
    DeleteObject(wide);
}

TEST(DirtyArea, AChildsRectanglesComeOutWhereItSits)
{
    HWND top = wintest::MakeTop("tree", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150);
    HWND child = wintest::MakeChild(top, 1, 50, 60, 40, 30);
    HWND hidden = wintest::MakeChild(top, 2, 0, 0, 40, 30);
    ShowWindow(hidden, SW_HIDE);
    wintest::Pump();
    // Drops the marks left by creating, hiding and first painting, so that only the pixel below is
    // counted.
    TakeWindowTreeDirty(top);
    HDC dc = GetDC(child);
    SetPixel(dc, 3, 4, RGB(255, 0, 0));
    ReleaseDC(child, dc);
    GetWindowSurface(hidden)->dirty = true; // not on screen: not shown
    DirtyArea d = TakeWindowTreeDirty(top);
    ASSERT_EQ(d.Rects().size(), 1u);
    // The child's origin plus the pixel: 50 + 3 and 60 + 4.
    EXPECT_EQ(d.Rects()[0].left, 53);
    EXPECT_EQ(d.Rects()[0].top, 64);
    EXPECT_FALSE(IsWindowTreeDirty(top));
    // The hidden child gave no rectangle, yet its mark is cleared with the rest.
    EXPECT_FALSE(GetWindowSurface(hidden)->dirty);
    DestroyWindow(top);
}

} // namespace
