// Caribbean Poker: the sprite sheet (a felt table with its ante and bet circles and the
// pay table, the 52 faces, both backs and their deal frames, the chips, every button look,
// the win panel and strip and the font), the hit map from the button table, the module's
// voices and card sounds in the common wav folder, its tune, the lobby picture and mod.inf.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "assets/Bmp.h"
#include "assets/Cards.h"
#include "assets/CasinoTunes.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HitMap.h"
#include "assets/PokerSheet.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Synth.h"
#include "assets/TableChip.h"
#include "assets/Text.h"
#include "lumbra/cs/layout.h"
#include "lumbra/cs/server/HandRecord.h"

namespace {

using namespace assets;
namespace L = lumbra::cs::layout;
namespace P = lumbra::poker;

constexpr const char* kFolder = "lumbra/GAMES/cs/";
constexpr const char* kWav = "lumbra/GAMES/wav/";
constexpr const char* kMidi = "lumbra/GAMES/midi/";

const Rgb kKey{255, 0, 255};
const Rgb kFontKey{0, 0, 64};
const Rgb kFelt{18, 84, 120}, kFeltDark{6, 34, 58};
const Rgb kGold{236, 204, 96}, kCream{244, 234, 204};
const Rgb kWood{58, 30, 14};
const Rgb kInk{252, 244, 214};
// The two backs: blue and red.
const Rgb kBackColour[P::kBackVariants] = {{28, 52, 150}, {150, 20, 30}};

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

// The pay table as the server pays it, category names from the best down.
struct PayLine {
    const char* name;
    int code;
};
constexpr PayLine kPayLines[] = {
    {"Royal Flush", cs::kRoyalFlush},
    {"Straight Flush", cs::kStraightFlush},
    {"Four of a Kind", cs::kFourOfAKind},
    {"Full House", cs::kFullHouse},
    {"Flush", cs::kFlush},
    {"Straight", cs::kStraight},
    {"Three of a Kind", cs::kThreeOfAKind},
    {"Two Pairs", cs::kTwoPair},
    {"One Pair", cs::kPair},
};

void PayTable(Canvas& c)
{
    const double x = L::kPayTableAt.x, y = L::kPayTableAt.y, w = 146, h = 178;
    c.FillRoundRect(x, y, w, h, 8, {8, 28, 46});
    c.StrokeRoundRect(x + 0.5, y + 0.5, w - 1, h - 1, 8, kGold, 1.5);
    c.TextCentred("BET PAYS", x + w / 2, y + 14, Face::SerifBold, 13, kGold);
    double line = y + 34;
    for (const PayLine& p : kPayLines) {
        c.TextAt(p.name, x + 8, line, Face::Sans, 10.5, kCream);
        const std::string pays = std::to_string(static_cast<int>(cs::PayMultiplier(p.code))) + " to 1";
        c.TextAt(pays, x + w - 8 - c.TextWidth(pays, Face::SansBold, 10.5), line, Face::SansBold, 10.5,
                 kGold);
        line += 16;
    }
    c.TextCentred("Dealer qualifies with A-K", x + w / 2, y + h - 8, Face::Sans, 9, kCream);
}

void Circle(Canvas& c, L::Point centre, const char* word)
{
    c.StrokeCircle(centre.x, centre.y, L::kCircleRadius, kGold, 2.5);
    c.StrokeCircle(centre.x, centre.y, L::kCircleRadius - 5, Scale(kGold, 0.6), 1);
    c.TextCentred(word, centre.x, centre.y + L::kCircleRadius + 10, Face::SerifBold, 10, kGold);
}

Image DrawTable()
{
    Canvas c(L::kTable.w, L::kTable.h);
    cairo_t* cr = c.Cr();
    c.Clear(kWood);
    // The felt: an oval ground inside a padded rail.
    cairo_save(cr);
    cairo_translate(cr, 320, 170);
    cairo_scale(cr, 1.0, 0.78);
    cairo_arc(cr, 0, 0, 400, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_clip(cr);
    c.RadialGradient(320, 200, 420, Scale(kFelt, 1.3), kFeltDark);
    cairo_reset_clip(cr);
    c.TextCentred("CARIBBEAN POKER", 320, 176, Face::SerifBold, 22, Scale(kFelt, 1.7));
    c.TextCentred("Dealer must have Ace-King or better", 320, 196, Face::Serif, 11, Scale(kFelt, 1.6));
    Circle(c, L::kAnteCircleCentre, "ANTE");
    Circle(c, L::kBetCircleCentre, "BET");
    PayTable(c);
    // The dealer's row and the player's fan are marked where the cards land.
    for (int s = 5; s < L::kSlots; ++s)
        c.StrokeRoundRect(L::kSlot[s].x + 0.5, L::kSlot[s].y + 0.5, L::kCardW - 1, L::kCardH - 1, 4,
                          Scale(kFelt, 1.5), 1);
    c.StrokeRoundRect(L::kDeck.x - 3.5, L::kDeck.y - 3.5, 90, 74, 6, Scale(kFelt, 1.5), 1);
    // The console: the button plates, the money field and the status strip.
    c.FillRect(0, 398, 640, 66, {30, 16, 8});
    c.Line(0, 398.5, 640, 398.5, kGold, 1);
    for (int row : {L::kRowDeal, L::kRowSurrender, L::kRowBet}) {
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
    const std::array<std::pair<int, std::array<const char*, 2>>, 3> icons = {
        {{L::kRowOptions, {"Options", "O"}}, {L::kRowHelp, {"Help", "?"}}, {L::kRowExit, {"Exit", "X"}}}};
    for (const auto& [row, words] : icons) {
        const L::Point at = RowPlace(row);
        table.Paste(RenderConsoleIcon(words[0], words[1], false, L::kIconW, L::kIconH), at.x, at.y);
    }
    for (auto& px : table.argb)
        px |= 0xff000000u;
    return table;
}

Image WinPanel()
{
    Canvas c(L::kWinPanelSource.w, L::kWinPanelSource.h);
    const Stop stops[] = {{0, {70, 40, 10}}, {1, {24, 12, 4}}};
    c.GradientRect(0, 0, L::kWinPanelSource.w, L::kWinPanelSource.h, stops, 2, true);
    c.StrokeRoundRect(2.5, 2.5, L::kWinPanelSource.w - 5, L::kWinPanelSource.h - 5, 6, kGold, 2);
    c.TextCentred("BIG", L::kWinPanelSource.w / 2.0, 34, Face::SerifBold, 22, kGold);
    c.TextCentred("WIN!", L::kWinPanelSource.w / 2.0, 62, Face::SerifBold, 24, kCream);
    for (int i = 0; i < 5; ++i)
        c.FillCircle(18 + 20 * i, 84, 4, i % 2 ? kGold : Rgb{200, 40, 40});
    Image out = c.ToImage();
    for (auto& px : out.argb)
        px |= 0xff000000u;
    return out;
}

Image WinStrip()
{
    const int w = L::kHalfChipSource.x - L::kWinStripSource.x - 1, h = L::kLineHeight + 2;
    Canvas c(w, h);
    c.Clear({14, 10, 6});
    c.Line(0, 0.5, w, 0.5, kGold, 1);
    c.Line(0, h - 0.5, w, h - 0.5, kGold, 1);
    return c.ToImage();
}

SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/cs/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{24, 20, 18});
    sheet.Place("table", ToRect(L::kTable), DrawTable());

    const ButtonStyle action = ActionStyle();
    struct Look {
        const char* label;
        L::Point enabled, pressed;
        int w;
    };
    const Look looks[] = {{"DEAL", L::kDealEnabled, L::kDealPressed, L::kButtonW},
                          {"BET", L::kBetEnabled, L::kBetPressed, L::kButtonW},
                          {"SURRENDER", L::kSurrenderEnabled, L::kSurrenderPressed, L::kWideButtonW},
                          {"NEW GAME", L::kNewGameEnabled, L::kNewGamePressed, L::kWideButtonW}};
    for (const Look& l : looks) {
        sheet.Place(std::string(l.label) + " enabled", {l.enabled.x, l.enabled.y, l.w, L::kButtonH},
                    RenderPushButton(l.label, l.w, L::kButtonH, ButtonLook::Normal, action));
        sheet.Place(std::string(l.label) + " pressed", {l.pressed.x, l.pressed.y, l.w, L::kButtonH},
                    RenderPushButton(l.label, l.w, L::kButtonH, ButtonLook::Pressed, action));
    }
    const std::array<std::pair<L::Point, std::array<const char*, 2>>, 3> icons = {
        {{L::kOptionsPressed, {"Options", "O"}},
         {L::kHelpPressed, {"Help", "?"}},
         {L::kExitPressed, {"Exit", "X"}}}};
    for (const auto& [at, words] : icons)
        sheet.Place(std::string("icon pressed ") + words[0], {at.x, at.y, L::kIconW, L::kIconH},
                    KeyOut(RenderConsoleIcon(words[0], words[1], true, L::kIconW, L::kIconH), kKey));

    CardStyle style;
    style.outside = kFelt;
    PlacePokerCards(sheet, style, {kBackColour[0], kBackColour[1]}, kKey);

    for (int i = 0; i < 5; ++i)
        sheet.Place("chip $" + std::to_string(L::kChipValues[i]),
                    {L::kChipSource[i].x, L::kChipSource[i].y, L::kChipW, L::kChipH},
                    RenderTableChip(L::kChipValues[i], L::kChipW, L::kChipH, L::kChipStackStep, kKey));
    const ChipColours half{0, {236, 196, 40}, {250, 250, 240}, {60, 36, 4}};
    sheet.Place("chip half", {L::kHalfChipSource.x, L::kHalfChipSource.y, L::kChipW, L::kChipH},
                RenderTableChip(half, "\u00bd", L::kChipW, L::kChipH, L::kChipStackStep, kKey));
    sheet.Place("win panel", ToRect(L::kWinPanelSource), WinPanel());
    const Image strip = WinStrip();
    sheet.Place("win strip", {L::kWinStripSource.x, L::kWinStripSource.y, strip.width, strip.height}, strip);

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

Palette CsPalette(const Image& sheet)
{
    PaletteBuilder p("cpoker");
    p.Key("sprite key", kKey);
    p.Key("font key", kFontKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Named("card paper", {250, 248, 240});
    p.Named("card red", {200, 16, 32});
    p.Named("card black", {20, 20, 28});
    p.Named("ink", kInk);
    p.Ramp("felt", {4, 20, 36}, {40, 140, 190}, 28);
    p.Ramp("wood", {16, 6, 2}, {120, 70, 40}, 16);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 14);
    p.Ramp("grey", {30, 30, 34}, {220, 220, 224}, 12);
    p.AddPicture(sheet);
    return p.Build();
}

Image SlotPicture()
{
    // The lobby's game slot: blue felt, a fanned flush and the name.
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
    const int ranks[3] = {1, 13, 12};
    for (int i = 0; i < 3; ++i) {
        Image card = RenderCardFace(36, 50, ranks[i], Suit::Hearts, style);
        for (auto& px : card.argb)
            if (RgbOf(px) == Rgb{0, 0, 0})
                px = 0;
        out.Paste(card, 12 + 16 * i, 18 - 4 * i);
    }
    for (auto& px : out.argb)
        if (AlphaOf(px) < 128)
            px = Argb({0, 0, 0});
    Canvas t(out);
    double size = 22;
    while (t.TextWidth("CARIBBEAN", Face::SerifBold, size) > 140)
        size -= 0.5;
    t.TextCentred("CARIBBEAN", 178, 30, Face::SerifBold, size, kGold);
    t.TextCentred("POKER", 178, 54, Face::SerifBold, size, kCream);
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
    PaletteBuilder p("cpoker slot");
    p.Key("key", kKey);
    p.Named("black", {0, 0, 0});
    p.Named("white", {255, 255, 255});
    p.Ramp("felt", {4, 20, 36}, {40, 140, 190}, 20);
    p.Ramp("gold", {90, 64, 16}, {255, 232, 150}, 12);
    p.AddPicture(picture);
    return p.Build();
}

// A card slid off the deck: a short paper swish.
Samples DealSound()
{
    Synth s(0.16);
    s.Noise(0, 0.14, 5200, 0.5, {0.004, 0.03, 0.3, 0.09});
    s.Tone(0.01, 0.05, Wave::Sine, 900, 500, 0.08, {0.002, 0.02, 0.2, 0.02});
    return s.Take(0.8);
}

// A card turned over on the felt: a soft flap.
Samples TurnSound()
{
    Synth s(0.14);
    s.Noise(0, 0.05, 2600, 0.55, {0.002, 0.02, 0.2, 0.03});
    s.Noise(0.05, 0.06, 1400, 0.4, {0.002, 0.02, 0.2, 0.03});
    return s.Take(0.8);
}

} // namespace

CASINO_ASSET_RECIPE(cs)
{
    const std::string folder = kFolder, wav = kWav, midi = kMidi;
    SpriteSheet sheet = DrawSheet();
    const Palette palette = CsPalette(sheet.Picture());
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

    // Hit map: the drawn rows, the status line and the ante circle; no row 14 (it lies on
    // row 10's place and the mouse handling turns 10 into it).
    std::vector<HitButton> hits;
    for (const HitButton& b : ButtonsFromTable(std::span<const lumbra::ButtonRow>(L::kButtons)))
        if (b.row != L::kRowNewGame && b.screen.w > 0)
            hits.push_back(b);
    hits.push_back({L::kRowStatusBar, ToRect(L::kStatusBarArea)});
    hits.push_back({L::kRowAnte, ToRect(L::kAnteArea)});
    ctx.Write(folder + "res/BtnData.bmp", WriteBmp8(RenderHitMap(hits), HitMapPalette()));

    const Image slot = SlotPicture();
    ctx.Picture(folder + "csslot.bmp", slot, SlotPalette(slot));
    ctx.WriteText(folder + "mod.inf", ToCrLf("# Caribbean Poker\n"
                                             "name:Caribbean Poker\n"
                                             "loadstring:Loading Caribbean Poker...\n"
                                             "version:1.0\n"
                                             "exefile:cpoker\n"
                                             "id:2\n"
                                             "idstring:cpoker\n"
                                             "picture:csslot.bmp\n"));

    // DeaWins, PlyWins, Push and chip are Black Jack's; button is the main client's.
    ctx.Sound(wav + "csdeal.wav", DealSound());
    ctx.Sound(wav + "csturn.wav", TurnSound());
    VoiceOptions dealer;
    dealer.speed = 150;
    dealer.pitch = 40;
    ctx.Voice(wav + "anteplea.wav", "Place your ante, please", dealer);
    ctx.Voice(wav + "dnq.wav", "Dealer does not qualify", dealer);
    ctx.Write(midi + "casino04.mid", CasinoTune04());
}
