#include <gtest/gtest.h>

#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

TEST(Palette, NearestIndexIsTheFirstOfEqualEntries)
{
    HPALETTE pal = MakePalette({0x102030, 0x808080, 0x808080, 0xff0000});
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0x80, 0x80, 0x80)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0x7f, 0x81, 0x80)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(250, 0, 0)), 3u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 0)), 0u);
    PALETTEENTRY e[4];
    EXPECT_EQ(GetPaletteEntries(pal, 2, 10, e), 2u);
    EXPECT_EQ(e[1].peRed, 0xff);
    EXPECT_TRUE(ResizePalette(pal, 8));
    EXPECT_EQ(GetPaletteEntries(pal, 0, 0, nullptr), 8u);
    DeleteObject(pal);
}

TEST(Palette, RealizeCountsTheEntriesThatChanged)
{
    WindowDc w(1, 1);
    // Two colours that are no static colour, and one (white) that is.
    HPALETTE pal = MakePalette({0x112233, 0x445566, 0xffffff});
    HPALETTE old = SelectPalette(w.dc, pal, FALSE);
    EXPECT_EQ(old, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
    EXPECT_EQ(RealizePalette(w.dc), 2u);
    EXPECT_EQ(RealizePalette(w.dc), 0u) << "realising again changes nothing";
    PALETTEENTRY sys[256];
    ASSERT_EQ(GetSystemPaletteEntries(w.dc, 0, 256, sys), 256u);
    EXPECT_EQ(sys[10].peRed, 0x11);
    EXPECT_EQ(sys[11].peBlue, 0x66);
    EXPECT_EQ(sys[255].peGreen, 0xff);
    // After UnrealizeObject the next realisation maps again, to the same slots.
    UnrealizeObject(pal);
    EXPECT_EQ(RealizePalette(w.dc), 0u);
    HPALETTE other = MakePalette({0x010203});
    SelectPalette(w.dc, other, FALSE);
    EXPECT_EQ(RealizePalette(w.dc), 1u);
    SelectPalette(w.dc, old, FALSE);
    DeleteObject(pal);
    DeleteObject(other);
    EXPECT_EQ(GetDeviceCaps(w.dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(w.dc, LOGPIXELSX), 96);
}

TEST(Palette, BitsPerPixelFollowsTheSetting)
{
    WindowDc w(1, 1);
    unsetenv("WIN_BITSPIXEL");
    EXPECT_EQ(GetDeviceCaps(w.dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(w.dc, NUMCOLORS), -1);
    setenv("WIN_BITSPIXEL", "8", 1);
    EXPECT_EQ(GetDeviceCaps(w.dc, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(w.dc, SIZEPALETTE), 256);
    unsetenv("WIN_BITSPIXEL");
}

} // namespace
