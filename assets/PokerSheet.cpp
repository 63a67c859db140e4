/*
 * Draws the artwork that card-table programs share, either into a SpriteSheet at points taken from
 * a layout or straight onto a table picture. Small renderers return one image each, and the Place
 * functions register such images on the sheet under readable names that turn up in layout errors.
 * PaintConsole lays the bottom strip on a canvas, while PasteConsoleLooks adds chips and icons to
 * an image. PokerPalette takes colours from a sheet, so that sheet has to be drawn first.
 */
#include "assets/PokerSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/Elements.h"
#include "assets/TableChip.h"

namespace assets {

namespace {

namespace P = lumbra::poker;

const Rgb kGold{236, 204, 96}, kCream{244, 234, 204};

} // namespace

// Works backwards: for every output pixel it finds the card pixel that lands there, so turning
// leaves no holes. The squeeze acts along the card's own height before the turn; with squash 0.8,
// a point 40 pixels below the centre at angle 0 reads 50 pixels below the card's centre. squash is
// a divisor and must not be zero.
Image TurnedCard(const Image& card, int w, int h, double angle, double squash, Rgb key)
{
    Image out(w, h, Argb(key));
    const double c = std::cos(angle), s = std::sin(angle);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x + 0.5 - w / 2.0, dy = y + 0.5 - h / 2.0;
            const double u = c * dx + s * dy, v = (-s * dx + c * dy) / squash;
            // floor, not a bare cast: a cast rounds -0.5 up to 0, which would repeat the card's
            // first column just outside its edge.
            const int sx = static_cast<int>(std::floor(u + card.width / 2.0));
            const int sy = static_cast<int>(std::floor(v + card.height / 2.0));
            // Pixels that fall off the card keep the key colour laid down at the start. Those that
            // hit it are forced opaque, so see-through parts of a card must be keyed before the
            // call.
            if (sx >= 0 && sy >= 0 && sx < card.width && sy < card.height)
                out.At(x, y) = card.At(sx, sy) | 0xff000000u;
        }
    return out;
}

Image RenderConsoleIcon(const char* word, const char* glyph, bool pressed, int w, int h)
{
    Canvas c(w, h);
    // Pressing lowers the disc and its glyph by one pixel and swaps the colours; the word below
    // stays put. The discs go from back to front: a shadow, a rim of radius 14, then a face of
    // radius 11, leaving a 3-pixel rim.
    const double cx = w / 2.0, cy = 15 + (pressed ? 1 : 0);
    c.FillCircle(cx, cy + 1.5, 14, {10, 10, 16});
    c.FillCircle(cx, cy, 14, pressed ? Rgb{150, 120, 40} : kGold);
    c.FillCircle(cx, cy, 11, pressed ? Rgb{70, 24, 20} : Rgb{120, 30, 26});
    c.TextCentred(glyph, cx, cy + 1, Face::SansBold, 14, kCream);
    c.TextCentred(word, cx, 38, Face::SansBold, 8, pressed ? kGold : kCream);
    return c.ToImage();
}

void PlacePokerCards(SpriteSheet& sheet, const CardStyle& style, const std::array<Rgb, 2>& backs, Rgb key)
{
    static constexpr Suit kSuitRows[4] = {Suit::Diamonds, Suit::Hearts, Suit::Clubs, Suit::Spades};
    for (int card = 0; card < 52; ++card) {
        // Only the rank is taken from id; the suit comes from the row. Card 27, for example, gives
        // 27 / 13 = 2, which is Clubs.
        const CardId id = CardAt(CardOrder::TwoToAceBySuit, card);
        const P::SheetPoint at = P::FaceSource(card);
        sheet.Place("card " + std::to_string(card), {at.x, at.y, P::kCardW, P::kCardH},
                    RenderCardFace(P::kCardW, P::kCardH, id.rank, kSuitRows[card / 13], style));
    }
    // backs holds two colours, so kBackVariants must not exceed 2. Each variant copies the style
    // and changes just its back colour.
    for (int v = 0; v < P::kBackVariants; ++v) {
        CardStyle back = style;
        back.back = backs[static_cast<std::size_t>(v)];
        const Image card = RenderCardBack(P::kCardW, P::kCardH, back);
        sheet.Place("back " + std::to_string(v), {P::kBack[v].x, P::kBack[v].y, P::kCardW, P::kCardH}, card);
        const double angles[3] = {1.25, 0.8, 0.35};
        const double squash[3] = {0.8, 0.9, 1.0};
        // f takes the values 0, 2 and 4, so f / 2 picks entries 0, 1 and 2. The turn shrinks from
        // 1.25 to 0.35 radians while the card grows to its full height. KeyOut runs first because
        // TurnedCard makes whatever it copies opaque.
        for (int f = 0; f < 6; f += 2) {
            const P::SheetRect r = P::DealFrame(f, v);
            sheet.Place("deal frame " + std::to_string(f) + " back " + std::to_string(v),
                        {r.x, r.y, r.w, r.h},
                        TurnedCard(KeyOut(card, key), r.w, r.h, angles[f / 2], squash[f / 2], key));
        }
    }
}

Rgb Scaled(Rgb c, double f)
{
    // The clamp comes before the cast, since converting an out-of-range double to uint8_t is
    // undefined. Fractions are cut off: 236 * 1.3 = 306.8 becomes 255, and 204 * 0.7 = 142.8
    // becomes 142.
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

// r is the horizontal radius: 300 with squash 0.5 gives an oval 600 wide and 300 high.
void PaintFeltOval(Canvas& c, double cx, double cy, double r, double squash, double lightY, Rgb felt,
                   Rgb feltDark)
{
    cairo_t* cr = c.Cr();
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, squash);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    // Cairo fixes path points as they are added, so the oval stays squashed after the restore
    // while the gradient is painted in unscaled coordinates.
    cairo_restore(cr);
    cairo_clip(cr);
    c.RadialGradient(cx, lightY, 420, Scaled(felt, 1.3), feltDark);
    // This drops every clip on the context, including one the caller may have set.
    cairo_reset_clip(cr);
}

void PaintConsole(Canvas& c, std::span<const lumbra::ButtonRow> buttons, std::span<const int> plates,
                  P::SheetRect moneyArea)
{
    c.FillRect(0, 398, 640, 66, {30, 16, 8});
    // The half pixel centres the one-pixel line on a pixel row; at 398 it would smear over two
    // rows.
    c.Line(0, 398.5, 640, 398.5, kGold, 1);
    for (int row : plates) {
        const lumbra::ButtonRow& r = buttons[static_cast<size_t>(row)];
        c.FillRoundRect(r[lumbra::kBtnX], r[lumbra::kBtnY], r[lumbra::kBtnWidth], r[lumbra::kBtnHeight], 5,
                        {64, 48, 30});
    }
    c.FillRect(moneyArea.x - 2, moneyArea.y - 1, moneyArea.w, moneyArea.h + 2, {8, 8, 12});
    c.FillRect(0, 464, 640, 16, {10, 10, 14});
    c.Line(0, 464.5, 640, 464.5, Scaled(kGold, 0.7), 1);
}

void PasteConsoleLooks(Image& table, std::span<const lumbra::ButtonRow> buttons, int optionsRow, int helpRow,
                       int exitRow, int chipStep, Rgb key)
{
    for (int i = 0; i < lumbra::kChipCount; ++i) {
        const lumbra::ButtonRow& r = buttons[static_cast<size_t>(lumbra::kFirstChipRow + i)];
        Image chip = RenderTableChip(lumbra::kTableChipValues[i], r[lumbra::kBtnWidth], r[lumbra::kBtnHeight],
                                     chipStep, key);
        // The key test uses the undimmed colour, because a scaled key would no longer match. Key
        // pixels become fully transparent; others drop to 45 percent, so 200 becomes 90.
        for (auto& px : chip.argb)
            px = RgbOf(px) == key ? 0u : (Argb(Scaled(RgbOf(px), 0.45)));
        table.Paste(chip, r[lumbra::kBtnX], r[lumbra::kBtnY]);
    }
    const std::array<std::pair<int, std::array<const char*, 2>>, 3> icons = {
        {{optionsRow, {"Options", "O"}}, {helpRow, {"Help", "?"}}, {exitRow, {"Exit", "X"}}}};
    for (const auto& [row, words] : icons) {
        const lumbra::ButtonRow& r = buttons[static_cast<size_t>(row)];
        table.Paste(RenderConsoleIcon(words[0], words[1], false, r[lumbra::kBtnWidth], r[lumbra::kBtnHeight]),
                    r[lumbra::kBtnX], r[lumbra::kBtnY]);
    }
}

void PlacePushLooks(SpriteSheet& sheet, std::span<const PushLook> looks, int h)
{
    ButtonStyle action;
    action.face = {210, 170, 64};
    action.text = {40, 20, 6};
    for (const PushLook& l : looks) {
        sheet.Place(std::string(l.label) + " enabled", {l.enabled.x, l.enabled.y, l.w, h},
                    RenderPushButton(l.label, l.w, h, ButtonLook::Normal, action));
        sheet.Place(std::string(l.label) + " pressed", {l.pressed.x, l.pressed.y, l.w, h},
                    RenderPushButton(l.label, l.w, h, ButtonLook::Pressed, action));
    }
}

void PlacePressedIcons(SpriteSheet& sheet, P::SheetPoint options, P::SheetPoint help, P::SheetPoint exit,
                       int w, int h, Rgb key)
{
    const std::array<std::pair<P::SheetPoint, std::array<const char*, 2>>, 3> icons = {
        {{options, {"Options", "O"}}, {help, {"Help", "?"}}, {exit, {"Exit", "X"}}}};
    // The sheet marks transparency by colour, so the icons go through KeyOut here, unlike the
    // normal ones pasted onto the table.
    for (const auto& [at, words] : icons)
        sheet.Place(std::string("icon pressed ") + words[0], {at.x, at.y, w, h},
                    KeyOut(RenderConsoleIcon(words[0], words[1], true, w, h), key));
}

void PlaceTableFont(SpriteSheet& sheet, std::span<const lumbra::GlyphCell> cells, int lineHeight, Rgb fontKey,
                    Rgb ink)
{
    RenderFittedFont(sheet, CellsOf(cells), lineHeight, fontKey, {.ink = ink, .edge = {150, 130, 96}});
}

Palette PokerPalette(const char* name, Rgb key, Rgb fontKey, Rgb ink, Rgb low, Rgb high, const Image& sheet)
{
    PaletteBuilder p = CardTablePalette(name, key, fontKey);
    p.Named("ink", ink);
    // The ramps fix 28 + 16 + 14 + 12 = 70 entries and the ink one more, on top of those from
    // CardTablePalette. Changing a step count shifts the later indices and the room left for the
    // sheet's colours.
    p.Ramp("felt", low, high, 28);
    p.Ramp("wood", {16, 6, 2}, {120, 70, 40}, 16);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 14);
    p.Ramp("grey", {30, 30, 34}, {220, 220, 224}, 12);
    p.AddPicture(sheet);
    return p.Build();
}

} // namespace assets
