// Caribbean Poker's layout: every sprite-sheet point and size, the button table, the card
// slots, the stack places and the key pixels, once. The module blits from these values and
// the asset recipe (assets/recipes/cs) draws the sheet and the hit map from the same ones.
//
// The sheet ("res\Data.bmp", 698 x 983, 8-bit):
//   (0, 0)      640 x 480  the table; EraseRect restores from here at screen coordinates
//   (0, 481)               the bitmap font (the lobby's glyph cells), its key at (0, 481)
//   (389, 481)  32 x 24    chips $1, $5, $25, $100, $500, 34 pixels apart; the sprite key
//                          is the $1 chip's top-left pixel
//   (355, 523)  32 x 24    the half-dollar chip
//   (183, 523)             the win-text strip (text width + 7 by line height + 2)
//   (588, 499)  35 x 43    Exit, Help, Options pressed looks
//   (641, 1)    53 x 42    Deal enabled, (641, 44) pressed; Bet (641, 87) and (641, 130)
//   (641, 173)  53 x 73    back variant 0, (641, 247) back variant 1
//   (0, 548)    53 x 73    the 52 faces (CardSheet.h)
//   (0, 840)    106 x 42   New game enabled, (107, 840) pressed; Surrender (214, 840) and
//                          (321, 840)
//   (427, 840)             the deal frames (CardSheet.h)
//   (0, 882)    117 x 101  the win panel
// Every look that is "none" (disabled buttons and chips, enabled Options/Help/Exit) is the
// table itself.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/CardSheet.h"
#include "lumbra/framework/GlyphCells.h"

namespace lumbra::cs::layout {

using poker::SheetPoint;
using poker::SheetRect;
using Point = SheetPoint;
using Rect = SheetRect;

inline constexpr int kSheetW = 698, kSheetH = 983;
inline constexpr Rect kTable{0, 0, 640, 480};

// ---- Cards -----------------------------------------------------------------------------

using poker::kCardH;
using poker::kCardW;
inline constexpr int kSlots = 10;
// 0 to 4 the player's fan, 5 to 8 the dealer's cards 2 to 5, 9 the dealer's up card.
inline constexpr Point kSlot[kSlots] = {{350, 260}, {370, 250}, {390, 240}, {410, 230}, {430, 220},
                                        {180, 60},  {240, 60},  {300, 60},  {360, 60},  {420, 60}};
inline constexpr Point kDeck{37, 25};
// Collected cards fly here.
inline constexpr Point kDiscard{160, 0};

// ---- Chips -----------------------------------------------------------------------------

inline constexpr int kChipW = 32, kChipH = 24;
inline constexpr int kChipValues[5] = {1, 5, 25, 100, 500};
inline constexpr Point kChipSource[5] = {{389, 481}, {423, 481}, {457, 481}, {491, 481}, {525, 481}};
inline constexpr Point kHalfChipSource{355, 523};
inline constexpr Point kSpriteKeyPixel = kChipSource[0];
inline constexpr Point kFontKeyPixel{0, 481};
inline constexpr int kChipStackStep = 4;
inline constexpr int kJitterSize = 20;
// A stack shows at most this many chips (the erase area above the base is 60 pixels).
inline constexpr int kMaxStackChips = 16;

// Stack places: the base chip's point; the erase area from (x - 1, y - 60), 34 x 84.
inline constexpr Point kAnteStack{304, 236};
inline constexpr Point kBetStack{304, 320};
inline constexpr Point kAnteWinStack{260, 236};
inline constexpr Point kBetWinStack{260, 320};
inline constexpr int kStackAreaW = kChipW + 2, kStackAreaH = kChipH + 60, kStackAreaAbove = 60;
// The extra buffer a moving stack is drawn into.
inline constexpr int kStackBufferW = kChipW + 2, kStackBufferH = kChipH + 64, kStackBufferBase = 60;

// Payout flights: from the erase area's corner to the player's side or the dealer's.
inline constexpr Point kAnteWinFrom{259, 176}, kAnteFrom{303, 176}, kBetWinFrom{259, 260}, kBetFrom{303, 260};
inline constexpr Point kPlayerSide{70, 400}, kDealerSide{200, -100};

// ---- Win panel -------------------------------------------------------------------------

inline constexpr Rect kWinPanelSource{0, 882, 117, 101};
inline constexpr Point kWinPanelAt{169, 278};
inline constexpr Rect kWinPanelErase{169, 278, 117, 108};
inline constexpr Point kWinStripSource{183, 523};
inline constexpr Point kWinStripAt{175, 369};
inline constexpr Point kWinTextAt{179, 370};
// A bet win of more than this many chips shows as the panel.
inline constexpr int kPanelAboveChips = 15;

// ---- Buttons ---------------------------------------------------------------------------

inline constexpr int kButtonRows = 15;
inline constexpr int kRowStatusBar = 1, kRowOptions = 2, kRowHelp = 3;
inline constexpr int kRowChip1 = 4, kRowChip500 = 8;
inline constexpr int kRowDeal = 9, kRowSurrender = 10, kRowBet = 11, kRowAnte = 12, kRowExit = 13,
                     kRowNewGame = 14;

inline constexpr int kIconW = 35, kIconH = 43;
inline constexpr int kButtonW = 53, kWideButtonW = 106, kButtonH = 42;
inline constexpr Point kOptionsPressed{663, 499}, kHelpPressed{626, 499}, kExitPressed{588, 499};
inline constexpr Point kDealEnabled{641, 1}, kDealPressed{641, 44};
inline constexpr Point kBetEnabled{641, 87}, kBetPressed{641, 130};
inline constexpr Point kSurrenderEnabled{214, 840}, kSurrenderPressed{321, 840};
inline constexpr Point kNewGameEnabled{0, 840}, kNewGamePressed{107, 840};

namespace detail {
constexpr ButtonRow Spot(int32_t enabledAtStart)
{
    return HotSpotRow<Point>(enabledAtStart);
}
constexpr ButtonRow Icon(Point at, Point pressed)
{
    return KeyedRow<Point>(at, kNoLook<Point>, pressed, kIconW, kIconH, 1);
}
constexpr ButtonRow Chip(int i, Point at)
{
    return KeyedRow<Point>(at, kChipSource[i], kChipSource[i], kChipW, kChipH, 0);
}
constexpr ButtonRow Opaque(Point at, Point enabled, Point pressed, int32_t w)
{
    return OpaqueRow<Point>(at, enabled, pressed, w, kButtonH);
}
} // namespace detail

// Rows 1 (status line) and 12 (the ante circle) are hot spots that exist only in the hit
// map. Row 14 (New game) lies on row 10's place; the hit map carries 10 there.
inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {{
    detail::Spot(0),                                                                // 0: no button
    detail::Spot(1),                                                                // 1: status line
    detail::Icon({560, 399}, kOptionsPressed),                                      // 2: Options
    detail::Icon({522, 401}, kHelpPressed),                                         // 3: Help
    detail::Chip(0, {6, 346}),                                                      // 4: $1
    detail::Chip(1, {34, 366}),                                                     // 5: $5
    detail::Chip(2, {62, 386}),                                                     // 6: $25
    detail::Chip(3, {90, 406}),                                                     // 7: $100
    detail::Chip(4, {119, 427}),                                                    // 8: $500
    detail::Opaque({199, 413}, kDealEnabled, kDealPressed, kButtonW),               // 9: Deal
    detail::Opaque({267, 413}, kSurrenderEnabled, kSurrenderPressed, kWideButtonW), // 10: Surrender
    detail::Opaque({387, 413}, kBetEnabled, kBetPressed, kButtonW),                 // 11: Bet
    detail::Spot(0),                                                                // 12: ante circle
    detail::Icon({596, 400}, kExitPressed),                                         // 13: Exit
    detail::Opaque({267, 413}, kNewGameEnabled, kNewGamePressed, kWideButtonW),     // 14: New game
}};

inline constexpr const char* kTips[kButtonRows] = {
    nullptr,    "Info bar", "Options",   "Help", "Bet $1", "Bet $5", "Bet $25",         "Bet $100",
    "Bet $500", "Deal",     "Surrender", "Bet",  nullptr,  "Exit",   "Start a new game"};

// Hit-map areas of the two hot spots and the circles printed on the felt.
inline constexpr Rect kStatusBarArea{6, 467, 580, 13};
inline constexpr Rect kAnteArea{288, 210, 64, 60};
inline constexpr Point kAnteCircleCentre{320, 248};
inline constexpr Point kBetCircleCentre{320, 332};
inline constexpr int kCircleRadius = 30;

// ---- Text ------------------------------------------------------------------------------

inline constexpr Point kMoneyField{18, 434};
inline constexpr Rect kMoneyArea{18, 434, 80, 13};
inline constexpr Rect kStatusLine{6, 467, 580, 13};
inline constexpr Rect kModeArea{590, 467, 50, 13};
inline constexpr int kLineHeight = kGlyphLineHeight;
inline constexpr std::array<GlyphCell, 94> kFont = GlyphCellsOf();

// The pay table printed on the felt (from the server's multipliers).
inline constexpr Point kPayTableAt{480, 20};

// ---- Animation -------------------------------------------------------------------------

inline constexpr int kDealSteps = 10;
inline constexpr int kTurnWait = 10;

} // namespace lumbra::cs::layout
