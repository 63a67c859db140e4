/*
 * Encodes a painted surface as PNG, loads it back and compares size and pixels; a truncated file
 * must fail to load.
 */
#include <gtest/gtest.h>

#include "platform/gdi/screenshot.h"
#include "platform/gdi/tests/gdi_fixture.h"

using namespace gdi_test;

namespace {

TEST(Screenshot, PngHoldsTheSurfaceSizeAndPixels)
{
    WindowDc w(5, 3, POINT{}, 0xffffff);
    SetPixel(w.dc, 4, 2, RGB(255, 0, 0));
    SetPixel(w.dc, 0, 0, RGB(0, 0, 255));
    std::vector<uint8_t> png = EncodePng(w.surface);
    ASSERT_GT(png.size(), 8u);
    Surface back;
    ASSERT_TRUE(LoadPng(png, back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    // PNG is lossless, so the whole pixel array must match exactly.
    EXPECT_EQ(back.pixels, w.surface.pixels);
    EXPECT_EQ(back.Row(2)[4], 0xff0000u);
    png.resize(png.size() / 2);
    EXPECT_FALSE(LoadPng(png, back)) << "a cut file is refused";
}

} // namespace
