/*
 * Draws and measures text on small test surfaces and compares the numbers and pixels with fixed
 * expectations. The metric tests select a font into a WindowDc and read its sizes back; the
 * drawing tests start from a white surface, draw, and mostly reduce the result to the bounding box
 * from Inked. Where no font is selected, the expected positions count on the default font's 8 by
 * 16 pixel digits, which the first test pins down.
 */
#include <gtest/gtest.h>

#include "platform/gdi/font.h"
#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

// Columns and rows of the surface that hold something other than the background.
RECT Inked(const WindowDc& w, uint32_t bg)
{
    // Starts inside out, so the first inked pixel sets all four sides; a blank surface keeps right
    // and bottom at -1. Right and bottom are exclusive: a single pixel at (3, 5) gives {3, 5, 4,
    // 6}.
    RECT r{w.surface.width, w.surface.height, -1, -1};
    for (int y = 0; y < w.surface.height; ++y)
        for (int x = 0; x < w.surface.width; ++x)
            if (w.At(x, y) != bg) {
                r.left = std::min<LONG>(r.left, x);
                r.top = std::min<LONG>(r.top, y);
                r.right = std::max<LONG>(r.right, x + 1);
                r.bottom = std::max<LONG>(r.bottom, y + 1);
            }
    return r;
}

TEST(Text, SystemFontDigitsAreEightPixelsWide)
{
    WindowDc w(100, 20);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(w.dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    SIZE s;
    ASSERT_TRUE(GetTextExtentPoint32(w.dc, "0123456789", 10, &s));
    EXPECT_EQ(s.cx, 80);
    EXPECT_EQ(s.cy, 16);
}

TEST(Text, FacesMapByNameAndKeepTheirMetrics)
{
    struct Case {
        const char* face;
        const char* file;
    };
    const Case cases[] = {{"Arial", "LiberationSans-Regular"},
                          {"MS Sans Serif", "LiberationSans-Regular"},
                          {"Times New Roman", "LiberationSerif-Regular"}};
    for (const Case& c : cases) {
        LOGFONT lf;
        std::strcpy(lf.lfFaceName, c.face);
        EXPECT_NE(gdi::FontFileFor(lf, false).find(c.file), std::string::npos) << c.face;
    }
    WindowDc w(10, 10);
    HFONT times = CreateFont(15, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY,
                             VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
    HGDIOBJ old = SelectObject(w.dc, times);
    TEXTMETRIC tm;
    GetTextMetrics(w.dc, &tm);
    EXPECT_EQ(tm.tmHeight, 15) << "a positive height is the cell height";
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    HFONT arial = CreateFont(-32, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    SelectObject(w.dc, arial);
    GetTextMetrics(w.dc, &tm);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 32) << "a negative height is the character height";
    SIZE s1, s2;
    GetTextExtentPoint32(w.dc, "Win", 3, &s1);
    GetTextExtentPoint32(w.dc, "Win", 3, &s2);
    EXPECT_EQ(s1.cx, s2.cx);
    EXPECT_GT(s1.cx, 30);
    // The DC's first font goes back before the deletes, so neither font is deleted while still
    // selected.
    SelectObject(w.dc, old);
    DeleteObject(times);
    DeleteObject(arial);
}

TEST(Text, AWidthAskedForSqueezesTheFaceToThatAverageWidth)
{
    WindowDc w(10, 10);
    HFONT natural = CreateFont(14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HFONT narrow = CreateFont(14, 5, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(w.dc, natural);
    TEXTMETRIC tm;
    SIZE wide, squeezed;
    GetTextExtentPoint32(w.dc, "Enter the amount to deposit", 27, &wide);
    SelectObject(w.dc, narrow);
    GetTextMetrics(w.dc, &tm);
    // The average is a rounded pixel count, so one pixel either way is accepted.
    EXPECT_NEAR(tm.tmAveCharWidth, 5, 1);
    EXPECT_EQ(tm.tmHeight, 14) << "the height stays";
    GetTextExtentPoint32(w.dc, "Enter the amount to deposit", 27, &squeezed);
    EXPECT_LT(squeezed.cx, wide.cx);
    EXPECT_EQ(squeezed.cy, wide.cy);
    SelectObject(w.dc, old);
    DeleteObject(natural);
    DeleteObject(narrow);
}

TEST(Text, DrawTextWrapsAndAligns)
{
    WindowDc w(200, 80, POINT{}, 0xffffff);
    SetBkMode(w.dc, TRANSPARENT);
    // At 8 pixels a character, "one two" takes 56 of the 60 pixels and " three" would make it 104,
    // so the text needs at least two lines of 16.
    RECT calc{0, 0, 60, 0};
    int h = DrawText(w.dc, "one two three four", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_GE(h, 32);
    EXPECT_EQ(calc.bottom, h);
    EXPECT_LE(calc.right, 60);
    RECT single{0, 0, 200, 0};
    EXPECT_EQ(DrawText(w.dc, "one two three four", -1, &single, DT_SINGLELINE | DT_CALCRECT), 16);
    // The string has 18 characters, blanks included.
    EXPECT_EQ(single.right, 18 * 8);

    // Centred: as much room left as right.
    RECT box{0, 0, 200, 80};
    DrawText(w.dc, "00", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT ink = Inked(w, 0xffffff);
    // Two digits are 16 wide, so the run starts at (200 - 16) / 2 = 92. The tolerance allows for
    // blank columns inside the digits' cells.
    EXPECT_NEAR(ink.left - 0, 200 - ink.right, 4);
    EXPECT_NEAR(ink.top, 80 - ink.bottom, 6);

    WindowDc r(200, 20, POINT{}, 0xffffff);
    SetBkMode(r.dc, TRANSPARENT);
    RECT right{0, 0, 200, 20};
    DrawText(r.dc, "0", -1, &right, DT_RIGHT | DT_SINGLELINE);
    // The cell of one digit spans columns 192 to 199.
    EXPECT_GE(Inked(r, 0xffffff).left, 192);
}

TEST(Text, AmpersandUnderlinesTheNextCharacter)
{
    WindowDc a(40, 20, POINT{}, 0xffffff), b(40, 20, POINT{}, 0xffffff), c(40, 20, POINT{}, 0xffffff);
    RECT r{0, 0, 40, 20};
    DrawText(a.dc, "&x", -1, &r, DT_SINGLELINE);
    DrawText(b.dc, "x", -1, &r, DT_SINGLELINE);
    DrawText(c.dc, "&x", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    SIZE s;
    GetTextExtentPoint32(a.dc, "&", 1, &s);
    // The underline sits one row below the baseline (ascent 13) under the "x" only.
    int underlined = 0;
    // Surface b holds the same "x" without a prefix, so comparing with it leaves out pixels that
    // belong to the letter itself.
    for (int x = 0; x < 8; ++x)
        underlined += a.At(x, 14) == 0 && b.At(x, 14) != 0;
    EXPECT_GE(underlined, 6);
    EXPECT_NE(Inked(c, 0xffffff).right, Inked(b, 0xffffff).right) << "DT_NOPREFIX shows the ampersand";
}

TEST(Text, AlignmentMovesTheReferencePoint)
{
    WindowDc w(100, 40, POINT{}, 0xffffff);
    SetBkMode(w.dc, TRANSPARENT);
    SetTextAlign(w.dc, TA_RIGHT | TA_BASELINE);
    TextOut(w.dc, 50, 30, "00", 2);
    RECT ink = Inked(w, 0xffffff);
    EXPECT_LE(ink.right, 50);
    // Right-aligned at 50, two digits of 8 pixels start at 50 - 16 = 34.
    EXPECT_GE(ink.left, 34);
    EXPECT_LE(ink.bottom, 31);
    SetTextAlign(w.dc, TA_LEFT | TA_TOP);
    SetBkMode(w.dc, OPAQUE);
    SetBkColor(w.dc, RGB(0, 0, 255));
    TextOut(w.dc, 0, 0, "0", 1);
    // The corner lies outside the digit's strokes, so it shows the background. RGB() keeps blue in
    // the high byte, while the surface keeps it in the low one.
    EXPECT_EQ(w.At(0, 0), 0x0000ffu) << "an opaque background fills the cell";
}

} // namespace
