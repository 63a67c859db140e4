#include <type_traits>

#include <gtest/gtest.h>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/Palette.h"
#include "lumbra/framework/demo/layout.h"
#include "lumbra/framework/tests/PictureFixture.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/screenshot.h"

namespace {

using namespace lumbra;
using fw_test::SheetPixel;

class BackBufferTest : public ::testing::Test {
protected:
    void Make(int w, int h)
    {
        font = fw_test::MakeFont();
        fw_test::MakeSheet(sheet, font);
        ASSERT_EQ(buffer.Create(nullptr, &sheet, w, h), 1);
    }
    int Front(int x, int y) const { return *buffer.Front().PixelAddress(x, y); }
    int Back(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }

    BitmapFont font;
    Dib sheet;
    BackBuffer buffer;
};

TEST_F(BackBufferTest, CreateDrawsThePictureAndMarksEverythingDirty)
{
    Make(640, 480);
    EXPECT_EQ(Front(639, 479), SheetPixel(639, 479));
    EXPECT_EQ(Back(10, 20), SheetPixel(10, 20));
    // The whole buffer, recorded once by Create and once by the redraw.
    ASSERT_EQ(buffer.Dirty().size(), 2u);
    EXPECT_EQ(buffer.Dirty()[0], (DirtyRect{0, 0, 640, 480}));
    EXPECT_EQ(buffer.Dirty()[1], (DirtyRect{0, 0, 640, 480}));
}

TEST_F(BackBufferTest, TheFiftyFirstRectangleMakesTheWholeBufferDirtyForTwoFrames)
{
    Make(640, 480);
    buffer.Refresh(kRefreshSprites);
    ASSERT_TRUE(buffer.Dirty().empty());
    for (int i = 0; i < kMaxDirtyRects; ++i)
        buffer.DrawSprite(i * 4, 0, &sheet, 0, 0, 2, 2, kOpaque);
    EXPECT_EQ(buffer.Dirty().size(), 50u);
    EXPECT_EQ(buffer.Dirty()[49], (DirtyRect{196, 0, 2, 2}));
    buffer.DrawSprite(300, 300, &sheet, 0, 0, 2, 2, kOpaque);
    ASSERT_EQ(buffer.Dirty().size(), 1u);
    EXPECT_EQ(buffer.Dirty()[0], (DirtyRect{0, 0, 640, 480}));

    fw_test::WindowDc w(640, 480, 0);
    buffer.Present(w.dc, 0, 0, kPresentChanged);
    EXPECT_TRUE(buffer.Dirty().empty());
    ASSERT_EQ(buffer.LastDirty().size(), 1u);
    // The next frame sends the whole buffer again from the rectangles kept.
    buffer.Present(w.dc, 0, 0, kPresentChanged);
    EXPECT_TRUE(buffer.LastDirty().empty());
}

TEST_F(BackBufferTest, ASpriteIsOnTheWindowForExactlyOnePresentedFrame)
{
    Make(64, 32);
    Palette palette;
    ASSERT_EQ(palette.CreateFromDib(sheet), 1);
    fw_test::WindowDc w(64, 32, 0);
    win::SelectPalette(w.dc, palette.Handle(), win::FALSE);
    auto colour = [&](int index) {
        const win::RGBQUAD c = sheet.Color(index);
        return static_cast<uint32_t>(c.rgbRed) << 16 | static_cast<uint32_t>(c.rgbGreen) << 8 | c.rgbBlue;
    };
    buffer.Present(w.dc, 0, 0, kPresentChanged);
    ASSERT_EQ(w.At(5, 5), colour(SheetPixel(5, 5)));

    buffer.FillRect(4, 4, 3, 3, 1); // a background change that stays
    buffer.DrawSprite(10, 10, &sheet, 100, 100, 4, 4, kOpaque);
    buffer.Present(w.dc, 0, 0, kPresentChanged);
    EXPECT_EQ(w.At(11, 11), colour(SheetPixel(101, 101)));
    EXPECT_EQ(w.At(5, 5), colour(1));
    EXPECT_EQ(Front(11, 11), SheetPixel(11, 11)) << "the front is erased at the end of the frame";
    buffer.Present(w.dc, 0, 0, kPresentChanged);
    EXPECT_EQ(w.At(11, 11), colour(SheetPixel(11, 11)));
    EXPECT_EQ(w.At(5, 5), colour(1));
}

TEST_F(BackBufferTest, EveryOperationClipsToTheBuffersOwnSize)
{
    Make(400, 259); // the cashier's buffer
    buffer.Refresh(kRefreshSprites);
    buffer.FillRect(390, 250, 50, 50, 3);
    ASSERT_EQ(buffer.Dirty().size(), 1u);
    EXPECT_EQ(buffer.Dirty()[0], (DirtyRect{390, 250, 10, 9}));
    EXPECT_EQ(Back(399, 258), 3);
    // Left and top edges move onto the buffer and move the source point with them.
    buffer.DrawBackground(-5, -7, &sheet, 100, 100, 10, 10, kOpaque);
    EXPECT_EQ(buffer.Dirty().back(), (DirtyRect{0, 0, 5, 3}));
    EXPECT_EQ(Back(0, 0), SheetPixel(105, 107));
    EXPECT_EQ(Front(4, 2), SheetPixel(109, 109));
    const size_t before = buffer.Dirty().size();
    buffer.DrawSprite(400, 0, &sheet, 0, 0, 5, 5, kOpaque);
    buffer.DrawSprite(0, 259, &sheet, 0, 0, 5, 5, kOpaque);
    buffer.DrawSprite(-5, 0, &sheet, 0, 0, 5, 5, kOpaque);
    buffer.EraseRect(0, -13, 10, 13);
    buffer.DrawSprite(0, 0, &sheet, 0, 0, 0, 5, kOpaque);
    EXPECT_EQ(buffer.Dirty().size(), before) << "nothing on the buffer, nothing recorded";
    // Erasing restores the picture at the same place.
    buffer.EraseRect(-10, -10, 20, 20);
    EXPECT_EQ(Back(0, 0), SheetPixel(0, 0));
    EXPECT_EQ(Front(9, 9), SheetPixel(9, 9));
}

TEST_F(BackBufferTest, RefreshBackgroundTakesPrecedenceAndFollowsThePictureOrigin)
{
    Make(100, 50);
    buffer.FillRect(0, 0, 100, 50, 4);
    buffer.SetPictureOrigin(200, 20);
    buffer.Refresh(kRefreshSprites | kRefreshBackground);
    EXPECT_EQ(Back(0, 0), SheetPixel(200, 20));
    EXPECT_EQ(Front(99, 49), SheetPixel(299, 69));
    EXPECT_FALSE(buffer.Dirty().empty()) << "flag 2 records the redraw for the next present";
}

TEST_F(BackBufferTest, TextIsDrawnGlyphByGlyphWithTheKeyAndMeasuredByItsWidestLine)
{
    Make(200, 100);
    buffer.Refresh(kRefreshSprites);
    const FontGlyph& a = font.Glyph('A');
    const FontGlyph& b = font.Glyph('b');
    EXPECT_EQ(BackBuffer::TextWidth(font, "Ab"), a.width + 1 + b.width + 1);
    EXPECT_EQ(BackBuffer::TextWidth(font, "Ab\nA"), a.width + b.width + 2);
    EXPECT_EQ(BackBuffer::TextWidth(font, "A\nAbb"), a.width + 2 * b.width + 3);
    // Outside 32 to 125 counts (and draws) as a blank.
    EXPECT_EQ(BackBuffer::TextWidth(font, "~\x7f\xe9"), 3 * (font.Glyph(' ').width + 1));
    EXPECT_EQ(BackBuffer::TextWidth(font, ""), 0);

    buffer.DrawText(&sheet, font, "A\nbA", 20, 30, font.key | kKeyFlag);
    // First glyph's left column is ink; its key pixels show the table through.
    EXPECT_EQ(Back(20, 30), fw_test::kInk);
    EXPECT_EQ(Back(21, 30), SheetPixel(21, 30));
    EXPECT_EQ(Back(21, 30 + ('A' - 32) % fw_test::kLineHeight), fw_test::kInk);
    // The second line starts at x, line height - 2 lower.
    EXPECT_EQ(Back(20, 30 + fw_test::kLineHeight - 2), fw_test::kInk);
    EXPECT_EQ(Back(20 + b.width + 1, 30 + fw_test::kLineHeight - 2), fw_test::kInk);
    EXPECT_EQ(Front(20, 30), fw_test::kInk) << "the text reaches the front";
    const int wide = b.width + a.width + 2;
    EXPECT_EQ(buffer.Dirty().back(), (DirtyRect{20, 30, wide, 2 * fw_test::kLineHeight - 2}));
    // Text past the buffer's right edge is cut there.
    buffer.DrawText(&sheet, font, "AAAAAAAAAAAA", 195, 0, font.key | kKeyFlag);
    EXPECT_EQ(buffer.Dirty().back().w, 5);
}

// The frame as a screenshot: buttons and text composed from the sheet, presented through
// the palette at a picture origin, saved as PNG and read back, against a picture made
// from the same sheet's pixels and colours.
TEST_F(BackBufferTest, AScreenshotMatchesThePictureComposedFromTheSheet)
{
    Make(160, 120);
    Palette palette;
    ASSERT_EQ(palette.CreateFromDib(sheet), 1);
    ASSERT_EQ(sheet.MapToPalette(palette), 1);
    buffer.DrawBackground(10, 10, &sheet, 300, 50, 40, 20, kOpaque);
    buffer.DrawText(&sheet, font, "Hi 5", 60, 80, font.key | kKeyFlag);
    buffer.DrawSprite(100, 30, &sheet, 400, 10, 30, 30, kOpaque);

    const int ox = 7, oy = 5;
    fw_test::WindowDc w(180, 140, 0x000000);
    win::SelectPalette(w.dc, palette.Handle(), win::FALSE);
    buffer.Present(w.dc, ox, oy, kPresentAll);

    fw_test::TempDir dir;
    const std::string png = dir.Path("shot.png");
    ASSERT_TRUE(win::SaveSurfacePng(w.surface, png));
    const auto bytes = dir.Read("shot.png");
    win::Surface shot;
    ASSERT_TRUE(win::LoadPng(bytes, shot));
    ASSERT_EQ(shot.width, 180);

    // The expected picture, pixel by pixel from the sheet.
    auto expectIndex = [&](int x, int y) -> int {
        if (x >= 100 && x < 130 && y >= 30 && y < 60)
            return SheetPixel(400 + x - 100, 10 + y - 30);
        if (x >= 10 && x < 50 && y >= 10 && y < 30)
            return SheetPixel(300 + x - 10, 50 + y - 10);
        int pen = 60;
        for (const char c : std::string("Hi 5")) {
            const FontGlyph& g = font.Glyph(c);
            if (x >= pen && x < pen + g.width && y >= 80 && y < 80 + fw_test::kLineHeight) {
                const int v = *sheet.PixelAddress(g.sx + x - pen, g.sy + y - 80);
                if (v != font.key)
                    return v;
            }
            pen += g.width + 1;
        }
        return SheetPixel(x, y);
    };
    int wrong = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 180; ++x) {
            const int bx = x - ox, by = y - oy;
            uint32_t want = 0x000000;
            if (bx >= 0 && bx < 160 && by >= 0 && by < 120) {
                const win::RGBQUAD c = sheet.Color(expectIndex(bx, by));
                want = static_cast<uint32_t>(c.rgbRed) << 16 | static_cast<uint32_t>(c.rgbGreen) << 8 |
                       c.rgbBlue;
            }
            if ((shot.Row(y)[x] & 0xffffff) != want && ++wrong < 5)
                ADD_FAILURE() << "pixel " << x << "," << y;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(FontKey, ComesFromTheBlankGlyphsSourcePoint)
{
    BitmapFont font = fw_test::MakeFont();
    Dib sheet;
    fw_test::MakeSheet(sheet, font);
    font.key = 0;
    EXPECT_EQ(ReadFontKey(sheet, font), fw_test::kFontKey);
    font.glyphs[0].sx = 5000;
    EXPECT_EQ(ReadFontKey(sheet, font), 0);
}

TEST_F(BackBufferTest, TheDrawingClipKeepsEveryDrawingCallInsideItsPart)
{
    Make(64, 48);
    buffer.FillRect(0, 0, 64, 48, 1);
    {
        BackBuffer::ClipScope clip(buffer, 10, 10, 20, 10);
        buffer.FillRect(0, 0, 64, 48, 2);
        buffer.DrawText(&sheet, font, "WWWWWWWWWW", 2, 12, font.key | kKeyFlag);
        buffer.DrawSprite(25, 15, &sheet, 0, 0, 20, 20, kOpaque);
        EXPECT_EQ(buffer.Clip(), (DirtyRect{10, 10, 20, 10}));
    }
    EXPECT_EQ(buffer.Clip(), (DirtyRect{0, 0, 64, 48}));
    EXPECT_EQ(Back(10, 10), 2);
    EXPECT_EQ(Back(29, 19), 2);
    EXPECT_EQ(Back(9, 10), 1);
    EXPECT_EQ(Back(30, 19), 1);
    EXPECT_EQ(Back(10, 20), 1);
    // The sprite moves its source with the clipped edge and stops at the clip.
    EXPECT_EQ(Front(29, 19), SheetPixel(4, 4));
    EXPECT_EQ(Front(30, 15), 1);
    // The text's ink left of the clip stayed out of the background.
    for (int y = 12; y < 20; ++y)
        EXPECT_NE(Back(2, y), fw_test::kInk) << y;

    // A clip beyond the buffer is cut to it; a refresh of the whole background ignores it.
    buffer.SetClip(50, 40, 100, 100);
    EXPECT_EQ(buffer.Clip(), (DirtyRect{50, 40, 14, 8}));
    buffer.Refresh(kRefreshBackground);
    EXPECT_EQ(Back(0, 0), SheetPixel(0, 0));
    EXPECT_EQ(buffer.Clip(), (DirtyRect{50, 40, 14, 8}));
    buffer.ResetClip();
    EXPECT_EQ(buffer.Clip(), (DirtyRect{0, 0, 64, 48}));
}

} // namespace

// The tables a recipe renders from are the ones the framework draws with.
namespace {

static_assert(std::is_same_v<demo::layout::ButtonRow, lumbra::ButtonRow>);
constexpr lumbra::BitmapFont kDemoFont =
    lumbra::FontFromCells(demo::layout::kFont, demo::layout::kLineHeight);
static_assert(kDemoFont.lineHeight == 13);
static_assert(kDemoFont.Glyph('A').sx == demo::layout::kFont['A' - 32].x);
static_assert(kDemoFont.Glyph('A').width == demo::layout::GlyphWidth('A'));
static_assert(kDemoFont.Glyph('\x7f').width == demo::layout::GlyphWidth(' '));

} // namespace

namespace {

TEST(WrapText, TheLastBlankOfAnOverlongLineBreaksItAndAWordWithoutOneStaysWhole)
{
    lumbra::BitmapFont font;
    for (auto& g : font.glyphs)
        g.width = 4; // five pixels a character
    struct Case {
        const char* text;
        int max;
        const char* want;
    };
    const Case cases[] = {
        {"aaa bbb ccc", 30, "aaa\nbbb\nccc"},
        {"aaa bbb ccc", 40, "aaa bbb\nccc"}, // the blank after bbb ends no line: its width is 40
        {"aa bb cc dd", 100, "aa bb cc dd"}, // fits
        {"ab cdefghijklmn", 30, "ab\ncdefghijklmn"},
        {"abcdefghijklmnopqrstuvwxyz", 30, "abcdefghijklmnopqrstuvwxyz"},
        {"aaaa\nbbbb cc", 30, "aaaa\nbbbb\ncc"}, // a line feed starts the count again
        {"", 30, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lumbra::BackBuffer::WrapText(font, c.text, c.max), c.want) << c.text << " / " << c.max;
    EXPECT_EQ(lumbra::BackBuffer::WrapText(font, nullptr, 30), "");
}

} // namespace
