// The demo table: a sprite sheet with a felt table, cards, chips, buttons and a bitmap
// font, its hit map, the stock sounds, a few voices, the tunes, a wheel animation and the
// text files, all under demo/ of the run-time tree.
#include <cmath>
#include <numbers>
#include <span>

#include "assets/BitmapFont.h"
#include "assets/Bmp.h"
#include "assets/Cards.h"
#include "assets/Elements.h"
#include "assets/Flc.h"
#include "assets/HitMap.h"
#include "assets/Midi.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Text.h"
#include "lumbra/framework/demo/layout.h"

namespace {

using namespace assets;
namespace L = demo::layout;

// Everything drawn here hangs on one sprite sheet: it is composed first, its colours then shape
// the palette, and that palette serves the sheet, the separate table picture and the wheel
// animation. Sprite and button positions come from the layout header, so the sheet and the hit map
// move together. The two key colours mark transparent pixels for sprites and for the font, and the
// recipe checks that the sprite key appears only in the regions meant to have it. Sounds, voices,
// tunes and texts do not depend on the drawing.
const Rgb kKey{255, 0, 255};
const Rgb kFontKey{0, 0, 64};

// The looks stand side by side from the given point in the order disabled, normal, pressed: with a
// start of 10 and a width of 60 they begin at 10, 70 and 130. The name is both the caption and
// part of the region's name.
void PlaceButton(SpriteSheet& sheet, const char* name, L::Point look)
{
    const ButtonLook looks[] = {ButtonLook::Disabled, ButtonLook::Normal, ButtonLook::Pressed};
    for (int i = 0; i < 3; ++i)
        sheet.Place(std::string(name) + " look " + std::to_string(i),
                    {look.x + i * L::kButtonW, look.y, L::kButtonW, L::kButtonH},
                    RenderPushButton(name, L::kButtonW, L::kButtonH, looks[i]));
}

// Region names matter beyond messages: the recipe picks the regions that may hold the sprite key
// by the prefixes "chip" and "arrow", so renaming one changes what is checked.
SpriteSheet DrawSheet()
{
    SpriteSheet sheet("demo/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{24, 24, 32});
    sheet.Place("table", ToRect(L::kTable),
                RenderFeltTable(L::kTable.w, L::kTable.h,
                                {"DEMO TABLE", "Blackjack pays 3 to 2", "Dealer stands on 17"}, 5));
    CardStyle cs;
    // The sheet's own ground colour, not the key: the cards are not among the regions allowed to
    // hold key pixels.
    cs.outside = Rgb{24, 24, 32};
    for (int i = 0; i < 52; ++i) {
        // Thirteen cards to a row, ace first: index 27 lands in column 1 of row 2, the two of the
        // third suit.
        const CardId id = CardAt(CardOrder::AceToKingPerRow, i);
        sheet.Place("card " + std::to_string(i),
                    {L::kCardsOrigin.x + (i % 13) * L::kCardW, L::kCardsOrigin.y + (i / 13) * L::kCardH,
                     L::kCardW, L::kCardH},
                    RenderCardFace(L::kCardW, L::kCardH, id.rank, id.suit, cs));
    }
    sheet.Place("card back", {L::kCardBack.x, L::kCardBack.y, L::kCardW, L::kCardH},
                RenderCardBack(L::kCardW, L::kCardH, cs));
    sheet.Place("joker", {L::kJoker.x, L::kJoker.y, L::kCardW, L::kCardH},
                RenderJoker(L::kCardW, L::kCardH, cs));
    for (int i = 0; i < 5; ++i)
        sheet.Place("chip $" + std::to_string(L::kChipValues[i]),
                    {L::kChipsOrigin.x + i * L::kChipSize, L::kChipsOrigin.y, L::kChipSize, L::kChipSize},
                    RenderChip(L::kChipValues[i], L::kChipSize, kKey));
    // The frames cover half a turn, as the absolute cosine repeats after that. With 8 frames,
    // frame 0 has full width, frame 2 about 0.71 of it, and frame 4 would have none. The floor of
    // 0.08 leaves a thin edge there and keeps cairo from getting a zero scale, which it treats as
    // an error.
    sheet.Place("chip spin",
                {L::kChipSpin.x, L::kChipSpin.y, L::kChipSize * L::kChipSpinFrames, L::kChipSize},
                RenderFrameStrip(L::kChipSize, L::kChipSize, L::kChipSpinFrames, false, [](Canvas& c, int f) {
                    // The strips left bare beside the narrowed chip must be key colour to be
                    // transparent.
                    c.Clear(kKey);
                    // A chip turning about its vertical axis: squeezed by the cosine.
                    const double squeeze =
                        std::max(0.08, std::abs(std::cos(f * std::numbers::pi / L::kChipSpinFrames)));
                    Image chip = RenderChip(25, L::kChipSize, kKey);
                    Canvas src(chip);
                    cairo_save(c.Cr());
                    // Half the lost width goes on each side to keep the chip centred: at size 40
                    // and squeeze 0.5 it moves 10 pixels and is 20 wide.
                    cairo_translate(c.Cr(), L::kChipSize / 2.0 * (1 - squeeze), 0);
                    cairo_scale(c.Cr(), squeeze, 1);
                    // Cairo fixes a source to the transformation in force when it is set, so this
                    // has to follow the translate and scale.
                    cairo_set_source_surface(c.Cr(), cairo_get_target(src.Cr()), 0, 0);
                    cairo_paint(c.Cr());
                    cairo_restore(c.Cr());
                }));
    PlaceButton(sheet, "Deal", L::kDealLook);
    PlaceButton(sheet, "Hit", L::kHitLook);
    PlaceButton(sheet, "Stand", L::kStandLook);
    PlaceButton(sheet, "Options", L::kOptionsLook);
    sheet.Place("panel", ToRect(L::kPanel),
                RenderPanel(L::kPanel.w, L::kPanel.h, Rgb{40, 60, 90}, Rgb{200, 170, 80}));
    sheet.Place("arrow left", ToRect(L::kArrowLeft),
                RenderArrow(L::kArrowLeft.w, ArrowDirection::Left, Rgb{230, 200, 60}, kKey));
    sheet.Place("arrow right", ToRect(L::kArrowRight),
                RenderArrow(L::kArrowRight.w, ArrowDirection::Right, Rgb{230, 200, 60}, kKey));
    std::array<GlyphCell, kGlyphCount> cells{};
    for (int i = 0; i < kGlyphCount; ++i)
        cells[i] = {L::kFont[i].x, L::kFont[i].y, L::kFont[i].width};
    FontStyle fs;
    fs.face = Face::SansBold;
    fs.size = 11;
    fs.ink = Rgb{250, 240, 200};
    fs.baseline = 10;
    RenderBitmapFont(sheet, cells, L::kLineHeight, kFontKey, fs);
    // A single pixel at a known place from which the key's palette index can be read.
    sheet.Place("sprite key pixel", {L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y, 1, 1},
                Image(1, 1, Argb(kKey)));
    sheet.Check();
    return sheet;
}

Palette DemoPalette(const Image& sheet)
{
    // The ramps give the palette a spread of shades beyond the sheet's own colours. The wheel is
    // matched to this palette too but is not added to it, so a change here can alter the wheel's
    // colours.
    PaletteBuilder p = CardTablePalette("demo", kKey, kFontKey);
    p.Ramp("felt", {8, 70, 30}, {30, 140, 70}, 16);
    p.Ramp("wood", {60, 30, 12}, {170, 110, 50}, 10);
    p.Ramp("gold", {120, 90, 20}, {250, 220, 120}, 10);
    p.Ramp("grey", {40, 40, 40}, {220, 220, 220}, 10);
    p.Ramp("skin", {180, 130, 100}, {245, 210, 175}, 6);
    p.AddPicture(sheet);
    return p.Build();
}

// Over the 16 frames the pockets creep forward by a fraction of one pocket while the ball travels
// round the other way. The frames hold palette indices and must be stored with the same palette.
std::vector<IndexedImage> WheelFrames(const Palette& palette)
{
    constexpr int kSize = 161, kFrames = 16; // odd width: exercises the last-pixel opcode
    std::vector<IndexedImage> frames;
    for (int f = 0; f < kFrames; ++f) {
        Canvas c(kSize, kSize);
        c.Clear({10, 40, 20});
        const double cx = kSize / 2.0, cy = kSize / 2.0, r = kSize / 2.0 - 4;
        c.FillCircle(cx, cy, r, {90, 50, 20});
        const int pockets = 38;
        for (int i = 0; i < pockets; ++i) {
            // A pocket spans 360 / 38, about 9.5 degrees, and each frame adds a sixteenth of that:
            // frame 8 is half a pocket on.
            const double a0 = 2 * std::numbers::pi * (i + f / static_cast<double>(kFrames)) / pockets;
            const double a1 = a0 + 2 * std::numbers::pi / pockets;
            cairo_t* cr = c.Cr();
            // Starting at the centre makes cairo join it to the arc, so closing the path gives a
            // wedge and not a sliver of the rim.
            cairo_move_to(cr, cx, cy);
            cairo_arc(cr, cx, cy, r - 6, a0, a1);
            cairo_close_path(cr);
            // Pockets 0 and 19 are green and must be tested first, or parity would colour them.
            // The other 36 split into 18 red and 18 dark.
            const Rgb col = i % 19 == 0 ? Rgb{24, 140, 60} : i % 2 ? Rgb{200, 16, 32} : Rgb{20, 20, 28};
            cairo_set_source_rgb(cr, col.r / 255.0, col.g / 255.0, col.b / 255.0);
            cairo_fill(cr);
        }
        c.FillCircle(cx, cy, r * 0.45, {150, 90, 40});
        c.FillCircle(cx, cy, r * 0.12, {230, 200, 60});
        const double ba = -2 * std::numbers::pi * f / kFrames;
        // The ball spans r - 16 to r - 8, inside the pockets' outer edge at r - 6.
        c.FillCircle(cx + std::cos(ba) * (r - 12), cy + std::sin(ba) * (r - 12), 4, {250, 250, 250});
        frames.push_back(Quantise(c.ToImage(), palette));
    }
    return frames;
}

// "Place your bets" becomes demo/wav/voice/place_your_bets.wav. Texts that differ only in case
// would share a file. The cast matters because tolower is undefined for negative char values.
std::string VoiceFile(const std::string& text)
{
    std::string name;
    for (char ch : text)
        name += ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return "demo/wav/voice/" + name + ".wav";
}

} // namespace

CASINO_ASSET_RECIPE(demo)
{
    SpriteSheet sheet = DrawSheet();
    const Palette palette = DemoPalette(sheet.Picture());
    const int key = NearestIndex(palette, kKey);
    IndexedImage indexed = ctx.Picture("demo/res/Data.bmp", sheet.Picture(), palette);
    // The key colour only where the sheet is meant to be transparent.
    std::vector<Rect> keyed;
    // A prefix test, so "chip $" regions and "chip spin" both match. A new sprite with transparent
    // pixels needs such a name or its own condition here.
    for (const auto& r : sheet.Regions())
        if (r.element.rfind("chip", 0) == 0 || r.element.rfind("arrow", 0) == 0 ||
            r.element == "sprite key pixel")
            keyed.push_back(r.rect);
    CheckIndexUse("demo/res/Data.bmp", indexed, key, keyed);
    ctx.Picture("demo/res/table.bmp", sheet.Picture().Crop(ToRect(L::kTable)), palette,
                {.dither = true, .transparentIndex = -1, .reserved = {}});

    const auto buttons = ButtonsFromTable(std::span<const L::ButtonRow>(L::kButtons));
    const Bytes hitMap = WriteBmp8(RenderHitMap(buttons), HitMapPalette());
    ctx.Write("demo/res/BtnData.bmp", hitMap);
    // The demo module is a developer's tool: it runs from its folder of the tools, outside
    // the player's lobby, with a game's folder shape.
    ctx.Picture("tools/demo/res/Data.bmp", sheet.Picture(), palette);
    ctx.Write("tools/demo/res/BtnData.bmp", hitMap);
    ctx.Write("tools/demo/midi/lounge.mid", Tune("lounge"));
    WriteModuleIconFiles(ctx, "tools/demo/", L::kIconId, L::kHandCursorId, {96, 48, 140}, "D");

    for (const std::string& name : StockSoundNames())
        ctx.Sound("demo/wav/" + name + ".wav", StockSound(name), name == "click" ? 8 : 16);
    for (const char* text : {"Place your bets", "Blackjack", "Dealer wins"})
        ctx.Voice(VoiceFile(text), text);
    // The numbers 0 to 36, both ends included, are named by their digits.
    for (int n = 0; n <= 36; ++n)
        ctx.Voice("demo/wav/voice/" + std::to_string(n) + ".wav", std::to_string(n));
    for (const std::string& tune : TuneNames())
        ctx.Write("demo/midi/" + tune + ".mid", Tune(tune));

    ctx.Write("demo/flc/wheel.flc", WriteFlc(WheelFrames(palette), palette));

    ctx.WriteText("demo/mod.inf", ToCrLf(ctx.Source("demo/mod.inf")));
    ctx.WriteText("demo/terms.txt", ToCrLf(ctx.Source("demo/terms.txt")));
    ctx.WriteText("demo/help/index.html", MarkdownToHtml(ctx.Source("demo/help.md"), "Demo table help"));
}
