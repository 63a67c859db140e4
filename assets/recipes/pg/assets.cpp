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

// A card place marked on the felt.
void Place(Canvas& c, L::Point at, Rgb colour)
{
    c.StrokeRoundRect(at.x + 0.5, at.y + 0.5, L::kCardW - 1, L::kCardH - 1, 4, colour, 1);
}

Image DrawTable()
{
    Canvas c(L::kTable.w, L::kTable.h);
    c.Clear(kWood);
    // The felt: an oval ground inside a padded rail.
    PaintFeltOval(c, 320, 190, 410, 0.74, 210, kFelt, kFeltDark);
    const Rgb mark = Scaled(kFelt, 1.6);
    c.TextCentred("PAI GOW POKER", 470, 150, Face::SerifBold, 22, mark);
    c.TextCentred("Dealer sets his hand the house way", 470, 170, Face::Serif, 11, mark);
    c.TextCentred("Winning hands pay 95%", 470, 186, Face::Serif, 11, mark);
    // The bet circle.
    c.StrokeCircle(L::kBetCircleCentre.x, L::kBetCircleCentre.y, L::kBetCircleRadius, kGold, 2.5);
    c.StrokeCircle(L::kBetCircleCentre.x, L::kBetCircleCentre.y, L::kBetCircleRadius - 5, Scaled(kGold, 0.6),
                   1);
    c.TextCentred("BET", L::kBetCircleCentre.x - L::kBetCircleRadius - 20, L::kBetCircleCentre.y + 4,
                  Face::SerifBold, 11, kGold);
    // The player's seven places, the two low spots, the dealer's places and the deck's.
    for (const L::Point& p : L::kPlayerSlot)
        Place(c, p, mark);
    for (const L::Point& p : L::kLowSpot) {
        c.FillRoundRect(p.x, p.y, L::kCardW, L::kCardH, 4, Scaled(kFelt, 0.7));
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
    constexpr int kPlates[] = {L::kRowDeal, L::kRowDone, L::kRowNewGame};
    PaintConsole(c, L::kButtons, kPlates, L::kMoneyArea);
    Image table = c.ToImage();
    // The chips' and the icons' normal looks: the chips dimmed while they are off.
    PasteConsoleLooks(table, L::kButtons, L::kRowOptions, L::kRowHelp, L::kRowExit, L::kChipStackStep, kKey);
    return Opaque(std::move(table));
}

SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/pg/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{24, 20, 18});
    sheet.Place("table", ToRect(L::kTable), DrawTable());

    const PushLook looks[] = {{"DEAL", L::kDealEnabled, L::kDealPressed, L::kButtonW},
                              {"DONE", L::kDoneEnabled, L::kDonePressed, L::kButtonW},
                              {"NEW GAME", L::kNewGameEnabled, L::kNewGamePressed, L::kWideButtonW}};
    PlacePushLooks(sheet, looks, L::kButtonH);
    PlacePressedIcons(sheet, L::kOptionsPressed, L::kHelpPressed, L::kExitPressed, L::kIconW, L::kIconH,
                      kKey);

    CardStyle style;
    style.outside = kFelt;
    PlacePokerCards(sheet, style, kBackColour, kKey);
    sheet.Place("joker", {L::kJokerSource.x, L::kJokerSource.y, L::kCardW, L::kCardH},
                RenderJoker(L::kCardW, L::kCardH, style));

    PlaceTableChips(sheet, L::kChipSource, L::kFractionChipSource, "fraction", "\u00a2", L::kChipW, L::kChipH,
                    L::kChipStackStep, kKey);

    PlaceTableFont(sheet, L::kFont, L::kLineHeight, kFontKey, kInk);
    sheet.Check();
    return sheet;
}

Palette PgPalette(const Image& sheet)
{
    return PokerPalette("paigow", kKey, kFontKey, kInk, {4, 26, 14}, {50, 160, 100}, sheet);
}

Image SlotPicture()
{
    // The lobby's game slot: green felt, the joker over a fanned pair and the name.
    constexpr int w = 256, h = 80;
    Image out = FeltSlotGround(w, h, Scaled(kFelt, 1.3), kFeltDark, kWood, kKey);
    CardStyle style;
    style.outside = {0, 0, 0};
    out.Paste(SlotCard(RenderCardFace(36, 50, 1, Suit::Spades, style)), 12, 18);
    out.Paste(SlotCard(RenderCardFace(36, 50, 1, Suit::Hearts, style)), 28, 14);
    out.Paste(SlotCard(RenderJoker(36, 50, style)), 44, 10);
    Canvas t(FillClear(std::move(out), {0, 0, 0}));
    const double size = t.FittedSize("PAI GOW", Face::SerifBold, 22, 140);
    t.TextCentred("PAI GOW", 170, 30, Face::SerifBold, size, kGold);
    t.TextCentred("POKER", 170, 54, Face::SerifBold, size, kCream);
    return RoundSlotCorners(t.ToImage(), kKey);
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
    WriteModuleSheet(ctx, folder + "res/Data.bmp", sheet, palette, kKey, kFontKey, ToRect(L::kTable),
                     {"chip", "icon", "deal"});

    // Hit map: the drawn rows, the status line, the bet area, the seven dealt cards and
    // the two low spots.
    std::vector<HitButton> hits = SizedButtons(std::span<const lumbra::ButtonRow>(L::kButtons));
    hits.push_back({L::kRowStatusBar, ToRect(L::kStatusBarArea)});
    hits.push_back({L::kRowBetArea, ToRect(L::kBetArea)});
    for (int i = 0; i < L::kHandCards; ++i)
        hits.push_back(
            {L::kRowFirstCard + i, {L::kPlayerSlot[i].x, L::kPlayerSlot[i].y, L::kCardW, L::kCardH}});
    for (int i = 0; i < 2; ++i)
        hits.push_back({L::kRowLowFirst + i, {L::kLowSpot[i].x, L::kLowSpot[i].y, L::kCardW, L::kCardH}});
    WriteHitMap(ctx, folder + "res/BtnData.bmp", hits);

    const Image slot = SlotPicture();
    ctx.Picture(folder + "pgslot.bmp", slot,
                SlotPalette("paigow slot", kKey, "felt", {4, 26, 14}, {50, 160, 100}, 20, slot));
    WriteModInf(
        ctx, folder,
        {"Pai Gow Poker", "Pai Gow Poker", "Loading Pai Gow Poker...", "paigow", 3, "paigow", "pgslot.bmp"});
    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, kFelt, "PG");

    // csdeal and csturn are Caribbean Poker's; the results, chip, button and casino02.mid
    // the shared recipe's.
    ctx.Sound(wav + "cardmove.wav", CardMoveSound());
    VoiceOptions dealer;
    dealer.speed = 150;
    dealer.pitch = 40;
    ctx.Voice(wav + "Place.wav", "Place your bet, please", dealer);
}
