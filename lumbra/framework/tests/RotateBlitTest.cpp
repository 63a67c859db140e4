// The perspective flip of a rectangle: its size at the turn's ends, the far half smaller
// on the way, nothing while the back faces the viewer, and never a pixel outside the
// target or the box it reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"

namespace {

using lumbra::ClipRect;
using lumbra::Dib;

constexpr int kW = 53, kH = 73;
// The targets are not filled before drawing, so the tests count on Create giving zeroed pixels.
// The source avoids 0 so that a drawn pixel can be told from an untouched one.
constexpr uint8_t kBlank = 0;

// A source whose every pixel is non-zero: column + 1 on the left half, 200 on the right.
void MakeSource(Dib& d)
{
    // 80 by 90 leaves room for the kW by kH rectangle at the offsets used here; at (10, 5) it ends
    // at column 62 and row 77.
    ASSERT_EQ(d.Create(80, 90), 1);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 80; ++x)
            *d.PixelAddress(x, y) = static_cast<uint8_t>(x < 40 ? x + 1 : 200);
}

struct Frame {
    std::vector<uint8_t> pixels;
    ClipRect box;
    int drawn = 0;
};

// Draws on a fresh target and copies out all its pixels, so two frames can be compared whole. With
// the default place and size the unturned picture fits completely and clipping plays no part.
Frame Draw(const Dib& source, int angle, int x = 20, int y = 10, int tw = 100, int th = 100)
{
    Dib target;
    target.Create(tw, th);
    Frame f;
    f.drawn = source.RotateBlit(&target, x, y, 10, 5, kW, kH, 0, angle, 0, f.box);
    for (int ty = 0; ty < th; ++ty)
        for (int tx = 0; tx < tw; ++tx)
            f.pixels.push_back(*target.PixelAddress(tx, ty));
    return f;
}

// Columns of row `y` holding something.
int Covered(const Frame& f, int y, int from, int to, int tw = 100)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        n += f.pixels[static_cast<std::size_t>(y * tw + x)] != kBlank;
    return n;
}

TEST(RotateBlit, FullTurnsAndBackFaces)
{
    Dib source;
    MakeSource(source);
    const Frame flat = Draw(source, 0);
    ASSERT_EQ(flat.drawn, 1);
    EXPECT_EQ(flat.box.left, 20);
    EXPECT_EQ(flat.box.top, 10);
    // One pixel less is accepted in both directions, so the test does not fix how the edge is
    // rounded.
    EXPECT_GE(flat.box.right - flat.box.left, kW - 1);
    EXPECT_GE(flat.box.bottom - flat.box.top, kH - 1);
    // A full turn is 1024 units and angles wrap both ways: 1124 is 1024 + 100, and -924 is 100 -
    // 1024.
    EXPECT_EQ(Draw(source, 1024).pixels, flat.pixels);
    EXPECT_EQ(Draw(source, 100).pixels, Draw(source, 1124).pixels);
    EXPECT_EQ(Draw(source, -924).pixels, Draw(source, 100).pixels);
    // From a quarter turn, 256, to three quarters, 768, the face is edge-on or turned away. Both
    // ends belong to the range where nothing is drawn.
    for (int angle : {256, 300, 512, 700, 768}) {
        const Frame back = Draw(source, angle);
        EXPECT_EQ(back.drawn, 0) << angle;
        // Row 46 is the middle of the picture, 10 + 73 / 2, where a drawn face would surely show.
        EXPECT_EQ(Covered(back, 46, 0, 100), 0) << angle;
    }
}

TEST(RotateBlit, TurnedFaceIsNarrowerWithTheFarHalfSmaller)
{
    Dib source;
    MakeSource(source);
    // 128 is an eighth of a turn. Without perspective the width would be about 53 * 0.71, or 37,
    // well below the 43 allowed.
    const Frame turned = Draw(source, 128);
    ASSERT_EQ(turned.drawn, 1);
    const int centre = 20 + kW / 2;
    EXPECT_LT(turned.box.right - turned.box.left, kW - 10);
    // The right edge turned away: its column is shorter than the left edge's.
    int leftRows = 0, rightRows = 0;
    // `right` is one past the last column, so the right edge is read at `right - 1`.
    for (int y = 0; y < 100; ++y) {
        leftRows += turned.pixels[static_cast<std::size_t>(y * 100 + turned.box.left)] != kBlank;
        rightRows += turned.pixels[static_cast<std::size_t>(y * 100 + turned.box.right - 1)] != kBlank;
    }
    EXPECT_LT(rightRows, leftRows);
    EXPECT_LT(Covered(turned, 46, centre, 100), Covered(turned, 46, 0, centre));
}

TEST(RotateBlit, WritesOnlyInsideTheTargetAndTheBox)
{
    Dib source;
    MakeSource(source);
    // The fixed seed gives the same run of random numbers each time, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 400; ++i) {
        // Angles run from -512 to 1535, which takes in negative ones and more than a full turn.
        // Positions from -70 to 69 push the picture over all four edges.
        const int angle = static_cast<int>(rng() % 2048) - 512;
        const int x = static_cast<int>(rng() % 140) - 70, y = static_cast<int>(rng() % 140) - 70;
        Dib target;
        target.Create(60, 50);
        const int cl = static_cast<int>(rng() % 30), ct = static_cast<int>(rng() % 25);
        target.SetClipRect(cl, ct, cl + 1 + static_cast<int>(rng() % 40),
                           ct + 1 + static_cast<int>(rng() % 40));
        // The clip is read back from the target because the one asked for can be too large: its
        // right side may reach 69 on a target 60 wide.
        const ClipRect clip = target.Clip();
        ClipRect box;
        const int drawn = source.RotateBlit(&target, x, y, 3, 2, kW, kH, static_cast<int>(rng() % 1024),
                                            angle, static_cast<int>(rng() % 64), box);
        bool any = false;
        for (int ty = 0; ty < 50; ++ty)
            for (int tx = 0; tx < 60; ++tx)
                if (*target.PixelAddress(tx, ty) != kBlank) {
                    any = true;
                    ASSERT_TRUE(tx >= clip.left && tx < clip.right && ty >= clip.top && ty < clip.bottom);
                    ASSERT_TRUE(tx >= box.left && tx < box.right && ty >= box.top && ty < box.bottom);
                }
        // The result has to agree with the pixels both ways: 1 needs at least one written pixel,
        // and 0 needs an untouched target.
        EXPECT_EQ(drawn == 1, any);
    }
}

TEST(RotateBlit, RefusesMissingBitmapsAndEmptySizes)
{
    Dib source, target, empty;
    MakeSource(source);
    target.Create(10, 10);
    ClipRect box;
    EXPECT_EQ(source.RotateBlit(nullptr, 0, 0, 0, 0, 5, 5, 0, 0, 0, box), 0);
    // `empty` never had Create called, so it has no pixels to read from.
    EXPECT_EQ(empty.RotateBlit(&target, 0, 0, 0, 0, 5, 5, 0, 0, 0, box), 0);
    EXPECT_EQ(source.RotateBlit(&target, 0, 0, 0, 0, 0, 5, 0, 0, 0, box), 0);
}

TEST(RotateBlit, BackBufferMarksTheDrawnBoxDirtyAndKeepsItsClip)
{
    Dib picture, source;
    picture.Create(640, 480);
    MakeSource(source);
    lumbra::BackBuffer buffer;
    ASSERT_EQ(buffer.Create(nullptr, &picture, 640, 480), 1);
    buffer.Refresh(lumbra::kRefreshSprites);
    buffer.Present(nullptr, 0, 0, lumbra::kPresentChanged);
    // At x -200 a picture 53 wide lies wholly left of the buffer, so nothing is drawn and the
    // result is 0.
    EXPECT_EQ(buffer.DrawRotated(-200, 0, &source, 0, 0, kW, kH, 0, 0, 0), 0);
    {
        // The narrow clip lasts for this block only. The scope's end brings back the full 640 by
        // 480, which the last check confirms.
        lumbra::BackBuffer::ClipScope clip(buffer, 0, 0, 640, 30);
        ASSERT_EQ(buffer.DrawRotated(100, 10, &source, 0, 0, kW, kH, 0, 60, 0), 1);
    }
    ASSERT_FALSE(buffer.Dirty().empty());
    const lumbra::DirtyRect r = buffer.Dirty().back();
    EXPECT_LE(r.y + r.h, 30);
    // Column 120 runs through the turned picture, which would reach down to about row 82 without
    // the clip, so a pixel below row 30 would show here.
    for (int y = 30; y < 90; ++y)
        EXPECT_EQ(*buffer.Front().PixelAddress(120, y), 0) << y;
    EXPECT_EQ(buffer.Clip(), (lumbra::DirtyRect{0, 0, 640, 480}));
}

} // namespace
