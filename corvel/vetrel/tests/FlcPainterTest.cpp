// The player painting into a memory DC: each frame lands pixel for pixel in the
// animation's own colours, cut to a multiple of 4 columns, at the player's point.
#include "corvel/vetrel/FlcPainter.h"

#include <gtest/gtest.h>

#include <vector>

#include "assets/Flc.h"
#include "corvel/vetrel/FlcPlayer.h"
#include "platform/gdi/gdi.h"

namespace {

using namespace win;

constexpr int kW = 10, kH = 6, kX = 3, kY = 2;
constexpr COLORREF kBackground = RGB(1, 2, 3);

assets::Palette FramePalette()
{
    assets::Palette p;
    p.used = 256;
    for (int i = 0; i < 256; ++i)
        p.colours[i] = {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i)};
    return p;
}

std::vector<assets::IndexedImage> Frames()
{
    std::vector<assets::IndexedImage> frames;
    for (int f = 0; f < 4; ++f) {
        assets::IndexedImage img(kW, kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                img.At(x, y) = static_cast<uint8_t>(x + 16 * y + 40 * f);
        frames.push_back(img);
    }
    return frames;
}

TEST(FlcPainter, PaintsEachFrameIntoAMemoryDcInTheFilesColours)
{
    HDC dc = CreateCompatibleDC(nullptr);
    // A 32-bit DIB section keeps the colours as painted (a device bitmap would hold
    // indices into the DC's palette).
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = 40;
    bi.bmiHeader.biWidth = 20;
    bi.bmiHeader.biHeight = -12;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pixels = nullptr;
    HBITMAP bm = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &pixels, nullptr, 0);
    ASSERT_TRUE(dc && bm);
    HGDIOBJ old = SelectObject(dc, bm);
    RECT all{0, 0, 20, 12};
    HBRUSH back = CreateSolidBrush(kBackground);
    FillRect(dc, &all, back);

    const auto frames = Frames();
    const assets::Palette pal = FramePalette();
    CFlcPlayer player;
    ASSERT_TRUE(player.OpenMemory(dc, assets::WriteFlc(frames, pal), kX, kY)) << player.LastError();
    player.Start(dc);
    // The step that decodes the last frame goes on to the first in the same tick.
    const int shown[] = {1, 2, 0};
    for (int f : shown) {
        ASSERT_TRUE(player.Step(dc));
        const assets::IndexedImage& want = frames[static_cast<size_t>(f)];
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const COLORREF got = GetPixel(dc, kX + x, kY + y);
                if (x >= 8) {
                    EXPECT_EQ(got, kBackground) << "columns past a multiple of 4 are not shown";
                    continue;
                }
                const auto& c = pal.colours[want.At(x, y)];
                EXPECT_EQ(got, RGB(c.r, c.g, c.b)) << "frame " << f << " at " << x << "," << y;
            }
    }
    EXPECT_EQ(GetPixel(dc, kX - 1, kY), kBackground);
    EXPECT_EQ(GetPixel(dc, kX, kY + kH), kBackground);

    // A short frame is refused rather than read past.
    std::vector<uint8_t> shortRows(4 * 2 - 1, 0);
    FillRect(dc, &all, back);
    PaintFlcFrame(dc, 0, 0, player.Info(), shortRows, 4, 2);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBackground);

    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteObject(back);
    DeleteDC(dc);
}

} // namespace
