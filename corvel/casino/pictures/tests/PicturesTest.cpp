// The picture classes off screen: what a file gives (palette, size, the error box), what
// each draw puts where (glyph cells, strip frames, masks) and the button's hit rectangle.
#include <gtest/gtest.h>

#include "corvel/casino/pictures/BitmapFont.h"
#include "corvel/casino/pictures/PictureButton.h"
#include "corvel/casino/pictures/SpriteStrip.h"
#include "corvel/casino/pictures/tests/TestBmp.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "platform/kernel/automation_log.h"
#include "platform/ui/message_box.h"

using namespace afx;
using namespace corvel;
using corveltest::BmpSpec;

namespace {

// Index 0 black (the key), then red, green, blue, white, grey.
const std::vector<uint32_t> kColours = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x808080};
// The same six colours in the same order as kColours. They are written again because COLORREF
// keeps red in the low byte, while kColours keeps it in bits 16 to 23.
constexpr COLORREF kRef[] = {RGB(0, 0, 0),   RGB(255, 0, 0),     RGB(0, 255, 0),
                             RGB(0, 0, 255), RGB(255, 255, 255), RGB(128, 128, 128)};

// Gives each test a white 120 x 60 bitmap in a memory DC, with a palette of the six colours. Tests
// write a small .bmp, draw it here and read pixels back as colour indices.
class Pictures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tests count boxes, so those left by an earlier test must go.
        win::ui::ClearMessageBoxLog();
        // LOGPALETTE already holds one entry, so the block has room for one more than is used.
        std::vector<uint8_t> block(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * kColours.size());
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(kColours.size());
        for (size_t i = 0; i < kColours.size(); ++i)
            lp->palPalEntry[i] = {static_cast<BYTE>(kColours[i] >> 16), static_cast<BYTE>(kColours[i] >> 8),
                                  static_cast<BYTE>(kColours[i]), 0};
        palette.CreatePalette(lp);
        target.CreateCompatibleDC(nullptr);
        surface.CreateCompatibleBitmap(&target, 120, 60);
        old = target.SelectObject(&surface);
        target.SelectPalette(&palette, FALSE);
        target.RealizePalette();
        Fill(4);
    }
    // The surface is destroyed before the DC, being declared after it, so it must be deselected
    // first.
    void TearDown() override { target.SelectObject(old); }

    void Fill(int colour) { target.FillSolidRect(0, 0, 120, 60, kRef[colour]); }
    // The colour index of the target's pixel, -1 for another colour.
    int At(int x, int y)
    {
        // Only an exact match counts; a blended or shifted colour gives -1.
        COLORREF c = target.GetPixel(x, y);
        for (int i = 0; i < 6; ++i)
            if (c == kRef[i])
                return i;
        return -1;
    }
    std::string File(const std::string& name, const BmpSpec& spec)
    {
        std::string path = dir.File(name);
        corveltest::WriteFile(path, corveltest::MakeBmp(spec));
        return path;
    }
    // A strip of frames w x h side by side (or stacked), frame k in colour colourOf(k),
    // with pixel (0, 0) of every frame black.
    BmpSpec Strip(int frames, int w, int h, bool stacked, int (*colourOf)(int))
    {
        BmpSpec s;
        s.width = stacked ? w : w * frames;
        s.height = stacked ? h * frames : h;
        s.colours = kColours;
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                // With side-by-side frames 30 wide, x = 65 falls in frame 2.
                int k = stacked ? y / h : x / w;
                // The black corner tells a masked draw, which keeps the background there, from a
                // plain copy, which paints it black.
                bool corner = (stacked ? y % h : y) == 0 && (stacked ? x : x % w) == 0;
                s.rows.push_back(static_cast<uint8_t>(corner ? 0 : colourOf(k)));
            }
        return s;
    }

    corveltest::TempDir dir;
    CPalette palette;
    CDC target;
    CBitmap surface;
    CBitmap* old = nullptr;
};

// Gives 1, 2 or 3 and never 0, so a frame's body is not taken for the transparent black.
// Neighbouring frames differ, which shows up an offset of one frame.
int Cycle(int k)
{
    return 1 + k % 3;
}
// Gives frames 0 to 4 the distinct colours 1 to 5, again leaving out black.
int Plus1(int k)
{
    return 1 + k % 5;
}

// Covers the three cases for a picture's palette: built from the file's colour table and owned,
// absent for a file without a table, and passed in by the caller and not owned.
TEST_F(Pictures, OwnPaletteFollowsTheColourTable)
{
    BmpSpec mono;
    mono.bits = 1;
    mono.width = 8;
    mono.colours = {0x000000, 0xFFFFFF};
    CDibBitmap one(nullptr, File("mono.bmp", mono).c_str(), nullptr);
    ASSERT_TRUE(one.Loaded());
    EXPECT_TRUE(one.ownsPalette);
    ASSERT_NE(one.palette, nullptr);
    PALETTEENTRY e[4];
    // Four entries are asked for, but the palette holds just the two of the 1-bit table.
    EXPECT_EQ(one.palette->GetPaletteEntries(0, 4, e), 2u);

    BmpSpec rgb;
    rgb.bits = 24;
    rgb.width = 3;
    CDibBitmap truecolour(nullptr, File("rgb.bmp", rgb).c_str(), nullptr);
    EXPECT_TRUE(truecolour.Loaded());
    EXPECT_FALSE(truecolour.ownsPalette);
    EXPECT_EQ(truecolour.palette, nullptr);
    EXPECT_EQ(truecolour.width, 3);

    // The file has a colour table here too, yet the caller's palette takes precedence.
    CDibBitmap given(nullptr, File("given.bmp", mono).c_str(), &palette);
    EXPECT_FALSE(given.ownsPalette);
    EXPECT_EQ(given.palette, &palette);
    EXPECT_TRUE(win::ui::MessageBoxLog().empty());
}

// Runs each malformed file through the same checks: not loaded, neither kind of draw changes the
// target, and exactly one message box names the path.
TEST_F(Pictures, BrokenFilesShowTheBoxAndDrawNothing)
{
    struct Case {
        const char* name;
        BmpSpec bitmap;
        std::vector<uint8_t> bytes; // the file as it stands, written in place of the bitmap when not empty
    };
    BmpSpec tooMany;
    tooMany.bits = 4;
    tooMany.colours = std::vector<uint32_t>(17, 0x123456);
    tooMany.colorsUsed = 17; // above 2^4
    // The depth stays at the default 8 bits, so 257 colours are one more than an index can reach.
    BmpSpec over256;
    over256.colours = std::vector<uint32_t>(257, 0x123456);
    over256.colorsUsed = 257;
    // A 16 x 4 picture of 8 bits needs 64 pixel bytes; leaving out 5 gives the reader 59.
    BmpSpec shortPixels;
    shortPixels.width = 16;
    shortPixels.height = 4;
    shortPixels.colours = kColours;
    shortPixels.truncateBits = 5;
    std::vector<uint8_t> signature = corveltest::MakeBmp(BmpSpec{});
    signature[0] = 'X';
    // The empty.bmp case holds one zero byte, because an empty vector would make the loop write
    // the bitmap instead. The four bytes of tiny.bmp have the right signature but end inside the
    // file header.
    const Case cases[] = {
        {"many.bmp", tooMany, {}},  {"over.bmp", over256, {}},          {"short.bmp", shortPixels, {}},
        {"sig.bmp", {}, signature}, {"tiny.bmp", {}, {'B', 'M', 0, 0}}, {"empty.bmp", {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        win::ui::ClearMessageBoxLog();
        std::string path = dir.File(c.name);
        corveltest::WriteFile(path, c.bytes.empty() ? corveltest::MakeBmp(c.bitmap) : c.bytes);
        CMaskedBitmap picture(nullptr, path.c_str(), &palette);
        EXPECT_FALSE(picture.Loaded());
        // White is neither the key colour nor a likely result of a failed draw, so index 4
        // afterwards means the pixel was left alone.
        Fill(4);
        picture.DrawMasked(&target, 0, 0, 10, 10, 0, 0);
        picture.Draw(&target, 0, 0);
        EXPECT_EQ(At(0, 0), 4);
        auto boxes = win::ui::MessageBoxLog();
        // Stops the test here on a wrong count, since the next line reads the first box.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, path + " - error reading DIB file.");
    }
    // A file that cannot be opened is the file layer's error.
    EXPECT_THROW(CDibBitmap(nullptr, dir.File("none.bmp").c_str(), &palette), CFileException);
}

TEST_F(Pictures, FontDrawsEachGlyphCellAndSkipsTheBlank)
{
    // One frame for each of the 71 characters in the font's string, so a character's position
    // there is its frame number.
    BmpSpec s = Strip(71, 10, 4, false, Cycle);
    CBitmapFont font(nullptr, File("alph.bmp", s).c_str(), &palette,
                     "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;:?*$0123456789-.,!");
    ASSERT_TRUE(font.Loaded());
    EXPECT_EQ(font.glyphWidth, 10);
    EXPECT_EQ(font.glyphHeight, 4);
    // Cells are 10 wide from x = 5. The blank draws nothing but still takes a cell, which puts n
    // at 35.
    font.DrawString(&target, 5, 2, "Wi n");
    // W (48) red, i (8) blue, the blank untouched, n (13) green; each cell's black
    // corner keeps the background.
    const struct {
        int x, colour;
    } cells[] = {{5, 1}, {15, 3}, {25, 4}, {35, 2}};
    for (auto c : cells) {
        EXPECT_EQ(At(c.x + 3, 3), c.colour) << c.x;
        // The cell's last pixel: 9 across, and row 5 of rows 2 to 5.
        EXPECT_EQ(At(c.x + 9, 5), c.colour) << c.x;
        EXPECT_EQ(At(c.x, 2), 4) << c.x;
    }
    // The first column after the last cell and the one before the first show that nothing spills
    // over the sides.
    EXPECT_EQ(At(45, 3), 4);
    EXPECT_EQ(At(4, 3), 4);
}

TEST_F(Pictures, StackedFramesAndFramesOutOfRange)
{
    // The picture is 100 x 40, so four stacked frames are 10 high and keep the full width.
    CFrameStrip strip(nullptr, &palette, File("v.bmp", Strip(4, 100, 10, true, Plus1)).c_str(), 4, true);
    EXPECT_EQ(strip.frameWidth, 100);
    EXPECT_EQ(strip.frameHeight, 10);
    EXPECT_EQ(strip.lastFrame, 3);
    EXPECT_EQ(strip.FrameOrigin(3).y, 30);
    // Grey, because frame 3 is itself white and would not show on the usual background.
    Fill(5);
    strip.DrawFrame(&target, 0, 0, 3);
    EXPECT_EQ(At(50, 5), 4);
    EXPECT_EQ(At(0, 0), 0); // a plain copy: black stays black
    Fill(5);
    // One above lastFrame and one below 0; the grey must survive both.
    strip.DrawFrame(&target, 0, 0, 4);
    strip.DrawFrame(&target, 0, 0, -1);
    EXPECT_EQ(At(50, 5), 5);

    CFrameStrip side(nullptr, &palette, File("h.bmp", Strip(3, 20, 8, false, Plus1)).c_str(), 3, false);
    Fill(5);
    // Frame 2 is blue and covers x 10 to 29, so x = 30 is the first column outside it.
    side.DrawFrame(&target, 10, 10, 2);
    EXPECT_EQ(At(15, 15), 3);
    EXPECT_EQ(At(10 + 20, 15), 5);
}

// Checks the masked strip with two 6 x 6 frames. Frame 1 is green with a black corner, so one draw
// shows both a painted and a transparent pixel.
TEST_F(Pictures, SpriteFramesKeepTheBackgroundUnderBlack)
{
    CSpriteStrip sprites(nullptr, File("s.bmp", Strip(2, 6, 6, false, Plus1)).c_str(), &palette, 2);
    EXPECT_EQ(sprites.frameWidth, 6);
    EXPECT_EQ(sprites.halfWidth, 3);
    Fill(5);
    sprites.DrawFrame(&target, 20, 20, 1);
    EXPECT_EQ(At(20, 20), 5); // black: transparent
    EXPECT_EQ(At(22, 22), 2);
    Fill(5);
    // Frame 2 is one past the last, so the grey stays.
    sprites.DrawFrame(&target, 20, 20, 2);
    EXPECT_EQ(At(22, 22), 5);
}

TEST_F(Pictures, ButtonRectangleExcludesItsRightAndBottomEdges)
{
    // The frames are red, green and blue, so the colour left on the target tells which frame was
    // drawn last.
    std::string file = File("b.bmp", Strip(3, 30, 10, false, Plus1));
    CPictureButton button(nullptr, &palette, 10, 20, file.c_str());
    EXPECT_EQ(button.rect, CRect(10, 20, 40, 30));
    CPictureButton::SetSoundOption(true);
    // Reads the log before the clicks so that the count below covers just these five.
    win::detail::ReadAutomationLog(true);
    // In order: on the right edge, the last pixel inside, on the bottom edge, the first pixel
    // inside, and an inside point with the button disabled.
    const struct {
        int x, y, enabled, result;
    } clicks[] = {{40, 25, 1, 0}, {39, 29, 1, 1}, {20, 30, 1, 0}, {10, 20, 1, 1}, {20, 25, 0, 0}};
    for (auto c : clicks) {
        button.enabled = c.enabled;
        // Wipes the green left by an earlier click, which would otherwise hide a missing draw or
        // fake one.
        Fill(5);
        EXPECT_EQ(button.Click(c.x, c.y, &target), c.result) << c.x << "," << c.y;
        // After a click the frame at rest (frame 1, green) stands there.
        EXPECT_EQ(At(15, 25), c.result ? 2 : 5);
    }
    int sounds = 0;
    for (const auto& e : win::detail::ReadAutomationLog(true))
        sounds += e.kind == "sound" && e.text.find("button3a.wav") != std::string::npos;
    // Only the two accepted clicks play the sound; the misses and the disabled button stay silent.
    EXPECT_EQ(sounds, 2);
    CPictureButton::SetSoundOption(false);
    // The last row of the table left the button disabled. With the option off the click must still
    // succeed, just without a sound.
    button.enabled = 1;
    EXPECT_EQ(button.Click(15, 25, &target), 1);
    for (const auto& e : win::detail::ReadAutomationLog(true))
        EXPECT_EQ(e.text.find("button3a.wav"), std::string::npos);
}

// A surface made from a size and a colour, with no file. Drawn at (2, 2), its 8 x 6 pixels end at
// (9, 7), and (10, 8) lies outside.
TEST_F(Pictures, EmptySurfaceOfOneColour)
{
    CDibBitmap empty(&target, &palette, 8, 6, kRef[3]);
    EXPECT_EQ(empty.width, 8);
    EXPECT_FALSE(empty.ownsPalette);
    Fill(4);
    empty.Draw(&target, 2, 2);
    EXPECT_EQ(At(2, 2), 3);
    EXPECT_EQ(At(9, 7), 3);
    EXPECT_EQ(At(10, 8), 4);
}

} // namespace
