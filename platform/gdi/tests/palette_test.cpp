/*
 * Checks palette lookup, realisation and the effect of palette changes on 8-bit pictures. A
 * palette works through the DC it is selected into: RealizePalette maps it to system slots, and a
 * blit turns indices into colours through it. Tests that select a palette put the previous one
 * back before deleting their own. The reported colour depth is a separate matter, controlled by an
 * environment variable.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

TEST(Palette, NearestIndexIsTheFirstOfEqualEntries)
{
    HPALETTE pal = MakePalette({0x102030, 0x808080, 0x808080, 0xff0000});
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0x80, 0x80, 0x80)), 1u);
    // This colour is equally far from entries 1 and 2, so the lower index must win.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0x7f, 0x81, 0x80)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(250, 0, 0)), 3u);
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0, 0)), 0u);
    PALETTEENTRY e[4];
    // Ten entries are asked for, but from entry 2 just two remain, so e[1] is entry 3, the red
    // one.
    EXPECT_EQ(GetPaletteEntries(pal, 2, 10, e), 2u);
    EXPECT_EQ(e[1].peRed, 0xff);
    EXPECT_TRUE(ResizePalette(pal, 8));
    // With a null buffer the call reports the palette's size.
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
    // White already has a static slot, so two entries are new; they take slots 10 and 11, after
    // the ten low static colours.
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

// An 8-bit picture's indices mean its DC's palette as it stands at each blit: the
// palette's colours are kept between blits, so every change must reach the next one.
TEST(Palette, ABlitReadsThePaletteAsItStandsNow)
{
    WindowDc w(3, 1);
    // The fourth byte pads the row to an even length and is not shown.
    const uint8_t indices[4] = {1, 2, 3, 0};
    HBITMAP picture = CreateBitmap(3, 1, 1, 8, indices);
    HDC dc = CreateCompatibleDC(w.dc);
    HGDIOBJ oldBitmap = SelectObject(dc, picture);
    HPALETTE pal = MakePalette({0x000000, 0x102030, 0x405060, 0x708090});
    HPALETTE other = MakePalette({0x000000, 0xA0B0C0, 0xD0E0F0, 0x0A0B0C});
    HPALETTE oldPalette = SelectPalette(dc, pal, FALSE);
    auto shown = [&] {
        BitBlt(w.dc, 0, 0, 3, 1, dc, 0, 0, SRCCOPY);
        return std::vector<uint32_t>{w.At(0, 0), w.At(1, 0), w.At(2, 0)};
    };
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0x102030, 0x405060, 0x708090}));
    const PALETTEENTRY green{0x00, 0xFF, 0x00, 0};
    ASSERT_EQ(SetPaletteEntries(pal, 2, 1, &green), 1u);
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0x102030, 0x00FF00, 0x708090})) << "an entry set";
    // The nearest-colour search has to see the changed entry as well, not colours kept from
    // before.
    EXPECT_EQ(GetNearestPaletteIndex(pal, RGB(0, 0xF0, 0)), 2u);
    SelectPalette(dc, other, FALSE);
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0xA0B0C0, 0xD0E0F0, 0x0A0B0C})) << "another palette selected";
    // Cut to two entries, the third index has no colour of its own (black); grown again,
    // the new entries are black until set.
    ASSERT_TRUE(ResizePalette(other, 2));
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0xA0B0C0, 0x000000, 0x000000})) << "cut";
    ASSERT_TRUE(ResizePalette(other, 4));
    const PALETTEENTRY red{0xFF, 0x00, 0x00, 0};
    // Entry 2 is not set again, so the middle pixel stays black while entry 3 turns red.
    ASSERT_EQ(SetPaletteEntries(other, 3, 1, &red), 1u);
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0xA0B0C0, 0x000000, 0xFF0000})) << "grown";
    SelectPalette(dc, pal, FALSE);
    // The first palette still has its green entry 2, since edits belong to the palette and not to
    // the DC.
    EXPECT_EQ(shown(), (std::vector<uint32_t>{0x102030, 0x00FF00, 0x708090})) << "the first again";

    SelectPalette(dc, oldPalette, FALSE);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{picture, pal, other})
        EXPECT_TRUE(DeleteObject(o));
}

TEST(Palette, BitsPerPixelFollowsTheSetting)
{
    WindowDc w(1, 1);
    // The variable may be set outside the tests, so it is cleared first to get the default. The
    // same DC must later report 8, so the depth cannot be fixed when the DC is made.
    unsetenv("WIN_BITSPIXEL");
    EXPECT_EQ(GetDeviceCaps(w.dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(w.dc, NUMCOLORS), -1);
    setenv("WIN_BITSPIXEL", "8", 1);
    EXPECT_EQ(GetDeviceCaps(w.dc, BITSPIXEL), 8);
    EXPECT_EQ(GetDeviceCaps(w.dc, SIZEPALETTE), 256);
    unsetenv("WIN_BITSPIXEL");
}

} // namespace
