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
#include "assets/ModuleFiles.h"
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
    c.StrokeCircle(centre.x, centre.y, L::kCircleRadius - 5, Scaled(kGold, 0.6), 1);
    c.TextCentred(word, centre.x, centre.y + L::kCircleRadius + 10, Face::SerifBold, 10, kGold);
}

Image DrawTable()
{
    Canvas c(L::kTable.w, L::kTable.h);
    c.Clear(kWood);
    // The felt: an oval ground inside a padded rail.
    PaintFeltOval(c, 320, 170, 400, 0.78, 200, kFelt, kFeltDark);
    c.TextCentred("CARIBBEAN POKER", 320, 176, Face::SerifBold, 22, Scaled(kFelt, 1.7));
    c.TextCentred("Dealer must have Ace-King or better", 320, 196, Face::Serif, 11, Scaled(kFelt, 1.6));
    Circle(c, L::kAnteCircleCentre, "ANTE");
    Circle(c, L::kBetCircleCentre, "BET");
    PayTable(c);
    // The dealer's row and the player's fan are marked where the cards land.
    for (int s = 5; s < L::kSlots; ++s)
        c.StrokeRoundRect(L::kSlot[s].x + 0.5, L::kSlot[s].y + 0.5, L::kCardW - 1, L::kCardH - 1, 4,
                          Scaled(kFelt, 1.5), 1);
    c.StrokeRoundRect(L::kDeck.x - 3.5, L::kDeck.y - 3.5, 90, 74, 6, Scaled(kFelt, 1.5), 1);
    // The console: the button plates, the money field and the status strip.
    constexpr int kPlates[] = {L::kRowDeal, L::kRowSurrender, L::kRowBet};
    PaintConsole(c, L::kButtons, kPlates, L::kMoneyArea);
    Image table = c.ToImage();
    // The chips' and the icons' normal looks: the chips dimmed while they are off.
    PasteConsoleLooks(table, L::kButtons, L::kRowOptions, L::kRowHelp, L::kRowExit, L::kChipStackStep, kKey);
    return Opaque(std::move(table));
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
    return Opaque(c.ToImage());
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

    const PushLook looks[] = {{"DEAL", L::kDealEnabled, L::kDealPressed, L::kButtonW},
                              {"BET", L::kBetEnabled, L::kBetPressed, L::kButtonW},
                              {"SURRENDER", L::kSurrenderEnabled, L::kSurrenderPressed, L::kWideButtonW},
                              {"NEW GAME", L::kNewGameEnabled, L::kNewGamePressed, L::kWideButtonW}};
    PlacePushLooks(sheet, looks, L::kButtonH);
    PlacePressedIcons(sheet, L::kOptionsPressed, L::kHelpPressed, L::kExitPressed, L::kIconW, L::kIconH,
                      kKey);

    CardStyle style;
    style.outside = kFelt;
    PlacePokerCards(sheet, style, {kBackColour[0], kBackColour[1]}, kKey);

    PlaceTableChips(sheet, L::kChipSource, L::kHalfChipSource, "half", "\u00bd", L::kChipW, L::kChipH,
                    L::kChipStackStep, kKey);
    sheet.Place("win panel", ToRect(L::kWinPanelSource), WinPanel());
    const Image strip = WinStrip();
    sheet.Place("win strip", {L::kWinStripSource.x, L::kWinStripSource.y, strip.width, strip.height}, strip);

    PlaceTableFont(sheet, L::kFont, L::kLineHeight, kFontKey, kInk);
    sheet.Check();
    return sheet;
}

Palette CsPalette(const Image& sheet)
{
    return PokerPalette("cpoker", kKey, kFontKey, kInk, {4, 20, 36}, {40, 140, 190}, sheet);
}

Image SlotPicture()
{
    // The lobby's game slot: blue felt, a fanned flush and the name.
    constexpr int w = 256, h = 80;
    Image out = FeltSlotGround(w, h, Scaled(kFelt, 1.3), kFeltDark, kWood, kKey);
    CardStyle style;
    style.outside = {0, 0, 0};
    const int ranks[3] = {1, 13, 12};
    for (int i = 0; i < 3; ++i) {
        out.Paste(SlotCard(RenderCardFace(36, 50, ranks[i], Suit::Hearts, style)), 12 + 16 * i, 18 - 4 * i);
    }
    Canvas t(FillClear(std::move(out), {0, 0, 0}));
    const double size = t.FittedSize("CARIBBEAN", Face::SerifBold, 22, 140);
    t.TextCentred("CARIBBEAN", 178, 30, Face::SerifBold, size, kGold);
    t.TextCentred("POKER", 178, 54, Face::SerifBold, size, kCream);
    return RoundSlotCorners(t.ToImage(), kKey);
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
    WriteModuleSheet(ctx, folder + "res/Data.bmp", sheet, palette, kKey, kFontKey, ToRect(L::kTable),
                     {"chip", "icon", "deal"});

    // Hit map: the drawn rows, the status line and the ante circle; no row 14 (it lies on
    // row 10's place and the mouse handling turns 10 into it).
    std::vector<HitButton> hits =
        SizedButtons(std::span<const lumbra::ButtonRow>(L::kButtons), L::kRowNewGame);
    hits.push_back({L::kRowStatusBar, ToRect(L::kStatusBarArea)});
    hits.push_back({L::kRowAnte, ToRect(L::kAnteArea)});
    WriteHitMap(ctx, folder + "res/BtnData.bmp", hits);

    const Image slot = SlotPicture();
    ctx.Picture(folder + "csslot.bmp", slot,
                SlotPalette("cpoker slot", kKey, "felt", {4, 20, 36}, {40, 140, 190}, 20, slot));
    WriteModInf(ctx, folder,
                {"Caribbean Poker", "Caribbean Poker", "Loading Caribbean Poker...", "cpoker", 2, "cpoker",
                 "csslot.bmp"});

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
