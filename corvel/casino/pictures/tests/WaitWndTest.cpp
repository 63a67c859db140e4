// The wait window's bar: its steps from start to full and back, and the colour of each
// cell for a position and direction.
#include <gtest/gtest.h>

#include "corvel/casino/pictures/WaitWnd.h"

using namespace afx;
using namespace corvel;

namespace {

// Follows 40 ticks through one full rise, the fall and the start of the next rise, which covers
// both turning points.
TEST(WaitBar, FillsToEightCellsEmptiesAndFillsAgain)
{
    WaitBar bar;
    std::vector<int> positions;
    for (int i = 0; i < 40; ++i) {
        bar.Tick();
        // The sign carries the direction. Position 0 is seen only while rising, so the product
        // stays unambiguous.
        positions.push_back(bar.position * bar.step);
    }
    // -2 .. 17 rising, then 16 .. 1 falling (negative step), then from 2 rising again.
    std::vector<int> expected;
    for (int p = -2; p <= 17; ++p)
        expected.push_back(p);
    for (int p = 16; p >= 1; --p)
        expected.push_back(-p);
    // The 20 rising and 16 falling values leave room for four more: 2, 3, 4 and 5.
    for (int p = 2; expected.size() < 40; ++p)
        expected.push_back(p);
    EXPECT_EQ(positions, expected);
    bar.Reset();
    EXPECT_EQ(bar.position, -3);
    EXPECT_EQ(bar.step, 1);
}

TEST(WaitBar, CellsPerPositionAndStep)
{
    const COLORREF G = RGB(0, 255, 0), Y = RGB(255, 255, 0), R = RGB(255, 0, 0), S = RGB(128, 128, 128);
    // Pairs on either side of a change: 1 lights nothing and 2 the first cell; 9 lights four green
    // cells and 10 adds the first yellow. The falling rows differ only in their unlit cells, red
    // instead of grey.
    const struct {
        int position, step;
        std::vector<COLORREF> cells;
    } rows[] = {
        {-3, 1, {S, S, S, S, S, S, S, S}}, {-1, 1, {S, S, S, S, S, S, S, S}},
        {1, 1, {S, S, S, S, S, S, S, S}},  {2, 1, {G, S, S, S, S, S, S, S}},
        {9, 1, {G, G, G, G, S, S, S, S}},  {10, 1, {G, G, G, G, Y, S, S, S}},
        {17, 1, {G, G, G, G, Y, Y, Y, Y}}, {16, -1, {G, G, G, G, Y, Y, Y, Y}},
        {7, -1, {G, G, G, R, R, R, R, R}}, {1, -1, {R, R, R, R, R, R, R, R}},
    };
    for (const auto& row : rows) {
        WaitBar bar;
        bar.position = row.position;
        bar.step = row.step;
        std::vector<COLORREF> got;
        for (int i = 0; i < WaitBar::kCells; ++i)
            got.push_back(bar.CellColour(i));
        EXPECT_EQ(got, row.cells) << row.position << " " << row.step;
    }
}

// Position 10 lights cells 0 to 4. A cell is 3 pixels wide in a pitch of 4, so cell 4 covers x 16
// to 18 and unlit cell 5 starts at 20.
TEST(WaitBar, PaintsCellsOverBlack)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap surface;
    surface.CreateCompatibleBitmap(&dc, kWaitWndWidth, kWaitWndHeight);
    CBitmap* old = dc.SelectObject(&surface);
    WaitBar bar;
    bar.position = 10;
    bar.Paint(&dc, CRect(0, 0, kWaitWndWidth, kWaitWndHeight));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 255, 0));
    EXPECT_EQ(dc.GetPixel(3, 2), RGB(0, 0, 0));      // the gap after cell 0
    EXPECT_EQ(dc.GetPixel(16, 4), RGB(255, 255, 0)); // cell 4
    EXPECT_EQ(dc.GetPixel(20, 0), RGB(128, 128, 128));
    EXPECT_EQ(dc.GetPixel(27, 0), RGB(0, 0, 0));       // between cells 6 and 7
    EXPECT_EQ(dc.GetPixel(30, 4), RGB(128, 128, 128)); // cell 7, clipped by the window
    // The surface is destroyed before the DC, so it must not still be selected.
    dc.SelectObject(old);
}

} // namespace
