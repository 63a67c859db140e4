// Pai Gow Poker: the sprite sheet (a green felt table with the bet circle, the seven card
// places, the two "2nd hand" spots and the dealer's places; the 52 faces, the joker, both
// backs and their deal frames, the chips, every button look and the font), the hit map
// from the button table and the card places, the module's own voice and card sound, the
// lobby picture, mod.inf and the window icon and cursor.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/Bmp.h"
#include "assets/Cards.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HitMap.h"
#include "assets/ModuleFiles.h"
#include "assets/PokerSheet.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Synth.h"
#include "assets/TableChip.h"
#include "assets/Text.h"
#include "lumbra/pg/layout.h"

namespace {

using namespace assets;
namespace L = lumbra::pg::layout;

constexpr const char* kFolder = "lumbra/GAMES/pg/";
constexpr const char* kWav = "lumbra/GAMES/wav/";

const Rgb kKey{255, 0, 255};
const Rgb kFontKey{0, 0, 72};
const Rgb kFelt{22, 104, 62}, kFeltDark{6, 40, 22};
const Rgb kGold{236, 204, 96}, kCream{244, 234, 204};
const Rgb kWood{54, 28, 12};
const Rgb kInk{252, 244, 214};
// The two backs: green and maroon.
const std::array<Rgb, 2> kBackColour = {Rgb{20, 90, 50}, Rgb{120, 20, 40}};

Rgb Scale(Rgb c, double f)
{
    const auto s = [f](uint8_t v) { return static_cast<uint8_t>(std::clamp(v * f, 0.0, 255.0)); };
    return {s(c.r), s(c.g), s(c.b)};
}

L::Point RowPlace(int row)
{
    const lumbra::ButtonRow& r = L::kButtons[static_cast<size_t>(row)];
    return {r[lumbra::kBtnX], r[lumbra::kBtnY]};
}

ButtonStyle ActionStyle()
{
    ButtonStyle s;
    s.face = {210, 170, 64};
    s.text = {40, 20, 6};
    return s;
}

// A card place marked on the felt.
void Place(Canvas& c, L::Point at, Rgb colour)
{
    c.StrokeRoundRect(at.x + 0.5, at.y + 0.5, L::kCardW - 1, L::kCardH - 1, 4, colour, 1);
}

constexpr std::array<std::pair<int, std::array<const char*, 2>>, 3> kIcons = {
    {{L::kRowOptions, {"Options", "O"}}, {L::kRowHelp, {"Help", "?"}}, {L::kRowExit, {"Exit", "X"}}}};

Image DrawTable()
{
    Canvas c(L::kTable.w, L::kTable.h);
    cairo_t* cr = c.Cr();
    c.Clear(kWood);
    // The felt: an oval ground inside a padded rail.
    cairo_save(cr);
    cairo_translate(cr, 320, 190);
    cairo_scale(cr, 1.0, 0.74);
    cairo_arc(cr, 0, 0, 410, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_clip(cr);
    c.RadialGradient(320, 210, 420, Scale(kFelt, 1.3), kFeltDark);
    cairo_reset_clip(cr);
    const Rgb mark = Scale(kFelt, 1.6);
    c.TextCentred("PAI GOW POKER", 470, 150, Face::SerifBold, 22, mark);
    c.TextCentred("Dealer sets his hand the house way", 470, 170, Face::Serif, 11, mark);
    c.TextCentred("Winning hands pay 95%", 470, 186, Face::Serif, 11, mark);
    // The bet circle.
    c.StrokeCircle(L::kBetCircleCentre.x, L::kBetCircleCentre.y, L::kBetCircleRadius, kGold, 2.5);
    c.StrokeCircle(L::kBetCircleCentre.x, L::kBetCircleCentre.y, L::kBetCircleRadius - 5, Scale(kGold, 0.6),
                   1);
    c.TextCentred("BET", L::kBetCircleCentre.x - L::kBetCircleRadius - 20, L::kBetCircleCentre.y + 4,
                  Face::SerifBold, 11, kGold);
    // The player's seven places, the two low spots, the dealer's places and the deck's.
    for (const L::Point& p : L::kPlayerSlot)
        Place(c, p, mark);
    for (const L::Point& p : L::kLowSpot) {
        c.FillRoundRect(p.x, p.y, L::kCardW, L::kCardH, 4, Scale(kFelt, 0.7));
        Place(c, p, kGold);
    }
    c.TextCentred("2nd hand", (L::kLowSpot[0].x + L::kLowSpot[1].x + L::kCardW) / 2.0, L::kLowSpot[0].y - 6,
                  Face::SerifBold, 11, kGold);
    c.StrokeRoundRect(L::kDealerHigh[0].x - 3.5, L::kDealerHigh[0].y - 3.5, L::kFiveStripW + 7, L::kCardH + 7,
                      6, mark, 1);
    c.StrokeRoundRect(L::kDealerLow[0].x - 3.5, L::kDealerLow[0].y - 3.5, L::kTwoStripW + 7, L::kCardH + 7, 6,
                      mark, 1);
    c.TextCentred("DEALER", L::kDealerHigh[0].x + L::kFiveStripW / 2.0, L::kDealerHigh[0].y + L::kCardH + 16,
                  Face::SerifBold, 10, mark);
    c.StrokeRoundRect(L::kDeck.x - 3.5, L::kDeck.y - 3.5, 90, 74, 6, mark, 1);
    // The console: the button plates, the money field and the status strip.
    c.FillRect(0, 398, 640, 66, {30, 16, 8});
    c.Line(0, 398.5, 640, 398.5, kGold, 1);
    for (int row : {L::kRowDeal, L::kRowDone, L::kRowNewGame}) {
        const lumbra::ButtonRow& r = L::kButtons[static_cast<size_t>(row)];
        c.FillRoundRect(r[lumbra::kBtnX], r[lumbra::kBtnY], r[lumbra::kBtnWidth], r[lumbra::kBtnHeight], 5,
                        {64, 48, 30});
    }
    c.FillRect(L::kMoneyArea.x - 2, L::kMoneyArea.y - 1, L::kMoneyArea.w, L::kMoneyArea.h + 2, {8, 8, 12});
    c.FillRect(0, 464, 640, 16, {10, 10, 14});
    c.Line(0, 464.5, 640, 464.5, Scale(kGold, 0.7), 1);
    Image table = c.ToImage();
    // The chips' and the icons' normal looks: the chips dimmed while they are off.
    for (int i = 0; i < 5; ++i) {
        Image chip = RenderTableChip(L::kChipValues[i], L::kChipW, L::kChipH, L::kChipStackStep, kKey);
        for (auto& px : chip.argb)
            px = RgbOf(px) == kKey ? 0u : (Argb(Scale(RgbOf(px), 0.45)));
        const L::Point at = RowPlace(L::kRowChip1 + i);
        table.Paste(chip, at.x, at.y);
    }
    for (const auto& [row, words] : kIcons) {
        const L::Point at = RowPlace(row);
        table.Paste(RenderConsoleIcon(words[0], words[1], false, L::kIconW, L::kIconH), at.x, at.y);
    }
    for (auto& px : table.argb)
        px |= 0xff000000u;
    return table;
}

SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/pg/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{24, 20, 18});
    sheet.Place("table", ToRect(L::kTable), DrawTable());

    const ButtonStyle action = ActionStyle();
    struct Look {
        const char* label;
        L::Point enabled, pressed;
        int w;
    };
    const Look looks[] = {{"DEAL", L::kDealEnabled, L::kDealPressed, L::kButtonW},
                          {"DONE", L::kDoneEnabled, L::kDonePressed, L::kButtonW},
                          {"NEW GAME", L::kNewGameEnabled, L::kNewGamePressed, L::kWideButtonW}};
    for (const Look& l : looks) {
        sheet.Place(std::string(l.label) + " enabled", {l.enabled.x, l.enabled.y, l.w, L::kButtonH},
                    RenderPushButton(l.label, l.w, L::kButtonH, ButtonLook::Normal, action));
        sheet.Place(std::string(l.label) + " pressed", {l.pressed.x, l.pressed.y, l.w, L::kButtonH},
                    RenderPushButton(l.label, l.w, L::kButtonH, ButtonLook::Pressed, action));
    }
    const std::array<std::pair<L::Point, std::array<const char*, 2>>, 3> pressed = {
        {{L::kOptionsPressed, {"Options", "O"}},
         {L::kHelpPressed, {"Help", "?"}},
         {L::kExitPressed, {"Exit", "X"}}}};
    for (const auto& [at, words] : pressed)
        sheet.Place(std::string("icon pressed ") + words[0], {at.x, at.y, L::kIconW, L::kIconH},
                    KeyOut(RenderConsoleIcon(words[0], words[1], true, L::kIconW, L::kIconH), kKey));

    CardStyle style;
    style.outside = kFelt;
    PlacePokerCards(sheet, style, kBackColour, kKey);
    sheet.Place("joker", {L::kJokerSource.x, L::kJokerSource.y, L::kCardW, L::kCardH},
                RenderJoker(L::kCardW, L::kCardH, style));

    for (int i = 0; i < 5; ++i)
        sheet.Place("chip $" + std::to_string(L::kChipValues[i]),
                    {L::kChipSource[i].x, L::kChipSource[i].y, L::kChipW, L::kChipH},
                    RenderTableChip(L::kChipValues[i], L::kChipW, L::kChipH, L::kChipStackStep, kKey));
    const ChipColours fraction{0, {236, 196, 40}, {250, 250, 240}, {60, 36, 4}};
    sheet.Place("chip fraction", {L::kFractionChipSource.x, L::kFractionChipSource.y, L::kChipW, L::kChipH},
                RenderTableChip(fraction, "\u00a2", L::kChipW, L::kChipH, L::kChipStackStep, kKey));

    std::array<GlyphCell, kGlyphCount> cells{};
    for (int i = 0; i < kGlyphCount; ++i)
        cells[static_cast<size_t>(i)] = {L::kFont[static_cast<size_t>(i)].x,
                                         L::kFont[static_cast<size_t>(i)].y,
                                         L::kFont[static_cast<size_t>(i)].width};
    FittedFontStyle font;
    font.face = Face::SansBold;
    font.size = 11;
    font.baseline = 10;
    font.ink = kInk;
    font.edge = Rgb{150, 130, 96};
    RenderFittedFont(sheet, cells, L::kLineHeight, kFontKey, font);
    sheet.Check();
    return sheet;
}

Palette PgPalette(const Image& sheet)
{
    PaletteBuilder p("paigow");
    p.Key("sprite key", kKey);
    p.Key("font key", kFontKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Named("card paper", {250, 248, 240});
    p.Named("card red", {200, 16, 32});
    p.Named("card black", {20, 20, 28});
    p.Named("ink", kInk);
    p.Ramp("felt", {4, 26, 14}, {50, 160, 100}, 28);
    p.Ramp("wood", {16, 6, 2}, {120, 70, 40}, 16);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 14);
    p.Ramp("grey", {30, 30, 34}, {220, 220, 224}, 12);
    p.AddPicture(sheet);
    return p.Build();
}

Image SlotPicture()
{
    // The lobby's game slot: green felt, the joker over a fanned pair and the name.
    constexpr int w = 256, h = 80;
    Canvas c(w, h);
    cairo_t* cr = c.Cr();
    c.Clear(kKey);
    c.FillRoundRect(0, 0, w, h, 10, kWood);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 4, 4, w - 8, h - 8);
    cairo_clip(cr);
    c.RadialGradient(w * 0.4, h * 0.45, 170, Scale(kFelt, 1.3), kFeltDark);
    cairo_restore(cr);
    c.StrokeRoundRect(4.5, 4.5, w - 9, h - 9, 7, kGold, 1.5);
    Image out = c.ToImage();
    CardStyle style;
    style.outside = {0, 0, 0};
    const auto clear = [](Image card) {
        for (auto& px : card.argb)
            if (RgbOf(px) == Rgb{0, 0, 0})
                px = 0;
        return card;
    };
    out.Paste(clear(RenderCardFace(36, 50, 1, Suit::Spades, style)), 12, 18);
    out.Paste(clear(RenderCardFace(36, 50, 1, Suit::Hearts, style)), 28, 14);
    out.Paste(clear(RenderJoker(36, 50, style)), 44, 10);
    for (auto& px : out.argb)
        if (AlphaOf(px) < 128)
            px = Argb({0, 0, 0});
    Canvas t(out);
    double size = 22;
    while (t.TextWidth("PAI GOW", Face::SerifBold, size) > 140)
        size -= 0.5;
    t.TextCentred("PAI GOW", 170, 30, Face::SerifBold, size, kGold);
    t.TextCentred("POKER", 170, 54, Face::SerifBold, size, kCream);
    Image done = t.ToImage();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = std::max({0, 10 - x, x - (w - 11)}), dy = std::max({0, 10 - y, y - (h - 11)});
            if (dx * dx + dy * dy > 100)
                done.At(x, y) = Argb(kKey);
        }
    return done;
}

Palette SlotPalette(const Image& picture)
{
    PaletteBuilder p("paigow slot");
    p.Key("key", kKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Ramp("felt", {4, 26, 14}, {50, 160, 100}, 20);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 12);
    p.AddPicture(picture);
    return p.Build();
}

// A card slid across the felt: a longer, softer brush than the deal's swish.
Samples CardMoveSound()
{
    Synth s(0.22);
    s.Noise(0, 0.2, 3400, 0.45, {0.01, 0.05, 0.35, 0.12});
    s.Tone(0.02, 0.08, Wave::Sine, 600, 420, 0.05, {0.004, 0.03, 0.2, 0.03});
    return s.Take(0.8);
}

} // namespace

CASINO_ASSET_RECIPE(pg)
{
    const std::string folder = kFolder, wav = kWav;
    SpriteSheet sheet = DrawSheet();
    const Palette palette = PgPalette(sheet.Picture());
    const int key = NearestIndex(palette, kKey);
    const int fontKey = NearestIndex(palette, kFontKey);

    IndexedImage indexed = Quantise(sheet.Picture(), palette);
    const IndexedImage table = Quantise(sheet.Picture().Crop(ToRect(L::kTable)), palette,
                                        {.dither = true, .transparentIndex = -1, .reserved = {key, fontKey}});
    for (int y = 0; y < table.height; ++y)
        for (int x = 0; x < table.width; ++x)
            indexed.At(x, y) = table.At(x, y);
    std::vector<Rect> keyed, fontCells;
    for (const auto& r : sheet.Regions()) {
        if (r.element.rfind("chip", 0) == 0 || r.element.rfind("icon", 0) == 0 ||
            r.element.rfind("deal", 0) == 0)
            keyed.push_back(r.rect);
        if (r.element.rfind("glyph", 0) == 0)
            fontCells.push_back(r.rect);
    }
    CheckIndexUse(sheet.Name(), indexed, key, keyed);
    CheckIndexUse(sheet.Name(), indexed, fontKey, fontCells);
    ctx.Write(folder + "res/Data.bmp", WriteBmp8(indexed, palette));

    // Hit map: the drawn rows, the status line, the bet area, the seven dealt cards and
    // the two low spots.
    std::vector<HitButton> hits;
    for (const HitButton& b : ButtonsFromTable(std::span<const lumbra::ButtonRow>(L::kButtons)))
        if (b.screen.w > 0)
            hits.push_back(b);
    hits.push_back({L::kRowStatusBar, ToRect(L::kStatusBarArea)});
    hits.push_back({L::kRowBetArea, ToRect(L::kBetArea)});
    for (int i = 0; i < L::kHandCards; ++i)
        hits.push_back(
            {L::kRowFirstCard + i, {L::kPlayerSlot[i].x, L::kPlayerSlot[i].y, L::kCardW, L::kCardH}});
    for (int i = 0; i < 2; ++i)
        hits.push_back({L::kRowLowFirst + i, {L::kLowSpot[i].x, L::kLowSpot[i].y, L::kCardW, L::kCardH}});
    ctx.Write(folder + "res/BtnData.bmp", WriteBmp8(RenderHitMap(hits), HitMapPalette()));

    const Image slot = SlotPicture();
    ctx.Picture(folder + "pgslot.bmp", slot, SlotPalette(slot));
    ctx.WriteText(folder + "mod.inf", ToCrLf("# Pai Gow Poker\n"
                                             "name:Pai Gow Poker\n"
                                             "loadstring:Loading Pai Gow Poker...\n"
                                             "version:1.0\n"
                                             "exefile:paigow\n"
                                             "id:3\n"
                                             "idstring:paigow\n"
                                             "picture:pgslot.bmp\n"));
    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, kFelt, "PG");

    // csdeal and csturn are Caribbean Poker's; the results, chip, button and casino02.mid
    // the shared recipe's.
    ctx.Sound(wav + "cardmove.wav", CardMoveSound());
    VoiceOptions dealer;
    dealer.speed = 150;
    dealer.pitch = 40;
    ctx.Voice(wav + "Place.wav", "Place your bet, please", dealer);
}
