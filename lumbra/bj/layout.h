// Black Jack's layout: every sprite-sheet position, size and button row, and the table
// places the game draws at, once. The module blits from these points and the asset recipe
// (assets/recipes/bj) draws the sheet and the hit map from the same values.
//
// The sheet ("res\Data.bmp", 800 x 900, 8-bit):
//   (0, 0)      640 x 480  the table; EraseRect restores from here at screen coordinates
//   (640, 0)    53 x 42    Split, Double, Stand, Hit, Deal enabled looks, one under another
//   (640, 210)  53 x 42    the same five pressed looks
//   (640, 420)  53 x 73    the card back (card index 0)
//   (700, 0)               the bitmap font, rows of at most 100 pixels
//   (1, 525)    19 x 19    the hand marker, 8 frames 23 pixels apart
//   (183, 523)             the total-label box, 160 x 15 (the widest label fits)
//   (355, 523)  32 x 24    the half-dollar chip
//   (389, 481)  32 x 24    chips $1, $5, $25, $100, $500, 34 pixels apart
//   (588, 499)  35 x 43    Exit, Help, Options pressed looks, 37 to 38 pixels apart
//   (0, 548)    53 x 73    the 52 faces: a row per suit, ace to king
//   (0, 840)    53 x 42    New game enabled, (54, 840) pressed
// Every look that is "none" (disabled buttons and chips, enabled Options/Help/Exit) is the
// table itself: the table picture shows empty button plates, empty chip slots and the
// three icons where those rows stand.
//
// The sprite key is one colour, read from the $1 chip's first pixel; the hand marker's
// first pixel (1, 525) holds it too. The font has its own key, read from the blank's cell.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"

namespace lumbra::bj::layout {

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x, y;
};

inline constexpr int kSheetW = 800, kSheetH = 900;
// The window icon and the hand cursor, by the resource ids of the module's row.
inline constexpr int kIconId = 133, kHandCursorId = 106;
inline constexpr Rect kTable{0, 0, 640, 480};

// ---- Cards -------------------------------------------------------------------------

inline constexpr int kCardW = 53, kCardH = 73;
inline constexpr Point kCardBack{640, 420};

// Suits as the card tags number them.
inline constexpr int kDiamonds = 0, kHearts = 1, kClubs = 2, kSpades = 3;
inline constexpr int kSuitRowY[4] = {767, 621, 694, 548}; // by suit
inline constexpr int kFacesTop = 548;                     // the spades row; clubs row ends at 840

// The sheet point of a card picture: index 13 x suit + value (1 to 52), 0 the back.
// Anything outside 0 to 52 gives the back.
constexpr Point CardSource(int index)
{
    if (index < 1 || index > 52)
        return kCardBack;
    const int suit = (index - 1) / 13, value = (index - 1) % 13 + 1;
    return {kCardW * (value - 1), kSuitRowY[suit]};
}
constexpr int CardIndex(int suit, int value)
{
    return 13 * suit + value;
}

// ---- Chips ---------------------------------------------------------------------------

inline constexpr int kChipW = 32, kChipH = 24;
inline constexpr int kChipValues[5] = {1, 5, 25, 100, 500};
inline constexpr Point kChipSource[5] = {{389, 481}, {423, 481}, {457, 481}, {491, 481}, {525, 481}};
inline constexpr Point kHalfChipSource{355, 523};
// The sprite key colour is this pixel's (the $1 chip's corner, outside its ellipse).
inline constexpr Point kSpriteKeyPixel = kChipSource[0];
// Each chip of a stack is painted this many pixels above the one below.
inline constexpr int kChipStackStep = 4;

// ---- Total label, hand marker, result marker ---------------------------------------

// The label box: drawn opaque, text width + 7 by line height + 2, from its top-left.
inline constexpr Rect kLabelBox{183, 523, 160, 15};
inline constexpr int kMarkerSize = 19;
inline constexpr int kMarkerFrames = 8;
inline constexpr Point kMarkerSource{1, 525}; // frame f at x + kMarkerStep * f
inline constexpr int kMarkerStep = 23;
inline constexpr Point kMarkerKeyPixel{1, 525};
inline constexpr int kMarkerBounce[11] = {0, 3, 6, 8, 9, 10, 10, 9, 8, 6, 3};
// Over the first split hand (right) and the second (left); the hand marker bobs up from
// here.
inline constexpr Point kResultMarker[2] = {{453, 326}, {163, 326}};

// ---- Buttons -------------------------------------------------------------------------

inline constexpr int kButtonW = 53, kButtonH = 42;
inline constexpr int kIconW = 35, kIconH = 43;
inline constexpr int kButtonRows = 17;

inline constexpr int kRowStatusBar = 1, kRowOptions = 2, kRowHelp = 3;
inline constexpr int kRowChip1 = 4, kRowChip500 = 8;
inline constexpr int kRowSplit = 9, kRowDouble = 10, kRowStand = 11, kRowHit = 12, kRowDeal = 13;
inline constexpr int kRowRebet = 14, kRowExit = 15, kRowNewGame = 16;

// Enabled and pressed looks of the five action buttons (Split to Deal).
inline constexpr Point kActionEnabled[5] = {{640, 0}, {640, 42}, {640, 84}, {640, 126}, {640, 168}};
inline constexpr Point kActionPressed[5] = {{640, 210}, {640, 252}, {640, 294}, {640, 336}, {640, 378}};
inline constexpr Point kNewGameEnabled{0, 840}, kNewGamePressed{54, 840};
inline constexpr Point kExitPressed{588, 499}, kHelpPressed{626, 499}, kOptionsPressed{663, 499};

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
constexpr ButtonRow Action(int i, int x)
{
    return OpaqueRow<Point>({x, 404}, kActionEnabled[i], kActionPressed[i], kButtonW, kButtonH);
}
} // namespace detail

// The button table. Rows 1 (status bar) and 14 (re-bet and take away) are hot spots whose
// areas exist only in the hit map (kStatusBarArea, kRebetArea). Row 16 (New game) shares
// row 9's place; the hit map carries 9 there and the mouse handling turns it into 16.
inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {{
    detail::Spot(0),                           // 0: no button
    detail::Spot(1),                           // 1: status bar
    detail::Icon({560, 399}, kOptionsPressed), // 2: Options
    detail::Icon({522, 401}, kHelpPressed),    // 3: Help
    detail::Chip(0, {16, 338}),                // 4: $1
    detail::Chip(1, {43, 357}),                // 5: $5
    detail::Chip(2, {72, 378}),                // 6: $25
    detail::Chip(3, {100, 398}),               // 7: $100
    detail::Chip(4, {128, 418}),               // 8: $500
    detail::Action(0, 195),                    // 9: Split
    detail::Action(1, 257),                    // 10: Double
    detail::Action(2, 319),                    // 11: Stand
    detail::Action(3, 381),                    // 12: Hit
    detail::Action(4, 443),                    // 13: Deal
    detail::Spot(0),                           // 14: re-bet and take away
    detail::Icon({596, 400}, kExitPressed),    // 15: Exit
    OpaqueRow<Point>({195, 404}, kNewGameEnabled, kNewGamePressed, kButtonW, kButtonH), // 16: New game
}};

// Hit-map areas of the two hot spots: the status line along the bottom and the player's
// betting circle (a click there bets the last sum again, a right click takes a chip).
inline constexpr Rect kStatusBarArea{0, 464, 640, 16};
inline constexpr Rect kRebetArea{284, 288, 68, 60};
// The betting circle printed on the felt around the single hand's stake.
inline constexpr Point kBetCircleCentre{318, 320};

// ---- Text ----------------------------------------------------------------------------

// The money display (ShowMoney) and the status line with the mode text at its end.
inline constexpr Rect kMoneyArea{18, 434, 80, 13};
inline constexpr Rect kStatusLine{6, 467, 580, 13};
inline constexpr Rect kModeArea{590, 467, 50, 13};

// Bitmap font: characters 32 to 125, line height 13, a bold sans face with a one-pixel
// shadow; each cell's width is the face's advance (the drawing adds one pixel per
// character).
inline constexpr int kLineHeight = 13;
inline constexpr Point kFontOrigin{700, 0};
inline constexpr int kFontRowWidth = 100;
inline constexpr int kGlyphWidths[94] = {
    3,  3, 5, 6, 6, 9, 8, 3,  4, 4, 4, 6, 3, 4,  3, 3, // space to /
    6,  6, 6, 6, 6, 6, 6, 6,  6, 6, 3, 3, 6, 6,  6, 7, // 0 to ?
    11, 8, 7, 8, 7, 6, 6, 8,  7, 3, 6, 7, 7, 10, 7, 8, // @ to O
    7,  8, 7, 7, 7, 7, 8, 10, 7, 7, 7, 4, 3, 4,  6, 6, // P to _
    4,  6, 7, 6, 7, 7, 4, 7,  7, 3, 3, 7, 3, 11, 7, 7, // ` to o
    7,  7, 5, 7, 4, 7, 6, 10, 6, 6, 6, 4, 3, 4,        // p to }
};

struct GlyphCell {
    int x, y, width;
};

constexpr std::array<GlyphCell, 94> MakeFont()
{
    std::array<GlyphCell, 94> cells{};
    int x = kFontOrigin.x, y = kFontOrigin.y;
    for (int i = 0; i < 94; ++i) {
        const int w = kGlyphWidths[i];
        if (x + w > kFontOrigin.x + kFontRowWidth) {
            x = kFontOrigin.x;
            y += kLineHeight;
        }
        cells[i] = {x, y, w};
        x += w;
    }
    return cells;
}
inline constexpr std::array<GlyphCell, 94> kFont = MakeFont();
// The font's key colour is read here (the blank's cell).
inline constexpr Point kFontKeyPixel{kFont[0].x, kFont[0].y};

// ---- Table places --------------------------------------------------------------------

// Display positions: 1 first split hand (right), 2 second split hand (left), 3 the single
// hand, 4 the dealer.
inline constexpr int kFirstSplitHand = 1, kSecondSplitHand = 2, kSingleHand = 3, kDealer = 4;

// Place of the k-th card (k from 1) of a position, and of the total label of a hand of k
// cards.
constexpr Point CardPlace(int position, int k)
{
    switch (position) {
    case kFirstSplitHand:
        return {420 + 12 * k, 240 - 8 * k};
    case kSecondSplitHand:
        return {130 + 12 * k, 240 - 8 * k};
    case kSingleHand:
        return {325 + 12 * k, 230 - 8 * k};
    default:
        return {250 + 15 * k, 40};
    }
}
constexpr Point LabelPlace(int position, int k)
{
    const Point card = CardPlace(position, k);
    return {card.x + 61, card.y};
}

inline constexpr Point kShoe{505, 0};          // every dealt card starts here
inline constexpr Point kDiscard{35, 30};       // collected cards go here
inline constexpr Point kHoleCard{280, 40};     // the dealer's face-down card
inline constexpr Point kHoleLabel{341, 40};    // the dealer's label beside it
inline constexpr Point kHoleLabelOld{326, 40}; // erased when the face-down card flies in

// Where CollectStep picks the i-th card (from 0) of a position: 0 dealer, 1 single hand,
// 2 first split hand, 3 second split hand.
constexpr Point CollectPlace(int position, int i)
{
    switch (position) {
    case 0:
        return {265 + 15 * i, 40};
    case 1:
        return {337 + 12 * i, 222 - 8 * i};
    case 2:
        return {432 + 12 * i, 232 - 8 * i};
    default:
        return {142 + 12 * i, 232 - 8 * i};
    }
}

// The split: the second card moves left, the first right.
inline constexpr Point kSplitSecondFrom{349, 214}, kSplitSecondTo{142, 232};
inline constexpr Point kSplitFirstFrom{337, 222}, kSplitFirstTo{432, 232};

// Chip spots: the point is where the lowest chip of the stack is painted; the number is
// the jitter stack. Without a split only the first three are used.
inline constexpr int kSpotCount = 6;
inline constexpr int kBetSpot1 = 0, kDoubleSpot1 = 1, kInsuranceSpot1 = 2, kBetSpot2 = 3, kDoubleSpot2 = 4,
                     kInsuranceSpot2 = 5;
inline constexpr Point kSpotNoSplit[kSpotCount] = {{302, 308}, {260, 308}, {270, 225},
                                                   {0, 0},     {0, 0},     {0, 0}};
inline constexpr Point kSpotSplit[kSpotCount] = {{339, 308}, {379, 308}, {445, 170},
                                                 {263, 308}, {223, 308}, {150, 170}};
// EraseChipStacks restores this much from (spot x - 1, spot y - 60).
inline constexpr int kStackAreaW = 34, kStackAreaH = 84, kStackAreaAbove = 60;

// The chip buffer: 12 slots of 34 x 88 side by side, the lowest chip at y 60 of a slot.
inline constexpr int kChipSlots = 12, kChipSlotW = 34, kChipSlotH = 88, kChipSlotBase = 60;
inline constexpr int kChipBufferW = 408, kChipBufferH = kChipH + 64;
inline constexpr int kJitterStacks = 12, kJitterPerStack = 20;

// Chip flights: the dealer's side above the table's top edge and the player's side beside
// the chip rack.
inline constexpr Point kDealerSide{165, -84};
inline constexpr Point kPlayerSide{70, 336};

// ---- Animation -----------------------------------------------------------------------

inline constexpr int kDealFrames = 13, kChipMoveFrames = 10, kSplitFrames = 10, kCollectFrames = 5;
inline constexpr int kMaxMoves = 21;

} // namespace lumbra::bj::layout
