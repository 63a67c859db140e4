// Pai Gow Poker's layout: every sprite-sheet point and size, the button table, the card
// places, the stack places and the key pixels, once. The module blits from these values
// and the asset recipe (assets/recipes/pg) draws the sheet and the hit map from the same.
//
// The sheet ("res\Data.bmp", 698 x 971, 8-bit):
//   (0, 0)      640 x 480  the table; EraseRect restores from here at screen coordinates
//   (0, 481)               the bitmap font (the lobby's glyph cells), its key at (0, 481)
//   (389, 481)  32 x 24    chips $1, $5, $25, $100, $500, 34 pixels apart; the sprite key
//                          is the $1 chip's top-left pixel
//   (355, 523)  32 x 24    the fraction chip
//   (588, 499)  35 x 43    Exit, Help, Options pressed looks
//   (641, 1)    53 x 42    Deal enabled, (641, 44) pressed; Done (641, 87) and (641, 130)
//   (641, 173)  53 x 73    back design 0, (641, 247) back design 1, (641, 321) the joker
//   (0, 548)    53 x 73    the 52 faces (CardSheet.h)
//   (0, 840)    106 x 42   New game enabled, (107, 840) pressed
//   (176, 840)             the deal frames (CardSheet.h)
// Every look that is "none" (disabled buttons and chips, enabled Options/Help/Exit) is the
// table itself.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/CardSheet.h"
#include "lumbra/framework/GlyphCells.h"

namespace lumbra::pg::layout {

using poker::SheetPoint;
using poker::SheetRect;
using Point = SheetPoint;
using Rect = SheetRect;

inline constexpr int kSheetW = 698, kSheetH = 971;
inline constexpr Rect kTable{0, 0, 640, 480};

// ---- Cards -----------------------------------------------------------------------------

using poker::kCardH;
using poker::kCardW;
inline constexpr int kHandCards = 7;
inline constexpr int kJokerCard = 52;
inline constexpr Point kJokerSource{641, 321};

// The sheet point of card c: the faces of CardSheet.h, the joker 52; anything else the
// first back (a picture that exists).
constexpr Point FaceSource(int card)
{
    return card == kJokerCard ? kJokerSource : poker::FaceSource(card);
}

inline constexpr Point kDeck{41, 25};
inline constexpr Point kFlightStart{48, 25};
inline constexpr Point kPlayerSlot[kHandCards] = {{120, 268}, {178, 295}, {236, 305}, {294, 309},
                                                  {352, 305}, {410, 295}, {468, 268}};
inline constexpr Point kDealerSlot[kHandCards] = {{236, 46}, {253, 46}, {270, 46}, {287, 46},
                                                  {304, 46}, {321, 46}, {338, 46}};
inline constexpr Point kLowSpot[2] = {{269, 215}, {326, 215}};
inline constexpr Point kPlayerHigh[5] = {{259, 305}, {278, 305}, {297, 305}, {316, 305}, {335, 305}};
inline constexpr Point kDealerHigh[5] = {{168, 46}, {187, 46}, {206, 46}, {225, 46}, {244, 46}};
inline constexpr Point kDealerLow[2] = {{347, 46}, {366, 46}};
// Every card of a fan but the last shows this much of its left side.
inline constexpr int kFanSlice = 19;
// The dealer's face-down pair slides from x 321 to the low places; the five from their
// first slot to the high places.
inline constexpr int kPairFromX = 321;
// Collected piles fly here.
inline constexpr Point kDiscard{160, 0};

// The face-down strips built at the remap: five backs and two backs a fan slice apart.
inline constexpr int kFiveStripW = kFanSlice * 4 + kCardW, kTwoStripW = kFanSlice + kCardW;
static_assert(kFiveStripW == 129 && kTwoStripW == 72);

// ---- Chips -----------------------------------------------------------------------------

inline constexpr int kChipW = 32, kChipH = 24;
inline constexpr int kChipValues[5] = {1, 5, 25, 100, 500};
inline constexpr Point kChipSource[5] = {{389, 481}, {423, 481}, {457, 481}, {491, 481}, {525, 481}};
inline constexpr Point kFractionChipSource{355, 523};
inline constexpr Point kSpriteKeyPixel = kChipSource[0];
inline constexpr Point kFontKeyPixel{0, 481};
inline constexpr int kChipStackStep = 4;
inline constexpr int kJitterRows = 12, kJitterSize = 20;
inline constexpr int kBetJitterRow = 0, kWinJitterRow = 1;
// A stack's area reaches 60 pixels above its base: at most 16 chips show.
inline constexpr int kStackAreaAbove = 60;
inline constexpr int kMaxStackChips = kStackAreaAbove / kChipStackStep + 1;
inline constexpr int kStackAreaW = kChipW + 2, kStackAreaH = kChipH + kStackAreaAbove;

inline constexpr Point kBetStack{304, 154};
inline constexpr Point kBetStackArea{kBetStack.x - 1, kBetStack.y - kStackAreaAbove};
inline constexpr Point kWinStack{185, 276};
// The buffer a moving stack is drawn into.
inline constexpr int kStackBufferW = 408, kStackBufferH = 88;

// Payout flights: the area restored, the stack's corner, where it goes, in how many frames.
inline constexpr Rect kWinRestore{180, 220, 50, 95};
inline constexpr Point kWinFrom{184, 216};
inline constexpr Rect kBetRestore{300, 90, 45, 100};
inline constexpr Point kBetFrom = kBetStackArea;
inline constexpr Point kPlayerSide{80, 300}, kDealerSide{300, 2};
inline constexpr int kToPlayerFrames = 9, kToDealerFrames = 7;

// ---- Buttons ---------------------------------------------------------------------------

inline constexpr int kButtonRows = 23;
inline constexpr int kRowStatusBar = 1, kRowOptions = 2, kRowHelp = 3;
inline constexpr int kRowChip1 = 4, kRowChip500 = 8;
inline constexpr int kRowDeal = 9, kRowDone = 10, kRowNewGame = 11, kRowBetArea = 12, kRowExit = 13;
// The player's cards 1 to 7 (deal order) are rows 14 to 20, the low spots 21 and 22.
inline constexpr int kRowFirstCard = 14, kRowLastCard = 20, kRowLowFirst = 21, kRowLowSecond = 22;

inline constexpr int kIconW = 35, kIconH = 43;
inline constexpr int kButtonW = 53, kWideButtonW = 106, kButtonH = 42;
inline constexpr Point kOptionsPressed{663, 499}, kHelpPressed{626, 499}, kExitPressed{588, 499};
inline constexpr Point kDealEnabled{641, 1}, kDealPressed{641, 44};
inline constexpr Point kDoneEnabled{641, 87}, kDonePressed{641, 130};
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

// Rows 1, 12 and 14 to 22 are hot spots that exist only in the hit map.
inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {{
    detail::Spot(0),                                                            // 0: no button
    detail::Spot(1),                                                            // 1: status line
    detail::Icon({560, 399}, kOptionsPressed),                                  // 2: Options
    detail::Icon({522, 401}, kHelpPressed),                                     // 3: Help
    detail::Chip(0, {6, 346}),                                                  // 4: $1
    detail::Chip(1, {34, 366}),                                                 // 5: $5
    detail::Chip(2, {62, 386}),                                                 // 6: $25
    detail::Chip(3, {90, 406}),                                                 // 7: $100
    detail::Chip(4, {119, 427}),                                                // 8: $500
    detail::Opaque({199, 413}, kDealEnabled, kDealPressed, kButtonW),           // 9: Deal
    detail::Opaque({390, 413}, kDoneEnabled, kDonePressed, kButtonW),           // 10: Done
    detail::Opaque({267, 413}, kNewGameEnabled, kNewGamePressed, kWideButtonW), // 11: New game
    detail::Spot(0),                                                            // 12: bet area
    detail::Icon({596, 400}, kExitPressed),                                     // 13: Exit
    detail::Spot(0),
    detail::Spot(0),
    detail::Spot(0),
    detail::Spot(0), // 14-17: cards 1-4
    detail::Spot(0),
    detail::Spot(0),
    detail::Spot(0), // 18-20: cards 5-7
    detail::Spot(0),
    detail::Spot(0), // 21, 22: low spots
}};

inline constexpr const char* kToSecond = "Move card to 2nd hand";
inline constexpr const char* kToHighest = "Move card to highest";
inline constexpr const char* kTips[kButtonRows] = {nullptr,
                                                   "Info bar",
                                                   "Options",
                                                   "Help",
                                                   "Bet $1",
                                                   "Bet $5",
                                                   "Bet $25",
                                                   "Bet $100",
                                                   "Bet $500",
                                                   "Deal",
                                                   "Done with 2nd hand",
                                                   "Start a new game",
                                                   nullptr,
                                                   "Exit",
                                                   kToSecond,
                                                   kToSecond,
                                                   kToSecond,
                                                   kToSecond,
                                                   kToSecond,
                                                   kToSecond,
                                                   kToSecond,
                                                   kToHighest,
                                                   kToHighest};

// Hit-map areas of the hot spots and the marks printed on the felt.
inline constexpr Rect kStatusBarArea{6, 467, 580, 13};
inline constexpr Point kBetCircleCentre{320, 150};
inline constexpr int kBetCircleRadius = 34;
inline constexpr Rect kBetArea{286, 116, 68, 68};

// ---- Text ------------------------------------------------------------------------------

inline constexpr Point kMoneyField{18, 434};
inline constexpr Rect kMoneyArea{18, 434, 80, 13};
inline constexpr Rect kStatusLine{6, 467, 580, 13};
inline constexpr int kLineHeight = kGlyphLineHeight;
inline constexpr std::array<GlyphCell, 94> kFont = GlyphCellsOf();

// ---- Animation -------------------------------------------------------------------------

inline constexpr int kDealFrames = 10;
inline constexpr int kSlideFrames = 10;
// A shown card every ninth tick.
inline constexpr int kShowEvery = 9;
// Frames of a card moved to or from the 2nd hand, by deal position.
inline constexpr int kMoveFrames[kHandCards] = {10, 8, 6, 6, 6, 8, 10};
inline constexpr int kCollectFrames = 4, kDealerCollectFrames = 6;

// ---- Resources -------------------------------------------------------------------------

inline constexpr int kIconId = 133, kHandCursorId = 106;

} // namespace lumbra::pg::layout
