/*
 * Checks blits by drawing into a small in-memory window surface and comparing single pixels with
 * worked-out colours. Sources are DIB bytes, palette-indexed bitmaps or 32-bit memory DCs. Surface
 * pixels read as 0x00RRGGBB while GetPixel and RGB() use 0x00BBGGRR, so the two kinds of value
 * must not be mixed in one comparison. Palettes, bitmaps and brushes that a test selects are
 * swapped out again before it deletes them.
 */
#include <gtest/gtest.h>

#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

// kBg has to equal the default fill of WindowDc, because the tests use it to recognise pixels that
// a blit left alone.
constexpr uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff, kBg = 0x123456;

TEST(Blit, EightBitDibThroughSelectedPalette)
{
    WindowDc w(4, 2);
    HPALETTE pal = MakePalette({0x000000, kRed, kGreen, kBlue});
    SelectPalette(w.dc, pal, FALSE);
    // Identity index table: pixel values are indices into the selected palette.
    Dib8 dib(4, 2, {});
    // DIB_PAL_COLORS expects 16-bit palette indices after the 40-byte header instead of four-byte
    // colours. Writing the low byte of each is enough, since the vector starts zeroed and the
    // words are little-endian.
    std::vector<uint8_t> header(40 + 2 * 256);
    std::memcpy(header.data(), dib.block.data(), 40);
    for (int i = 0; i < 256; ++i)
        header[40 + 2 * i] = static_cast<uint8_t>(i);
    for (int x = 0; x < 4; ++x) {
        dib.Set(x, 0, static_cast<uint8_t>(x));
        dib.Set(x, 1, static_cast<uint8_t>(3 - x));
    }
    // Source y of a bottom-up DIB counts from the bottom row.
    EXPECT_EQ(StretchDIBits(w.dc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(),
                            reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_PAL_COLORS, SRCCOPY),
              2);
    const uint32_t row0[] = {0, kRed, kGreen, kBlue};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(w.At(x, 0), row0[x]) << x;
        EXPECT_EQ(w.At(x, 1), row0[3 - x]) << x;
    }
    EXPECT_TRUE(w.surface.dirty);
    // Changing the palette changes what the same indices become.
    PALETTEENTRY e{10, 20, 30, 0};
    SetPaletteEntries(pal, 1, 1, &e);
    StretchDIBits(w.dc, 0, 0, 4, 2, 0, 0, 4, 2, dib.bits.data(),
                  reinterpret_cast<const BITMAPINFO*>(header.data()), DIB_PAL_COLORS, SRCCOPY);
    EXPECT_EQ(w.At(1, 0), 0x0a141eu);
    SelectPalette(w.dc, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST(Blit, MaskMadeFromZeroBytesKeepsTheBackground)
{
    WindowDc w(3, 1);
    HPALETTE pal = MakePalette({0x000000, kRed, kGreen, kBlue});
    HDC screen = w.dc;
    SelectPalette(screen, pal, FALSE);
    Dib8 dib(3, 1, {0x000000, kRed, kGreen});
    dib.Set(0, 0, 1);
    dib.Set(1, 0, 0); // black: transparent
    dib.Set(2, 0, 2);
    HBITMAP picture =
        CreateDIBitmap(screen, &dib.Info()->bmiHeader, CBM_INIT, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
    ASSERT_NE(picture, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObject(picture, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmBitsPixel, 8);
    std::vector<uint8_t> bytes(static_cast<size_t>(bm.bmWidthBytes * bm.bmHeight));
    GetBitmapBits(picture, static_cast<LONG>(bytes.size()), bytes.data());
    EXPECT_EQ(bytes[1], 0) << "pure black is index 0 of a device bitmap";
    // Zero bytes become 255 and the others 0, so the three pixels of the mask are 0, 255, 0.
    for (auto& b : bytes)
        b = b == 0 ? 255 : 0;
    HBITMAP mask = CreateBitmap(bm.bmWidth, bm.bmHeight, 1, 8, nullptr);
    SetBitmapBits(mask, static_cast<DWORD>(bytes.size()), bytes.data());

    HDC picDc = CreateCompatibleDC(screen);
    HDC maskDc = CreateCompatibleDC(screen);
    HGDIOBJ o1 = SelectObject(picDc, picture);
    HGDIOBJ o2 = SelectObject(maskDc, mask);
    // The AND must come first: it blackens pixels 0 and 2 and leaves the background at pixel 1.
    // The OR then adds the picture, whose black pixel contributes no bits, so 0x123456 survives
    // there.
    BitBlt(screen, 0, 0, 3, 1, maskDc, 0, 0, SRCAND);
    BitBlt(screen, 0, 0, 3, 1, picDc, 0, 0, SRCPAINT);
    EXPECT_EQ(w.At(0, 0), kRed);
    EXPECT_EQ(w.At(1, 0), kBg);
    EXPECT_EQ(w.At(2, 0), kGreen);

    // The same into an 8-bit off-screen bitmap works on the indices.
    HBITMAP off = CreateCompatibleBitmap(screen, 3, 1);
    HDC offDc = CreateCompatibleDC(screen);
    HGDIOBJ o3 = SelectObject(offDc, off);
    SelectPalette(offDc, pal, FALSE);
    RECT all{0, 0, 3, 1};
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    FillRect(offDc, &all, blue);
    // Blue is entry 3 of this palette. On indices, pixel 1 gives 3 AND 255 = 3, then OR 0 keeps
    // blue; pixel 0 gives 3 AND 0 = 0, then OR 1 makes red.
    BitBlt(offDc, 0, 0, 3, 1, maskDc, 0, 0, SRCAND);
    BitBlt(offDc, 0, 0, 3, 1, picDc, 0, 0, SRCPAINT);
    EXPECT_EQ(GetPixel(offDc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(offDc, 1, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(offDc, 2, 0), RGB(0, 255, 0));

    // The bitmaps leave their DCs first, because GDI refuses to delete a selected bitmap and the
    // loop below expects success.
    SelectObject(offDc, o3);
    SelectObject(picDc, o1);
    SelectObject(maskDc, o2);
    for (HDC d : {picDc, maskDc, offDc})
        DeleteDC(d);
    for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{picture, mask, off, blue})
        EXPECT_TRUE(DeleteObject(o));
    SelectPalette(screen, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    DeleteObject(pal);
}

TEST(Blit, ColourKeyedAndStretched)
{
    MemDc32 src(2, 2);
    src.px[0] = kRed;
    src.px[1] = 0xff00ff; // the key
    src.px[2] = kGreen;
    src.px[3] = kBlue;
    WindowDc w(4, 4);
    EXPECT_TRUE(TransparentBlt(w.dc, 0, 0, 2, 2, src.dc, 0, 0, 2, 2, RGB(255, 0, 255)));
    EXPECT_EQ(w.At(0, 0), kRed);
    EXPECT_EQ(w.At(1, 0), kBg);
    EXPECT_EQ(w.At(1, 1), kBlue);

    WindowDc s(4, 4);
    SetStretchBltMode(s.dc, COLORONCOLOR);
    // COLORONCOLOR repeats pixels without blending, so destination (x, y) takes source (x / 2, y /
    // 2); for example (3, 1) takes (1, 0), the magenta one.
    EXPECT_TRUE(StretchBlt(s.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    const uint32_t want[4][4] = {{kRed, kRed, 0xff00ff, 0xff00ff},
                                 {kRed, kRed, 0xff00ff, 0xff00ff},
                                 {kGreen, kGreen, kBlue, kBlue},
                                 {kGreen, kGreen, kBlue, kBlue}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(s.At(x, y), want[y][x]) << x << "," << y;
}

TEST(Blit, WindowDcReadsBackItsSurface)
{
    WindowDc w(3, 3);
    // Written straight into the surface, so the green can reach the copy only by reading the
    // window DC as a source.
    w.surface.Row(1)[2] = kGreen;
    MemDc32 copy(3, 3);
    EXPECT_TRUE(BitBlt(copy.dc, 0, 0, 3, 3, w.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.At(2, 1), kGreen);
    EXPECT_EQ(copy.At(0, 0), kBg);
    EXPECT_EQ(GetPixel(w.dc, 2, 1), RGB(0, 255, 0));
}

TEST(Blit, WindowDcOriginSitsTwoPixelsUpAndLeftOfTheClient)
{
    WindowDc window(4, 4, POINT{-2, -2});
    // Device point (2, 2) plus the origin (-2, -2) is surface pixel (0, 0), while (1, 1) would be
    // (-1, -1).
    SetPixel(window.dc, 2, 2, RGB(255, 0, 0));
    EXPECT_EQ(window.At(0, 0), kRed);
    // Points of the non-client edge fall outside the client surface.
    EXPECT_EQ(SetPixel(window.dc, 1, 1, RGB(0, 255, 0)), CLR_INVALID);
    EXPECT_EQ(GetPixel(window.dc, 2, 2), RGB(255, 0, 0));
}

TEST(Blit, ClipsAtAllFourEdges)
{
    MemDc32 src(3, 3);
    for (int i = 0; i < 9; ++i)
        src.px[i] = static_cast<uint32_t>(i + 1);
    struct Case {
        int x, y;         // destination
        int sx, sy;       // source
        int wantX, wantY; // where source pixel (1,1) (value 5) lands, -1: nowhere
    };
    // Source (1, 1) lands at (x + 1 - sx, y + 1 - sy): {2, 2, 0, 0} gives (3, 3), the last pixel,
    // and {0, 0, -1, -1} gives (2, 2). One coordinate off the 4x4 surface is enough for value 5 to
    // be absent.
    const Case cases[] = {
        {-1, -1, 0, 0, 0, 0}, {3, 3, 0, 0, -1, -1}, {2, 2, 0, 0, 3, 3},   {-2, 1, 0, 0, -1, 2},
        {1, -2, 0, 0, 2, -1}, {0, 0, -1, -1, 2, 2}, {0, 0, 2, 2, -1, -1}, {-100, -100, 0, 0, -1, -1},
    };
    for (const Case& c : cases) {
        // A zero fill differs from the source values 1 to 9, so a 5 must come from the blit. TRUE
        // is expected even when the blit is clipped away entirely.
        WindowDc w(4, 4, POINT{}, 0);
        EXPECT_TRUE(BitBlt(w.dc, c.x, c.y, 3, 3, src.dc, c.sx, c.sy, SRCCOPY));
        int found = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                if (w.At(x, y) == 5) {
                    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
                    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
                    ++found;
                }
        EXPECT_EQ(found, c.wantX >= 0 && c.wantY >= 0 ? 1 : 0) << c.x << "," << c.y << " " << c.sx;
        // Source pixels outside the source leave the destination alone.
        if (c.sx < 0) {
            EXPECT_EQ(w.At(0, 0), 0u);
        }
    }
}

TEST(Blit, RasterOperationsAndPatterns)
{
    WindowDc w(2, 1, POINT{}, 0x0f0f0f);
    MemDc32 src(2, 1);
    src.px[0] = 0xf0f0f0;
    src.px[1] = 0x00ff00;
    struct Case {
        DWORD rop;
        uint32_t want0;
    };
    // The operands 0x0f0f0f and 0xf0f0f0 share no bits, so AND gives 0 and both OR and XOR give
    // 0xffffff. At does not mask, so inverted results must come out with a clear top byte.
    const Case cases[] = {{SRCCOPY, 0xf0f0f0},    {SRCAND, 0x000000},   {SRCPAINT, 0xffffff},
                          {SRCINVERT, 0xffffff},  {BLACKNESS, 0},       {WHITENESS, 0xffffff},
                          {NOTSRCCOPY, 0x0f0f0f}, {DSTINVERT, 0xf0f0f0}};
    for (const Case& c : cases) {
        w.surface.Row(0)[0] = 0x0f0f0f;
        BitBlt(w.dc, 0, 0, 1, 1, src.dc, 0, 0, c.rop);
        EXPECT_EQ(w.At(0, 0), c.want0) << std::hex << c.rop;
    }
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(w.dc, red);
    PatBlt(w.dc, 0, 0, 2, 1, PATCOPY);
    EXPECT_EQ(w.At(1, 0), kRed);
    SelectObject(w.dc, old);
    DeleteObject(red);
}

} // namespace
