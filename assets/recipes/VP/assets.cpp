// Video Poker: the sprite sheet (the machine face with its pay table, card places, money
// fields, bill slot, coin tray and printed buttons; every button look, the lit pay table,
// HELD, the coin, the payout strip, the selected coin values, the cards and the font), the
// hit map from the button table, the machine's own sounds, the lobby picture and
// mod.inf.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "assets/Bmp.h"
#include "assets/Cards.h"
#include "assets/Elements.h"
#include "assets/FittedFont.h"
#include "assets/HitMap.h"
#include "assets/ModuleFiles.h"
#include "assets/Recipe.h"
#include "assets/Sheet.h"
#include "assets/Synth.h"
#include "assets/Text.h"
#include "lumbra/VP/layout.h"
#include "lumbra/VP/server/VideoPokerPaytable.h"

namespace {

using namespace assets;
namespace L = lumbra::vp::layout;

constexpr const char* kFolder = "lumbra/GAMES/VP/";
constexpr const char* kWav = "lumbra/GAMES/wav/";

// Marks the area round a shaped sprite. The face itself must hold no pixel of it, so pictures
// pasted there get a real ground colour instead, and no drawing colour may equal it.
const Rgb kKey{255, 0, 255};
// The font cells have a key of their own, which must end up as a different palette entry from
// kKey.
const Rgb kFontKey{0, 0, 64};
const Rgb kCabinet{18, 24, 70}, kCabinetDark{6, 8, 26}, kChrome{200, 206, 220}, kChromeDark{90, 96, 112};
const Rgb kGold{240, 200, 70}, kInk{255, 244, 200}, kRed{210, 24, 30}, kScreen{4, 20, 90};
const Rgb kLitBack{250, 220, 60}, kLitInk{150, 10, 10};
const Rgb kAcceptor{10, 12, 34};

// Rounds to a whole number without separators, so 250.0 gives "250". The buffer holds 15
// characters and snprintf cuts anything longer.
std::string Coins(double v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

// The pay table, unlit or lit: rank names in the left column, then one column per coin.
Image Paytable(bool lit)
{
    // Both looks share one size and one set of rectangles, so a row or column lies at the same
    // offset in the lit picture as in the face's table.
    const int w = L::kPaytableSize.w, h = L::kPaytableSize.h;
    Canvas c(w, h);
    c.Clear(lit ? Rgb{60, 40, 0} : kScreen);
    const Rgb ink = lit ? kLitInk : Rgb{255, 230, 90};
    for (int rank = 1; rank <= 9; ++rank) {
        // Ranks and coins count from 1 as the pay table does, while the layout arrays count from
        // 0, hence the minus one here and below.
        const L::Rect r = L::kRankRow[rank - 1];
        if (lit)
            c.FillRect(r.x, r.y, r.w, r.h, kLitBack);
        c.TextAt(L::kRankNames[rank - 1], r.x + 3, r.y + r.h - 4, Face::SansBold, 8.5, ink);
    }
    for (int coins = 1; coins <= 5; ++coins) {
        const L::Rect col = L::kCoinColumn[coins - 1];
        // Painted after the rank rows, so the column covers the part of each row bar it crosses;
        // the figures come last or this fill would hide them.
        c.FillRect(col.x, col.y, col.w, col.h, lit ? kLitBack : Rgb{8, 30, 120});
        // A one-wide line centred on col.x - 0.5 fills exactly the pixel column left of the coin
        // column, so the divider stays outside the column's own rectangle.
        c.Line(col.x - 0.5, 0, col.x - 0.5, h, lit ? Rgb{160, 90, 0} : Rgb{90, 120, 220}, 1);
        for (int rank = 1; rank <= 9; ++rank) {
            const L::Rect r = L::kRankRow[rank - 1];
            // The figures are asked from the game's pay table, not typed in here, so a change of
            // payouts reaches the picture when the recipe runs again. Coins go first, then rank.
            const std::string v = Coins(vp::PaytableCoins(coins, rank));
            c.TextCentred(v, col.x + col.w / 2.0, r.y + r.h / 2.0 + 1, Face::SansBold, 9,
                          lit ? kLitInk : kInk);
        }
    }
    return c.ToImage();
}

// A round coin-value spot: the face's dim look, or the selected one.
Image CoinSpot(const char* label, bool selected)
{
    // The 53 by 53 size is repeated where DrawSheet places the selected looks, so change both
    // together. The ground is opaque and the same for both looks; only the disc and its label
    // differ.
    Canvas c(53, 53);
    c.Clear(kCabinetDark);
    c.FillCircle(26.5, 26.5, 24, selected ? Rgb{255, 210, 60} : Rgb{96, 84, 40});
    c.StrokeCircle(26.5, 26.5, 24, selected ? Rgb{255, 250, 200} : Rgb{60, 52, 30}, 2);
    c.StrokeCircle(26.5, 26.5, 19, selected ? Rgb{170, 120, 10} : Rgb{70, 62, 30}, 1.5);
    c.TextCentred(label, 26.5, 28, Face::SansBold, 14, selected ? Rgb{90, 40, 0} : Rgb{40, 36, 20});
    return c.ToImage();
}

// A pressed icon moves down two pixels and loses its shadow. The sheet's copies keep the key as
// outside, while the face passes the colour already under the icon.
Image RoundIcon(const char* label, bool pressed, Rgb face, Rgb outside = kKey)
{
    Canvas c(35, 43);
    c.Clear(outside);
    const double dy = pressed ? 2 : 0;
    // The raised body covers y 2 to 37 and the shadow 6 to 41, so four pixels of shadow show below
    // it. It has to be drawn first.
    if (!pressed)
        c.FillRoundRect(2, 6, 31, 35, 8, {10, 10, 20});
    // Pressed darkens each channel to 0.7 with the fraction dropped; the casts are needed because
    // braces refuse a narrowing from double.
    c.FillRoundRect(1, 2 + dy, 31, 35, 8,
                    pressed ? Rgb{static_cast<uint8_t>(face.r * 0.7), static_cast<uint8_t>(face.g * 0.7),
                                  static_cast<uint8_t>(face.b * 0.7)}
                            : face);
    c.StrokeRoundRect(1.5, 2.5 + dy, 30, 34, 8, kChrome, 1);
    // A one-character label has its terminating zero at label[1] and gets size 18; "OPT" and
    // "EXIT" get 9. The label must therefore not be empty.
    c.TextCentred(label, 16.5, 20 + dy, Face::SansBold, label[1] ? 9 : 18, {255, 255, 255});
    return c.ToImage();
}

// With the default ground the note is a keyed sprite for the sheet. DrawFace passes kAcceptor
// instead, so the unlit notes blend into the bill slot and bring no key colour into the face.
Image Bill(int dollars, bool lit, Rgb outside = kKey)
{
    Canvas c(32, 24);
    c.Clear(outside);
    const Rgb paper = lit ? Rgb{120, 200, 120} : Rgb{40, 60, 48};
    c.FillRoundRect(1, 3, 30, 18, 2, paper);
    c.StrokeRoundRect(1.5, 3.5, 29, 17, 2, lit ? Rgb{20, 90, 30} : Rgb{20, 30, 24}, 1);
    c.StrokeCircle(16, 12, 5.5, lit ? Rgb{20, 90, 30} : Rgb{24, 36, 28}, 1);
    // Three figures and the dollar sign need the smaller size to stay on the 30-wide paper.
    c.TextCentred("$" + std::to_string(dollars), 16, 13, Face::SansBold, dollars >= 100 ? 7 : 8,
                  lit ? Rgb{10, 50, 10} : Rgb{60, 80, 66});
    return FillClear(c.ToImage(), kKey);
}

// Buttons differ only in their face colour; the disabled colours are shared, so all unavailable
// buttons look alike whatever their lit colour.
ButtonStyle MachineStyle(Rgb face)
{
    return {.face = face,
            .text = {30, 10, 0},
            .disabledFace = {70, 66, 76},
            .disabledText = {40, 38, 46},
            .fontSize = 9};
}

constexpr Rgb kYellow{250, 210, 60}, kGreen{90, 210, 90}, kRedFace{240, 80, 70}, kOrange{250, 150, 50};
// One table feeds both the disabled buttons printed on the face and the looks on the sheet. The
// labels also name the sheet entries, and the recipe picks out "BET MAX" by that name, so a new
// wording must be changed there too.
const PushRow kPushRows[] = {{L::kRowCashOut, "CASH OUT", kOrange},
                             {L::kRowBetOne, "BET 1", kYellow},
                             {L::kRowDeal, "DEAL", kGreen},
                             {L::kRowBetMax, "BET MAX", kRedFace}};

// The five hold places share these pictures. The 47 by 22 size is repeated in DrawSheet's
// rectangles and must agree with them.
Image HoldButton(ButtonLook look)
{
    return RenderPushButton("HOLD", 47, 22, look, MachineStyle({250, 236, 120}));
}

// Works in two stages: the cabinet is drawn on a canvas, then finished pictures of the unlit and
// disabled parts are pasted over it. The face is thus the machine at rest, and the other looks are
// separate sprites.
Image DrawFace()
{
    Canvas c(640, 480);
    cairo_t* cr = c.Cr();
    const Stop cabinet[] = {{0, {30, 40, 110}}, {0.55, kCabinet}, {1, kCabinetDark}};
    c.GradientRect(0, 0, 640, 480, cabinet, 3, true);
    c.StrokeRoundRect(3, 3, 634, 458, 12, kChromeDark, 3);
    c.StrokeRoundRect(5, 5, 630, 454, 11, kChrome, 1);
    // The coin slot: the falling coin vanishes at its lip (the top 74 rows).
    c.FillRoundRect(118, 70, 110, 10, 3, kChromeDark);
    c.FillRect(132, 73, 82, 4, {0, 0, 0});
    c.TextCentred("INSERT COINS", 173, 92, Face::SansBold, 8, kChrome);
    // The marquee.
    const Stop marquee[] = {{0, {120, 10, 20}}, {1, {50, 0, 10}}};
    c.GradientRect(240, 14, 320, 92, marquee, 2, true);
    c.StrokeRoundRect(240.5, 14.5, 319, 91, 6, kGold, 2);
    for (int i = 0; i < 24; ++i)
        c.FillCircle(250 + i * 13, 20, 2.4, i % 2 ? kGold : Rgb{255, 250, 220});
    // The dark copy goes first, two pixels right and down of the gold one, and so becomes its
    // shadow.
    c.TextCentred("VIDEO POKER", 401, 54, Face::SerifBold, 30, {40, 0, 0});
    c.TextCentred("VIDEO POKER", 399, 52, Face::SerifBold, 30, kGold);
    c.TextCentred("JACKS OR BETTER", 400, 86, Face::SansBold, 13, kInk);
    // Pay table frame, card window, money fields.
    c.FillRoundRect(L::kPaytable.x - 6, L::kPaytable.y - 6, L::kPaytableSize.w + 12, L::kPaytableSize.h + 12,
                    5, kChromeDark);
    c.FillRoundRect(140, 258, 360, 112, 6, {4, 40, 20});
    c.StrokeRoundRect(140.5, 258.5, 359, 111, 6, kChrome, 1.5);
    for (int slot = 0; slot < L::kSlots; ++slot) {
        const L::Point p = L::SlotPlace(slot);
        // The same green is used outside the card corners in DrawSheet, so a dealt card's rounded
        // corners blend into its place.
        c.FillRoundRect(p.x, p.y, L::kCardW, L::kCardH, 4, {10, 70, 36});
        c.StrokeRoundRect(p.x + 0.5, p.y + 0.5, L::kCardW - 1, L::kCardH - 1, 4, {40, 120, 70}, 1);
    }
    struct Field {
        L::Point at;
        const char* label;
    };
    const Field fields[] = {{L::kWinField, "WIN"},
                            {L::kCreditField, "CREDIT"},
                            {L::kBetField, "BET"},
                            {L::kMoneyField, "BALANCE"}};
    for (const Field& f : fields) {
        // The black ground reaches three pixels past the field at the sides and two above and
        // below, leaving the field itself free for the figures.
        c.FillRect(f.at.x - 3, f.at.y - 2, L::kFieldW + 6, L::kFieldH + 4, {0, 0, 0});
        c.StrokeRoundRect(f.at.x - 3.5, f.at.y - 2.5, L::kFieldW + 7, L::kFieldH + 5, 2, kChromeDark, 1);
        c.TextAt(f.label, f.at.x, f.at.y - 5, Face::SansBold, 8, kGold);
    }
    // The bill acceptor beside the bills, and the coin tray.
    c.FillRoundRect(4, 250, 86, 170, 6, kAcceptor);
    c.TextCentred("BILLS", 47, 246, Face::SansBold, 8, kGold);
    c.FillRoundRect(L::kTray.x - 5, L::kTray.y - 3, L::kPayoutSize + 10, L::kPayoutSize + 6, 6, {0, 0, 0});
    // Matches the ground colour of PayoutFrame, so the tray does not change shade when the payout
    // frames are drawn over it.
    c.FillRect(L::kTray.x, L::kTray.y, L::kPayoutSize, L::kPayoutSize, {30, 30, 40});
    // The button deck and the status strip.
    c.FillRoundRect(110, 402, 420, 60, 6, {12, 14, 40});
    c.FillRect(0, 464, 640, 16, {0, 0, 0});
    (void)cr;
    Image face = c.ToImage();
    face.Paste(Paytable(false), L::kPaytable.x, L::kPaytable.y);
    const char* coinLabels[3] = {"25c", "$1", "$5"};
    for (int i = 0; i < 3; ++i) {
        // Relies on the three coin rows being consecutive and in the order of coinLabels; the bill
        // rows below depend on the order of kBillValues in the same way.
        const Rect r = ButtonRect(L::kButtons, L::kRowCoin025 + i);
        face.Paste(CoinSpot(coinLabels[i], false), r.x, r.y);
    }
    for (int i = 0; i < 5; ++i) {
        const Rect r = ButtonRect(L::kButtons, L::kRowInsert1 + i);
        face.Paste(Bill(L::kBillValues[i], false, kAcceptor), r.x, r.y);
    }
    for (const PushRow& p : kPushRows) {
        const Rect r = ButtonRect(L::kButtons, p.row);
        // The bet max row is taller than its button, so the disabled look is drawn 42 high and set
        // 6 down, just as the sheet's other looks are. Otherwise the button would jump when its
        // look changes.
        Image disabled = RenderPushButton(p.label, r.w, p.row == L::kRowBetMax ? 42 : r.h,
                                          ButtonLook::Disabled, MachineStyle(p.face));
        face.Paste(disabled, r.x, r.y + (p.row == L::kRowBetMax ? 6 : 0));
    }
    for (int i = 0; i < 5; ++i)
        face.Paste(HoldButton(ButtonLook::Disabled), L::kHoldX[i], 371);
    const std::pair<int, const char*> icons[] = {
        {L::kRowHelp, "?"}, {L::kRowOptions, "OPT"}, {L::kRowExit, "EXIT"}};
    for (const auto& [row, label] : icons) {
        const Rect r = ButtonRect(L::kButtons, row);
        // Read before the icon is pasted: the cabinet is a gradient, so the colour for the icon's
        // corners has to be sampled at its own place.
        const Rgb under = RgbOf(face.At(r.x + 1, r.y + 1));
        face.Paste(RoundIcon(label, false, row == L::kRowExit ? Rgb{170, 30, 30} : Rgb{40, 80, 170}, under),
                   r.x, r.y);
    }
    return face;
}

// Frame f of the payout: coins dropping into the tray, a new one every frame.
Image PayoutFrame(int f)
{
    Canvas c(L::kPayoutSize, L::kPayoutSize);
    c.Clear({30, 30, 40});
    for (int i = 0; i < 4; ++i) {
        // The remainders wrap the coins round, keeping x in 8 to 34 and y in 6 to 35. Coin 2 in
        // frame 1 lands at x = 8 + 29 % 27 = 10 and y = 6 + 23 = 29.
        const double x = 8 + ((i * 11 + f * 7) % 27), y = 6 + ((f * 5 + i * 9) % 30);
        c.FillCircle(x, y, 6, kGold);
        c.StrokeCircle(x, y, 6, {150, 100, 10}, 1);
    }
    // Drawn last so that coins low in the picture sink behind the heap.
    c.FillRect(0, 36, L::kPayoutSize, 7, {200, 160, 40});
    return c.ToImage();
}

// The centre and radii are fixed numbers, reaching to about 31, so a change of kCoin's size needs
// a change here.
Image CoinSprite()
{
    Canvas c(L::kCoin.w, L::kCoin.h);
    c.Clear(kKey);
    c.FillCircle(16, 16, 14, {230, 180, 40});
    c.StrokeCircle(16, 16, 14, {130, 90, 10}, 1.5);
    c.StrokeCircle(16, 16, 10, {255, 230, 130}, 1);
    c.TextCentred("$", 16, 17, Face::SansBold, 13, {130, 80, 0});
    return FillClear(c.ToImage(), kKey);
}

// Each picture goes to the place the layout header gives it, under a name that the recipe later
// uses to tell some sprites apart.
SpriteSheet DrawSheet()
{
    SpriteSheet sheet("lumbra/GAMES/VP/res/Data.bmp", L::kSheetW, L::kSheetH, Rgb{20, 20, 24});
    sheet.Place("face", ToRect(L::kFace), DrawFace());
    for (const PushRow& p : kPushRows) {
        const auto& b = L::kButtons[static_cast<size_t>(p.row)];
        if (p.row != L::kRowBetMax) {
            PlacePushButtonLooks(sheet, p.label, b, MachineStyle(p.face));
            continue;
        }
        // Bet max is a 42-high button 6 rows down its keyed place.
        PlaceButtonLooks(sheet, p.label, b, [&](ButtonLook look) {
            // Starts as a full-size picture of the key colour, so the 6 rows above the button stay
            // keyed.
            Image out(b[lumbra::kBtnWidth], b[lumbra::kBtnHeight], Argb(kKey));
            out.Paste(RenderPushButton(p.label, b[lumbra::kBtnWidth], 42, look, MachineStyle(p.face)), 0, 6);
            return out;
        });
    }
    sheet.Place("hold enabled", {L::kHoldEnabled.x, L::kHoldEnabled.y, 47, 22},
                HoldButton(ButtonLook::Normal));
    sheet.Place("hold pressed", {L::kHoldPressed.x, L::kHoldPressed.y, 47, 22},
                HoldButton(ButtonLook::Pressed));
    Canvas held(L::kHeld.w, L::kHeld.h);
    held.Clear(kRed);
    held.StrokeRoundRect(0.5, 0.5, L::kHeld.w - 1, L::kHeld.h - 1, 2, {255, 255, 255}, 1);
    held.TextCentred("HELD", L::kHeld.w / 2.0, L::kHeld.h / 2.0 + 1, Face::SansBold, 10, {255, 255, 255});
    sheet.Place("held", ToRect(L::kHeld), held.ToImage());
    for (int i = 0; i < 5; ++i)
        sheet.Place("bill $" + std::to_string(L::kBillValues[i]),
                    {L::kBillLook[i].x, L::kBillLook[i].y, 32, 24}, Bill(L::kBillValues[i], true));
    const std::pair<L::Point, const char*> pressed[] = {
        {L::kHelpPressed, "?"}, {L::kOptionsPressed, "OPT"}, {L::kExitPressed, "EXIT"}};
    // The first letter E makes the icon red, matching the exit icon on the face; another label
    // starting with E would turn red as well.
    for (const auto& [at, label] : pressed)
        sheet.Place(
            std::string("icon pressed ") + label, {at.x, at.y, 35, 43},
            FillClear(RoundIcon(label, true, label[0] == 'E' ? Rgb{170, 30, 30} : Rgb{40, 80, 170}), kKey));
    sheet.Place("coin", ToRect(L::kCoin), CoinSprite());
    // The frames lie side by side from left to right, one kPayoutSize apart.
    for (int f = 0; f < L::kPayoutFrames; ++f)
        sheet.Place(
            "payout " + std::to_string(f),
            {L::kPayoutStrip.x + L::kPayoutSize * f, L::kPayoutStrip.y, L::kPayoutSize, L::kPayoutSize},
            PayoutFrame(f));
    const char* coinLabels[3] = {"25c", "$1", "$5"};
    for (int i = 0; i < 3; ++i)
        sheet.Place(std::string("coin selected ") + coinLabels[i],
                    {L::kCoinSelected[i].x, L::kCoinSelected[i].y, 53, 53}, CoinSpot(coinLabels[i], true));
    sheet.Place("lit pay table",
                {L::kLitPaytable.x, L::kLitPaytable.y, L::kPaytableSize.w, L::kPaytableSize.h},
                Paytable(true));

    CardStyle cs;
    cs.outside = {10, 70, 36};
    cs.back = {20, 40, 150};
    // The order is part of the card numbering and not free to change: suit index times 13 is added
    // to the value below.
    static constexpr Suit kSuits[4] = {Suit::Diamonds, Suit::Hearts, Suit::Clubs, Suit::Spades};
    const auto sprites = L::CardSprites();
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            // Cards run from 1, the ace of diamonds, to 52, the king of spades; the queen of clubs
            // is 12 + 26 = 38. Index 0 is not filled by this loop.
            const L::Point at = sprites[static_cast<size_t>(value + 13 * suit)];
            sheet.Place("card " + std::to_string(value + 13 * suit), {at.x, at.y, L::kCardW, L::kCardH},
                        RenderCardFace(L::kCardW, L::kCardH, value, kSuits[suit], cs));
        }
    sheet.Place("card back", {L::kCardBack.x, L::kCardBack.y, L::kCardW, L::kCardH},
                RenderCardBack(L::kCardW, L::kCardH, cs));

    RenderFittedFont(sheet, CellsOf(L::kFont), L::kLineHeight, kFontKey,
                     {.ink = {120, 255, 120}, .edge = {40, 140, 50}});
    // Comes after the last placement so that it covers the complete sheet.
    sheet.Check();
    return sheet;
}

// Needs the finished sheet, since AddPicture takes in its colours. The named colours and ramps are
// entered before the picture.
Palette VpPalette(const Image& sheet)
{
    PaletteBuilder p = CardTablePalette("videopoker", kKey, kFontKey);
    p.Named("screen", kScreen);
    p.Named("lit", kLitBack);
    p.Named("lit ink", kLitInk);
    p.Ramp("cabinet", kCabinetDark, {40, 56, 140}, 24);
    p.Ramp("gold", {90, 64, 16}, {255, 236, 150}, 16);
    p.Ramp("chrome", {40, 44, 56}, {230, 234, 244}, 14);
    p.Ramp("green", {4, 40, 20}, {140, 255, 140}, 14);
    p.AddPicture(sheet);
    return p.Build();
}

Image SlotPicture()
{
    // The lobby's game slot: the machine's screen with a royal flush and the name.
    constexpr int w = 256, h = 80;
    Image out = PlainSlotGround(w, h, {30, 40, 110}, kScreen, kGold, kKey);
    CardStyle cs;
    cs.outside = kScreen;
    for (int i = 0; i < 5; ++i) {
        // Gives 10, 11, 12, 13 and 1 from left to right, because the ace is card value 1 and not
        // 14.
        const int value = i == 0 ? 10 : i == 4 ? 1 : 10 + i;
        // Cards are 26 wide but 22 apart, so each overlaps the one before by 4, and every second
        // one sits 4 higher. The last ends at x = 124, clear of the name at 131.
        out.Paste(RenderCardFace(26, 36, value, Suit::Hearts, cs), 10 + 22 * i, 30 - (i % 2) * 4);
    }
    Canvas t(out);
    // The name is fitted to 118 pixels, so from x = 131 it ends by 249, within the 256-wide
    // picture.
    const double size = t.FittedSize("VIDEO POKER", Face::SerifBold, 22, 118);
    t.TextAt("VIDEO POKER", 133, 38, Face::SerifBold, size, {10, 0, 0});
    t.TextAt("VIDEO POKER", 131, 36, Face::SerifBold, size, kGold);
    t.TextCentred("Jacks or Better", 190, 56, Face::Sans, 11, kInk);
    // Done last, so that nothing drawn before can cover the keyed corners.
    return RoundSlotCorners(t.ToImage(), kKey);
}

} // namespace

// Order matters at the start: the sheet is drawn, the palette is built from it, and only then are
// both written. The hit map, icons, lobby picture, mod.inf and sounds that follow do not depend on
// the sheet.
CASINO_ASSET_RECIPE(VP)
{
    const std::string folder = kFolder, wav = kWav;
    SpriteSheet sheet = DrawSheet();
    const Palette palette = VpPalette(sheet.Picture());
    WriteModuleSheet(ctx, folder + "res/Data.bmp", sheet, palette, kKey, kFontKey, [](const std::string& e) {
        // Selects sprites with key colour round their shape. "coin" is compared whole because the
        // "coin selected" pictures start with the same word but are opaque.
        return e.rfind("bill", 0) == 0 || e.rfind("icon", 0) == 0 || e == "coin" ||
               e.rfind("BET MAX", 0) == 0;
    });

    // Hit map: every row with an area; a Hold row reaches up over its card.
    std::vector<HitButton> hits;
    // Row 0 is left out because a lookup returns 0 where there is no button.
    for (int row = 1; row < L::kButtonRows; ++row) {
        // A row without an area has zero width and gets no place in the map.
        const L::Rect a = L::HitArea(row);
        if (a.w > 0)
            hits.push_back({row, ToRect(a)});
    }
    WriteHitMap(ctx, folder + "res/BtnData.bmp", hits);

    WriteModuleIconFiles(ctx, folder, L::kIconId, L::kHandCursorId, {40, 60, 170}, "VP");

    const Image slot = SlotPicture();
    ctx.Picture(folder + "vpslot.bmp", slot,
                SlotPalette("videopoker slot", kKey, "blue", {4, 8, 40}, {60, 80, 180}, 16, slot));
    // The picture name here must stay the same as the file written just above, or the lobby would
    // be pointed at a missing picture.
    WriteModInf(ctx, folder,
                {"Video Poker", "Video Poker", "Loading Video Poker...", "videopoker", 4, "videopoker",
                 "vpslot.bmp"});

    // The machine's own sounds; button, CoinIn, CashOut and casino03.mid are shared with
    // other programs and written by the shared recipe.
    ctx.Sound(wav + "FlipCard.wav", StockSound("cardflip"));
    // These go to the wav folder common to the games, so the file names must not clash with
    // another program's sounds.
    ctx.Sound(wav + "Hold.wav", StockSound("holdclick"));
    ctx.Sound(wav + "VpBtn.wav", StockSound("machinebutton"));
}
