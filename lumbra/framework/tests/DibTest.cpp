/*
 * Builds 8-bit bitmaps, loads them from generated file bytes, blits, fills and remaps them, then
 * looks up hit maps parsed from the same kind of bytes. A BmpSpec describes a picture and MakeBmp
 * turns it into a file image, which a test may cut or patch before parsing. Failing calls return 0
 * or nullptr, and several leave a text in DibLastError, which is read right after the failure it
 * belongs to. The blit tests share a source with a different value in each pixel and a destination
 * of one colour, so a pixel's value tells where it came from.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "lumbra/framework/Dib.h"
#include "lumbra/framework/HitMap.h"
#include "lumbra/framework/Palette.h"
#include "lumbra/framework/tests/PictureFixture.h"
#include "platform/gdi/gdi.h"

namespace {

using namespace lumbra;
using fw_test::BmpSpec;
using fw_test::MakeBmp;

TEST(Dib, CreateGivesAGreyRampAndAddressesRowsFromTheTop)
{
    Dib d;
    ASSERT_EQ(d.Create(5, 3), 1);
    EXPECT_EQ(d.Width(), 5);
    EXPECT_EQ(d.Height(), 3);
    // Rows are padded to a multiple of four bytes: 5 pixels take 8, and three rows make 24.
    EXPECT_EQ(d.Stride(), 8u);
    EXPECT_EQ(d.Bits().size(), 24u);
    EXPECT_EQ(d.Color(77).rgbRed, 77);
    EXPECT_EQ(d.Color(77).rgbBlue, 77);
    // (0, 0) is the first byte of the last row in memory.
    EXPECT_EQ(d.PixelAddress(0, 0), d.Bits().data() + 2 * 8);
    // The bottom row comes first in memory, so (4, 2) is simply byte 4.
    EXPECT_EQ(d.PixelAddress(4, 2), d.Bits().data() + 4);
    // Column 5 is one past the last; out-of-range points give nullptr, which callers must check
    // before writing.
    EXPECT_EQ(d.PixelAddress(5, 0), nullptr);
    EXPECT_STREQ(DibLastError(), "X/Y point out of range");
    EXPECT_EQ(d.PixelAddress(0, -1), nullptr);
    EXPECT_EQ(d.Create(0, 3), 0);
    EXPECT_STREQ(DibLastError(), "Out of memory for DIB bits");
}

TEST(Dib, LoadReadsHeaderTableAndRows)
{
    fw_test::TempDir dir;
    BmpSpec s;
    s.width = 5;
    s.height = 2;
    const std::string path = dir.Write("pic.bmp", MakeBmp(s));
    Dib d;
    ASSERT_EQ(d.Load(path.c_str()), 1) << DibLastError();
    EXPECT_EQ(d.Width(), 5);
    EXPECT_EQ(*d.PixelAddress(3, 1), 13);
    EXPECT_EQ(d.Color(9).rgbRed, 9);
    // Green is 255 minus the index, the reverse of red, so a loader that mixes up the channels
    // fails here.
    EXPECT_EQ(d.Color(9).rgbGreen, 246);
    // Loading opens the clip rectangle to the whole picture, so drawing into a loaded bitmap needs
    // no SetClipRect first.
    EXPECT_EQ(d.Clip().right, 5);
    EXPECT_EQ(d.Clip().bottom, 2);
}

TEST(Dib, ColoursUsedSizesTheTableAndThePalette)
{
    BmpSpec s;
    s.colorsUsed = 100;
    s.tableEntries = 100;
    Dib d;
    ASSERT_EQ(d.LoadFromBytes(MakeBmp(s)), 1) << DibLastError();
    EXPECT_EQ(d.Color(99).rgbRed, 99);
    // Entries past the 100 stored ones read as black, not as leftovers of the grey ramp.
    EXPECT_EQ(d.Color(100).rgbRed, 0);
    EXPECT_EQ(d.Color(100).rgbGreen, 0);
    Palette p;
    ASSERT_EQ(p.CreateFromDib(d), 1);
    win::PALETTEENTRY e[256]{};
    // 256 entries are asked for but 100 come back, so the palette takes its size from the colours
    // used.
    EXPECT_EQ(win::GetPaletteEntries(p.Handle(), 0, 256, e), 100u);
    EXPECT_EQ(e[42].peRed, 42);
    EXPECT_EQ(e[42].peGreen, 213);
}

TEST(Dib, MalformedFilesAreRefusedAndTheOldBitmapStays)
{
    // A case spoils the file in one of two places: `change` edits the spec before the bytes are
    // made, `damage` edits the finished bytes. An empty function tests false and is skipped.
    struct Case {
        const char* what;
        std::function<void(BmpSpec&)> change;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* error;
    };
    // The error text shows which stage refused the file: headers first, then the colour table,
    // then the rows. Patched offsets are those of the BMP format: byte 10 holds the offset of the
    // bits and byte 22 the height.
    const Case cases[] = {
        {"too short for the headers", {}, [](auto& b) { b.resize(40); }, "Failed to read file header"},
        {"not BM", {}, [](auto& b) { b[0] = 'X'; }, "Not a (windows) bitmap file"},
        {"core header", [](BmpSpec& s) { s.infoSize = 12; }, {}, "Not a (windows) bitmap file"},
        {"more colours than 256", [](BmpSpec& s) { s.colorsUsed = 300; }, {}, "Not a (windows) bitmap file"},
        {"more colours than 4 bits index",
         [](BmpSpec& s) {
             // Four bits index 16 colours, so 17 is the smallest count that must be refused.
             s.bitCount = 4;
             s.colorsUsed = 17;
         },
         {},
         "Not a (windows) bitmap file"},
        {"zero width", [](BmpSpec& s) { s.width = 0; }, {}, "Not a (windows) bitmap file"},
        {"negative height", [](BmpSpec& s) { s.height = -3; }, {}, "Not a (windows) bitmap file"},
        {"odd bit count", [](BmpSpec& s) { s.bitCount = 7; }, {}, "Not a (windows) bitmap file"},
        {"table cut short",
         [](BmpSpec& s) {
             // Ten entries and twelve row bytes fewer make the file end before the table the
             // loader expects.
             s.tableEntries = 10;
             s.extraRowBytes = -12;
         },
         {},
         "Failed to read color table"},
        {"rows cut short", [](BmpSpec& s) { s.extraRowBytes = -1; }, {}, "Failed to read bits"},
        {"bits offset past the end",
         {},
         [](auto& b) { fw_test::Put32(b, 10, 0x7fffffff); },
         "Failed to read bits"},
        // The file's size field is not what decides how many rows there are.
        {"huge height", [](BmpSpec& s) { s.extraRowBytes = 0; },
         [](auto& b) { fw_test::Put32(b, 22, 1u << 30); }, "Failed to read bits"},
    };
    for (const Case& c : cases) {
        BmpSpec s;
        if (c.change)
            c.change(s);
        auto bytes = MakeBmp(s);
        if (c.damage)
            c.damage(bytes);
        Dib d;
        // The target already holds a picture with a marked pixel, so a loader that changes its
        // members before the file has proved good is caught.
        ASSERT_EQ(d.Create(2, 2), 1);
        *d.PixelAddress(1, 1) = 99;
        EXPECT_EQ(d.LoadFromBytes(bytes), 0) << c.what;
        EXPECT_STREQ(DibLastError(), c.error) << c.what;
        // This must stop the test on failure: with another size, PixelAddress(1, 1) could be
        // nullptr and the next line would dereference it.
        ASSERT_EQ(d.Width(), 2) << c.what;
        EXPECT_EQ(*d.PixelAddress(1, 1), 99) << c.what;
    }
    Dib d;
    EXPECT_EQ(d.Load("/nonexistent/pic.bmp"), 0);
    EXPECT_STREQ(DibLastError(), "Unable to open file");
}

TEST(Dib, ANonEightBitBitmapLoadsButHasNoPixelAddresses)
{
    BmpSpec s;
    s.bitCount = 24;
    // A 24-bit file carries its colours in the pixels, so it is written without a table and must
    // still load.
    s.tableEntries = 0;
    Dib d;
    ASSERT_EQ(d.LoadFromBytes(MakeBmp(s)), 1) << DibLastError();
    EXPECT_EQ(d.PixelAddress(0, 0), nullptr);
    EXPECT_STREQ(DibLastError(), "Not a 256 colors dib!");
    Dib dest;
    dest.Create(4, 4);
    // Blitting needs the 8-bit addresses too, so it reports 0 although the destination is a valid
    // one.
    EXPECT_EQ(d.Blit(&dest, 0, 0, 0, 0, 2, 2, kOpaque), 0);
}

// Source pixels run from 1 at (0, 0) to 64 at (7, 7), and the destination is filled with 200.
// Copied and untouched pixels therefore can't be confused, and 0 and 255 stay free for the key
// colour test.
class BlitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        src.Create(8, 8);
        dest.Create(10, 10);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                *src.PixelAddress(x, y) = static_cast<uint8_t>(1 + x + 8 * y);
        dest.Fill(0, 0, 10, 10, 200);
    }
    // Dereferences without a check, so x and y must lie within the 10 x 10 destination.
    int At(int x, int y) { return *dest.PixelAddress(x, y); }
    Dib src, dest;
};

TEST_F(BlitTest, ClippedEdgesMoveTheSourceOrigin)
{
    dest.SetClipRect(2, 3, 10, 10);
    // Destination (0, 0) 4x4 loses two columns and three rows: the visible part starts at
    // source (2, 3).
    EXPECT_EQ(src.Blit(&dest, 0, 0, 0, 0, 4, 4, kOpaque), 1);
    // Source (2, 3) holds 1 + 2 + 24 = 27.
    EXPECT_EQ(At(2, 3), 1 + 2 + 8 * 3);
    EXPECT_EQ(At(3, 3), 1 + 3 + 8 * 3);
    EXPECT_EQ(At(1, 3), 200);
    EXPECT_EQ(At(2, 2), 200);
    // Of four rows, three are clipped, so the blit ends after row 3 and row 4 keeps its 200.
    EXPECT_EQ(At(2, 4), 200);
    // Four columns from -5 end at -2, so nothing is visible and the result is 0.
    EXPECT_EQ(src.Blit(&dest, -5, 0, 0, 0, 4, 4, kOpaque), 0);
    EXPECT_EQ(src.Blit(nullptr, 0, 0, 0, 0, 4, 4, kOpaque), 0);
    EXPECT_EQ(src.Blit(&dest, 0, 0, 0, 0, 0, 4, kOpaque), 0);
}

TEST_F(BlitTest, ASourceReachingOutsideItsBitmapCopiesOnlyWhatIsThere)
{
    // Columns 6 and 7 exist, 8 to 10 do not; rows -2 and -1 do not either. Source row 0 therefore
    // lands on destination row 2, and skipped parts leave gaps instead of shifting the picture.
    EXPECT_EQ(src.Blit(&dest, 0, 0, 6, -2, 5, 5, kOpaque), 1);
    EXPECT_EQ(At(0, 2), 1 + 6);
    EXPECT_EQ(At(1, 2), 1 + 7);
    EXPECT_EQ(At(2, 2), 200);
    EXPECT_EQ(At(0, 1), 200);
    // Column 8 is the first one outside the source, so there is nothing to copy.
    EXPECT_EQ(src.Blit(&dest, 0, 0, 8, 0, 2, 2, kOpaque), 0);
}

TEST_F(BlitTest, KeyedBlitsLeaveTheKeyColourOut)
{
    *src.PixelAddress(1, 0) = 0;
    *src.PixelAddress(2, 0) = 255;
    // The flag marks the low byte as a key, which lets 0 be a key colour like the others.
    EXPECT_EQ(src.Blit(&dest, 0, 0, 0, 0, 3, 1, 0 | kKeyFlag), 1);
    EXPECT_EQ(At(0, 0), 1);
    EXPECT_EQ(At(1, 0), 200) << "key 0 leaves the destination as it was";
    EXPECT_EQ(At(2, 0), 255);
    // The same three source pixels, 1, 0 and 255, now go to row 1, where 0 is copied and 255 left
    // out. As a byte, -1 would also be 255, hence the flag.
    EXPECT_EQ(src.Blit(&dest, 0, 1, 0, 0, 3, 1, 255 | kKeyFlag), 1);
    EXPECT_EQ(At(1, 1), 0);
    EXPECT_EQ(At(2, 1), 200) << "a key of 255 is not the opaque -1";
}

TEST_F(BlitTest, FillClipsToItsOwnClipRectangle)
{
    dest.SetClipRect(0, 0, 5, 5);
    // The colour is cut to its low byte, 0x34, and the 10 x 10 area to the part inside the clip
    // rectangle.
    EXPECT_EQ(dest.Fill(3, 3, 10, 10, 0x1234), 1);
    EXPECT_EQ(At(4, 4), 0x34);
    EXPECT_EQ(At(5, 5), 200);
    EXPECT_EQ(dest.Fill(6, 6, 2, 2, 1), 0);
}

TEST(Dib, MapToPaletteRemapsPixelsAndTable)
{
    Dib d;
    d.Create(2, 1);
    // A palette whose entries run backwards: index i holds the grey 255 - i.
    std::vector<uint8_t> block(4 + 4 * 256, 0);
    block[1] = 3;
    block[3] = 1;
    // Red, green and blue of entry i start at byte 4 + 4 * i; the fourth byte stays 0.
    for (int i = 0; i < 256; ++i)
        block[4 + 4 * i] = block[5 + 4 * i] = block[6 + 4 * i] = static_cast<uint8_t>(255 - i);
    Palette p;
    Dib grey;
    grey.Create(1, 1);
    // The one-pixel bitmap serves to get a palette with 256 entries, which the next call
    // overwrites.
    ASSERT_EQ(p.CreateFromDib(grey), 1);
    win::SetPaletteEntries(p.Handle(), 0, 256, reinterpret_cast<const win::PALETTEENTRY*>(block.data() + 4));
    *d.PixelAddress(0, 0) = 10;
    *d.PixelAddress(1, 0) = 200;
    // Pixels keep their look and change their index: grey 10 stands at 245 in the reversed
    // palette, grey 200 at 55. The bitmap's table is replaced as well, so Color(245) is grey 10.
    ASSERT_EQ(d.MapToPalette(p), 1);
    EXPECT_EQ(*d.PixelAddress(0, 0), 245);
    EXPECT_EQ(*d.PixelAddress(1, 0), 55);
    EXPECT_EQ(d.Color(245).rgbRed, 10);
    EXPECT_EQ(d.ColorsUsed(), 256u);
    // The sheet's own palette maps every entry to itself: nothing changes.
    Palette own;
    ASSERT_EQ(own.CreateFromDib(d), 1);
    // A copy is needed because MapToPalette rewrites the pixels in place.
    const std::vector<uint8_t> before(d.Bits().begin(), d.Bits().end());
    ASSERT_EQ(d.MapToPalette(own), 1);
    EXPECT_EQ(std::vector<uint8_t>(d.Bits().begin(), d.Bits().end()), before);
}

TEST(Palette, RealizeOnATrueColourDisplayDoesNothing)
{
    Dib d;
    d.Create(1, 1);
    Palette p;
    ASSERT_EQ(p.CreateFromDib(d), 1);
    win::HDC screen = win::CreateCompatibleDC(nullptr);
    EXPECT_EQ(p.Realize(screen), 0);
    win::DeleteDC(screen);
    Palette none;
    // A bitmap that was never created has no colours to build a palette from.
    EXPECT_EQ(none.CreateFromDib(Dib{}), 0);
}

// Hit maps.

std::vector<uint8_t> HitMapFile(int w, int h)
{
    BmpSpec s;
    s.width = w;
    s.height = h;
    // Column 0 is 9 in each row; elsewhere the value spells row and column in hex, so (4, 3) is
    // 0x34.
    s.pixel = [](int x, int y) { return static_cast<uint8_t>(x == 0 ? 9 : y * 16 + x); };
    return MakeBmp(s);
}

TEST(HitMap, LookupHalvesTowardZero)
{
    auto map = ParseHitMap(HitMapFile(5, 4));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->width, 5);
    EXPECT_EQ(map->height, 4);
    struct Case {
        int x, y, want;
    };
    // Screen points are halved before the lookup: (3, 5) reads map pixel (1, 2), which is 33. In a
    // 5 x 4 map, x 10 and y 8 halve to the first column and row outside, giving -1, and so does
    // -2, which halves to -1.
    const Case cases[] = {
        {0, 0, 9},   {1, 1, 9},   {-1, 0, 9}, // -1 / 2 is 0: still the first column
        {-2, 0, -1}, {0, -2, -1}, {2, 0, 1},  {9, 7, 3 * 16 + 4}, {10, 0, -1}, {0, 8, -1}, {3, 5, 2 * 16 + 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitMapLookup(map.get(), c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(HitMapLookup(nullptr, 0, 0), -1);
    // Freeing also clears the caller's pointer, so it can't be used again by mistake.
    FreeHitMap(map);
    EXPECT_FALSE(map);
}

TEST(HitMap, OnlyAnEightBitMapWithAllItsRowsLoads)
{
    fw_test::TempDir dir;
    EXPECT_TRUE(LoadHitMap(dir.Write("BtnData.bmp", HitMapFile(6, 3)).c_str()));
    EXPECT_FALSE(LoadHitMap(dir.Path("missing.bmp").c_str()));
    auto shortRows = HitMapFile(6, 3);
    // One missing byte leaves the last row incomplete, and the whole map is refused.
    shortRows.pop_back();
    EXPECT_FALSE(ParseHitMap(shortRows));
    BmpSpec four;
    four.bitCount = 4;
    four.tableEntries = 16;
    EXPECT_FALSE(ParseHitMap(MakeBmp(four)));
    auto pastEnd = HitMapFile(6, 3);
    fw_test::Put32(pastEnd, 10, static_cast<uint32_t>(pastEnd.size() + 1));
    EXPECT_FALSE(ParseHitMap(pastEnd));
    // The rows are read at the bits offset, not behind a table the bit count implies.
    BmpSpec small;
    small.tableEntries = 2;
    small.width = 2;
    small.height = 2;
    auto map = ParseHitMap(MakeBmp(small));
    ASSERT_TRUE(map);
    // Point (2, 2) halves to (1, 1). Reading past 256 assumed table entries would miss the rows,
    // as two are stored.
    EXPECT_EQ(HitMapLookup(map.get(), 2, 2), 11);
}

} // namespace
