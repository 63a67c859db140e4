/*
 * Tries the palette, sheet, hit map, font and card code on small cases made by hand, whose right
 * answers can be worked out on paper. A broken rule is reported as an AssetError, and ErrorOf
 * turns it into text, so the tests can check that the message names the elements at fault. The
 * tests share no state, and each builds its own palette, sheet or pictures.
 */
#include <array>
#include <span>

#include "assets/BitmapFont.h"
#include "assets/Cards.h"
#include "assets/Error.h"
#include "assets/HitMap.h"
#include "assets/Palette.h"
#include "assets/Sheet.h"
#include "assets/tests/TestTools.h"

namespace assets {
namespace {

std::string ErrorOf(const std::function<void()>& f)
{
    // Catches AssetError alone; an exception of another type escapes and fails the test.
    try {
        f();
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}

TEST(Palette, KeyColoursStayUniqueAndFixedEntriesComeFirst)
{
    Image pic(16, 16);
    // Red alone tells the pixels apart. With the five fixed entries below, the picture asks for
    // more than 256 colours, so Build() has to reduce them.
    for (int i = 0; i < 256; ++i)
        pic.argb[i] = Argb({static_cast<uint8_t>(i), static_cast<uint8_t>(i * 5), 255});
    pic.argb[3] = Argb({255, 0, 255}); // the key colour inside the picture itself
    PaletteBuilder b("prog");
    EXPECT_EQ(b.Key("sprite key", {255, 0, 255}), 0);
    EXPECT_EQ(b.Named("black", {0, 0, 0}), 1);
    // Entries are handed out in the order of the calls, and Ramp() returns the first of its three:
    // 2, 3 and 4. Entry 3 is the middle step, halfway from green 50 to 150.
    EXPECT_EQ(b.Ramp("felt", {0, 50, 0}, {0, 150, 0}, 3), 2);
    b.AddPicture(pic);
    const Palette p = b.Build();
    EXPECT_EQ(p.used, 256);
    EXPECT_EQ(p.colours[3], (Rgb{0, 100, 0}));
    // The picture contains the key colour itself. If that came back as a second entry, drawn
    // pixels could not be told from see-through ones by colour.
    for (int i = 1; i < 256; ++i)
        EXPECT_NE(p.colours[i], p.colours[0]) << "entry " << i << " repeats the key";

    // Two fixed entries of one colour are an error, unlike a picture's colour, which may be
    // shifted: callers rely on the exact values they asked for.
    PaletteBuilder dup("prog");
    dup.Key("sprite key", {255, 0, 255});
    dup.Named("magenta", {255, 0, 255});
    const std::string e = ErrorOf([&] { dup.Build(); });
    EXPECT_NE(e.find("\"sprite key\" is duplicated by \"magenta\""), std::string::npos) << e;

    PaletteBuilder big("prog");
    // One step too many. The limit is enforced by Build(), so this call, outside ErrorOf, has to
    // go through.
    big.Ramp("too many", {0, 0, 0}, {255, 255, 255}, 257);
    EXPECT_NE(ErrorOf([&] { big.Build(); }).find("more than 256"), std::string::npos);
}

TEST(Quantise, NearestColourReservedIndicesAndTransparency)
{
    Palette p;
    p.used = 4;
    p.colours[0] = {255, 0, 255}; // key
    p.colours[1] = {0, 0, 0};
    p.colours[2] = {250, 10, 250}; // near the key
    p.colours[3] = {255, 255, 255};
    Image img(4, 1);
    img.argb = {Argb({255, 0, 255}), Argb({10, 10, 10}), Argb({240, 240, 240}), 0};
    // Without options the last pixel's zero alpha is ignored and its black RGB finds entry 1,
    // while the magenta pixel takes the key.
    EXPECT_EQ(Quantise(img, p).pixels, (std::vector<uint8_t>{0, 1, 3, 1}));
    const IndexedImage q = Quantise(img, p, {.dither = false, .transparentIndex = 0, .reserved = {0}});
    // With 0 reserved, the magenta pixel moves to its neighbour, entry 2, and index 0 is left to
    // the pixel with zero alpha.
    EXPECT_EQ(q.pixels, (std::vector<uint8_t>{2, 1, 3, 0}));
    const std::string e = ErrorOf([&] { CheckIndexUse("pic.bmp", q, 0, {}); });
    EXPECT_NE(e.find("pic.bmp: uses the reserved colour 0 at (3, 0)"), std::string::npos) << e;
    // The rectangle covers pixel (3, 0), the one place where the reserved index is used, and so
    // permits it.
    EXPECT_EQ(ErrorOf([&] { CheckIndexUse("pic.bmp", q, 0, {{3, 0, 1, 1}}); }), "");

    // Masked pictures: one pure black entry only.
    Palette twoBlacks = p;
    twoBlacks.colours[3] = {0, 0, 0};
    int black = -1;
    const Palette m = WithMaskBlack(twoBlacks, black);
    // Entries 1 and 3 are both black. The first keeps the colour and is reported as the mask
    // entry; the later one is changed.
    EXPECT_EQ(black, 1);
    EXPECT_NE(m.colours[3], (Rgb{0, 0, 0}));
}

TEST(Sheet, ChecksNameOverlapsAndElementsOutside)
{
    SpriteSheet s("res/Data.bmp", 100, 50, {0, 0, 0});
    Image block(20, 20, 0xffffffffu);
    s.Place("deal button", {0, 0, 20, 20}, block);
    s.Place("hit button", {20, 0, 20, 20}, block); // touching is fine
    s.PlaceLoose("shadow", {10, 10, 20, 20}, block);
    EXPECT_EQ(ErrorOf([&] { s.Check(); }), "");
    // Covers x 30 to 49 and y 10 to 29, so it shares a 10 by 10 corner with the hit button.
    s.Place("stand button", {30, 10, 20, 20}, block);
    s.Place("chip", {90, 40, 20, 20}, block);
    // The overlap and the chip, which would reach x 110 and y 60, are reported together in one
    // message.
    const std::string e = ErrorOf([&] { s.Check(); });
    EXPECT_NE(e.find("hit button (20, 0, 20x20) overlaps stand button"), std::string::npos) << e;
    EXPECT_NE(e.find("chip (90, 40, 20x20) lies outside the sheet 100x50"), std::string::npos) << e;
    EXPECT_EQ(e.find("shadow"), std::string::npos) << e;
}

TEST(HitMap, RowNumberInsideEachButtonAndZeroOutside)
{
    using Row = std::array<int32_t, 14>;
    // Columns 1 and 2 give a button's left and top, 9 and 10 its width and height. Row 0 stays
    // blank because 0 in the map means no button.
    const std::array<Row, 4> table = {{
        {},
        {1, 10, 20, -1, -1, -1, -1, -1, -1, 30, 10, 1, 0, 0},
        {0, 600, 440, 0, 0, 0, 0, 0, 0, 40, 40, 1, 0, 0},
        {0, 11, 21, 0, 0, 0, 0, 0, 0, 4, 4, 1, 0, 0}, // over row 1: the later row wins
    }};
    const auto buttons = ButtonsFromTable(std::span<const Row>(table));
    const IndexedImage map = RenderHitMap(buttons);
    ASSERT_EQ(map.width, 320);
    ASSERT_EQ(map.height, 240);
    // Looked up as the framework does: (x / 2, y / 2).
    struct Case {
        int x, y, row;
    };
    // Row 1 spans x 10 to 39 and y 20 to 29, so (38, 28), map cell (19, 14), is its last cell, and
    // 40 across or 30 down is outside.
    const Case cases[] = {{10, 20, 1}, {38, 28, 1},   {40, 20, 0},   {8, 20, 0}, {10, 30, 0},
                          {12, 22, 3}, {600, 440, 2}, {638, 478, 2}, {0, 0, 0},  {598, 440, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(map.At(c.x / 2, c.y / 2), c.row) << c.x << "," << c.y;
}

TEST(BitmapFont, BlankIsAllKeyAndGlyphsStayInTheirCells)
{
    const Rgb key{0, 0, 64};
    // The sheet's fill differs from the key and from white, so drawing outside the cells can be
    // noticed.
    SpriteSheet sheet("font", 400, 40, {1, 2, 3});
    std::array<int, kGlyphCount> widths{};
    widths.fill(5); // narrower than "W" or "M": those are squeezed
    const auto cells = PackGlyphs(widths, 0, 0, 400, 13);
    RenderBitmapFont(sheet, cells, 13, key, {});
    const Image& pic = sheet.Picture();
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(RgbOf(pic.At(cells[0].x + x, cells[0].y + y)), key) << "blank glyph";
    for (int i = 1; i < kGlyphCount; ++i) {
        int ink = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < cells[i].width; ++x) {
                const Rgb c = RgbOf(pic.At(cells[i].x + x, cells[i].y + y));
                // Only key and white may occur: a blended edge pixel would not match the key and
                // would stay visible as a fringe.
                EXPECT_TRUE(c == key || c == (Rgb{255, 255, 255})) << "glyph " << i << ": antialiased pixel";
                ink += c != key;
            }
        EXPECT_GT(ink, 0) << "glyph " << static_cast<char>(kFirstGlyph + i) << " is empty";
    }
    // Nothing drawn outside the cells.
    const int lastRow = cells[kGlyphCount - 1].y + 13;
    for (int y = lastRow; y < 40; ++y)
        EXPECT_EQ(RgbOf(pic.At(0, y)), (Rgb{1, 2, 3}));
    EXPECT_NO_THROW(sheet.Check());
}

TEST(Cards, OrdersAreInverseAndFacesDiffer)
{
    for (CardOrder order : {CardOrder::AceToKingPerRow, CardOrder::TwoToAceBySuit})
        for (int i = 0; i < 52; ++i)
            EXPECT_EQ(IndexOf(order, CardAt(order, i)), i);
    // The ace has rank 1 in both orders, yet here it closes its suit, so index 12 is an ace.
    EXPECT_EQ(CardAt(CardOrder::TwoToAceBySuit, 12).rank, 1);
    EXPECT_EQ(CardAt(CardOrder::AceToKingPerRow, 13).suit, Suit::Diamonds);
    // Tried at three sizes, since the faces are rendered for the size asked and not scaled from
    // one picture's dimensions.
    for (auto [w, h] : {std::pair{53, 73}, std::pair{73, 98}, std::pair{71, 96}}) {
        const Image a = RenderCardFace(w, h, 1, Suit::Spades);
        const Image k = RenderCardFace(w, h, 13, Suit::Hearts);
        const Image back = RenderCardBack(w, h);
        EXPECT_EQ(a.width, w);
        EXPECT_EQ(a.height, h);
        EXPECT_NE(a.argb, k.argb);
        EXPECT_NE(a.argb, back.argb);
        // Rounded corners show the outside colour; the middle of the edge is card.
        EXPECT_EQ(RgbOf(a.At(0, 0)), CardStyle{}.outside);
    }
}

} // namespace
} // namespace assets
