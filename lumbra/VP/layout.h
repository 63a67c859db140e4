// Video Poker's layout: every sprite-sheet point, size and button row, and the machine's
// screen places, once. The module draws from these values and the asset recipe
// (assets/recipes/VP) paints the sheet and the hit map from the same ones.
//
// The sheet ("res\Data.bmp", 694 x 978, 8-bit):
//   (0, 0)      640 x 480  the machine face with the unlit pay table at (157, 121)
//   (640, 0)    53 x 42    Cash out, Bet 1 coin, Deal enabled; (640, 126) the pressed looks
//   (640, 325)  53 x 73    the card back
//   (640, 398)  53 x 52    Bet max coins enabled; (640, 451) pressed
//   (0, 481)               the bitmap font in the lobby's cell layout (GlyphCells.h)
//   (0, 523)    47 x 22    Hold pressed; (49, 523) enabled
//   (99, 525)   44 x 15    HELD
//   (389, 481)  32 x 24    the bills $1 to $500, 34 apart
//   (561, 487)  35 x 43    Help pressed; (598, 487) Options pressed; (167, 886) Exit pressed
//   (642, 514)  32 x 32    the falling coin
//   (0, 548)    53 x 73    the 52 faces, a row per suit, ace to king
//   (0, 840)    43 x 43    the payout coin strip, 8 frames side by side
//   (0, 884)    53 x 53    the selected $5, $1, $0.25 pictures
//   (361, 843)  326 x 135  the lit pay table
// The disabled looks and the enabled looks of Help, Options and Exit are the face itself.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/GlyphCells.h"

namespace lumbra::vp::layout {

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x, y;
};

inline constexpr int kSheetW = 694, kSheetH = 978;
// The window icon and the hand cursor of the module's row (res/icon135.bmp, res/cursor132.bmp).
inline constexpr int kIconId = 135, kHandCursorId = 132;
inline constexpr Rect kFace{0, 0, 640, 480};

// ---- Cards -----------------------------------------------------------------------------

inline constexpr int kCardW = 53, kCardH = 73;
inline constexpr int kSlots = 5;
inline constexpr Point kCardBack{640, 325};
inline constexpr int kSuitRowY[4] = {767, 621, 694, 548}; // diamonds, hearts, clubs, spades
inline constexpr int kSpriteCount = 53;

// Index 0 the back, value + 13 x suit a face (value 1-13, suit 0-3).
constexpr std::array<Point, kSpriteCount> CardSprites()
{
    std::array<Point, kSpriteCount> t{};
    t[0] = kCardBack;
    for (int suit = 0; suit < 4; ++suit)
        for (int value = 1; value <= 13; ++value)
            t[static_cast<std::size_t>(value + 13 * suit)] = {kCardW * (value - 1), kSuitRowY[suit]};
    return t;
}

constexpr Point SlotPlace(int slot)
{
    return {156 + 68 * slot, 267};
}
constexpr Point RotatedPlace(int slot)
{
    return {156 + 68 * slot, 268};
}
constexpr Point HeldPlace(int slot)
{
    return {160 + 68 * slot, 296};
}
inline constexpr Rect kHeld{99, 525, 44, 15};

// ---- Pay table -------------------------------------------------------------------------

inline constexpr Point kPaytable{157, 121};
inline constexpr Point kLitPaytable{361, 843}; // the lit look of an area: its relative point plus this
inline constexpr Rect kPaytableSize{0, 0, 326, 135};
inline constexpr Rect kCoinColumn[5] = {
    {110, 0, 42, 135}, {153, 0, 42, 135}, {197, 0, 41, 135}, {240, 0, 40, 135}, {282, 0, 44, 135}};
// Ranks 1 to 9 (index rank - 1).
inline constexpr Rect kRankRow[9] = {{0, 117, 109, 17}, {0, 104, 109, 17}, {0, 92, 109, 14},
                                     {0, 75, 109, 17},  {0, 60, 109, 17},  {0, 45, 109, 17},
                                     {0, 34, 109, 14},  {0, 19, 109, 15},  {0, 3, 109, 17}};
inline constexpr const char* kRankNames[9] = {"JACKS OR BETTER", "TWO PAIR",       "THREE OF A KIND",
                                              "STRAIGHT",        "FLUSH",          "FULL HOUSE",
                                              "FOUR OF A KIND",  "STRAIGHT FLUSH", "ROYAL FLUSH"};
inline constexpr int kBlinkPeriod = 50, kBlinkLitFrom = 49, kBlinkLitTo = 26;

// ---- Money panel -----------------------------------------------------------------------

inline constexpr int kFieldW = 80, kFieldH = 13;
inline constexpr Point kMoneyField{12, 440};
inline constexpr Point kWinField{192, 348};
inline constexpr Point kCreditField{325, 348};
inline constexpr Point kBetField{456, 348};
inline constexpr int kBillValues[5] = {1, 5, 25, 100, 500};

// ---- Coins -----------------------------------------------------------------------------

inline constexpr Rect kCoinInArea{130, 36, 90, 90};
inline constexpr int kCoinClipRows = 74;
inline constexpr Rect kCoin{642, 514, 32, 32};
inline constexpr Point kCoinOffsets[18] = {{0, 1},   {2, 1},   {4, 1},   {6, 2},   {8, 2},   {10, 3},
                                           {12, 4},  {14, 5},  {16, 6},  {18, 8},  {20, 11}, {22, 15},
                                           {24, 19}, {26, 25}, {28, 32}, {30, 40}, {32, 49}, {34, 59}};
inline constexpr Point kTray{299, 419};
inline constexpr int kPayoutSize = 43, kPayoutFrames = 8;
inline constexpr Point kPayoutStrip{0, 840};

// ---- Buttons ---------------------------------------------------------------------------

inline constexpr int kButtonRows = 23;
inline constexpr int kRowStatusBar = 1, kRowHelp = 2, kRowOptions = 3;
inline constexpr int kRowInsert1 = 4, kRowInsert500 = 8;
inline constexpr int kRowCashOut = 9, kRowBetOne = 10, kRowDeal = 11, kRowBetMax = 12;
inline constexpr int kRowHold1 = 13, kRowHold5 = 17;
inline constexpr int kRowCoin025 = 18, kRowCoin1 = 19, kRowCoin5 = 20, kRowExit = 22;
inline constexpr double kCoinValues[3] = {0.25, 1.0, 5.0}; // rows 18, 19, 20

inline constexpr Point kBillLook[5] = {{389, 481}, {423, 481}, {457, 481}, {491, 481}, {525, 481}};
inline constexpr Point kHoldEnabled{49, 523}, kHoldPressed{0, 523};
inline constexpr Point kHelpPressed{561, 487}, kOptionsPressed{598, 487}, kExitPressed{167, 886};
inline constexpr Point kCoinSelected[3] = {{110, 884}, {55, 884}, {0, 884}}; // $0.25, $1, $5
inline constexpr int kHoldX[5] = {155, 225, 295, 366, 435};

inline constexpr const char* kHoverTexts[kButtonRows] = {nullptr,
                                                         "Status bar",
                                                         "Help",
                                                         "Options",
                                                         "Insert $1",
                                                         "Insert $5",
                                                         "Insert $25",
                                                         "Insert $100",
                                                         "Insert $500",
                                                         "Cash out",
                                                         "Bet 1 coin",
                                                         "Deal",
                                                         "Bet max coins",
                                                         "Hold card 1",
                                                         "Hold card 2",
                                                         "Hold card 3",
                                                         "Hold card 4",
                                                         "Hold card 5",
                                                         "Set the coin value to $0.25",
                                                         "Set the coin value to $1",
                                                         "Set the coin value to $5",
                                                         nullptr,
                                                         "Exit"};

namespace detail {
inline constexpr Point kNone{-1, -1};
constexpr ButtonRow Row(int32_t kind, Point at, Point enabled, Point pressed, int32_t w, int32_t h,
                        int32_t on)
{
    return {kind,      at.x,      at.y, kNone.x, kNone.y, enabled.x, enabled.y,
            pressed.x, pressed.y, w,    h,       on,      0,         kButtonNeverShown};
}
constexpr ButtonRow Spot(int32_t on, Point at = {0, 0}, int32_t w = 0, int32_t h = 0)
{
    return Row(kButtonHotSpot, at, kNone, kNone, w, h, on);
}
} // namespace detail

inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {{
    detail::Spot(0),                                                                     // 0
    detail::Spot(1, {0, 464}, 640, 16),                                                  // 1 status bar
    detail::Row(kButtonKeyed, {600, 356}, detail::kNone, kHelpPressed, 35, 43, 1),       // 2 Help
    detail::Row(kButtonKeyed, {564, 407}, detail::kNone, kOptionsPressed, 35, 43, 1),    // 3 Options
    detail::Row(kButtonKeyed, {9, 265}, kBillLook[0], kBillLook[0], 32, 24, 0),          // 4 $1
    detail::Row(kButtonKeyed, {18, 296}, kBillLook[1], kBillLook[1], 32, 24, 0),         // 5 $5
    detail::Row(kButtonKeyed, {28, 325}, kBillLook[2], kBillLook[2], 32, 24, 0),         // 6 $25
    detail::Row(kButtonKeyed, {37, 356}, kBillLook[3], kBillLook[3], 32, 24, 0),         // 7 $100
    detail::Row(kButtonKeyed, {49, 387}, kBillLook[4], kBillLook[4], 32, 24, 0),         // 8 $500
    detail::Row(kButtonOpaque, {127, 414}, {640, 0}, {640, 126}, 53, 42, 0),             // 9 Cash out
    detail::Row(kButtonOpaque, {189, 414}, {640, 42}, {640, 168}, 53, 42, 0),            // 10 Bet 1 coin
    detail::Row(kButtonOpaque, {398, 414}, {640, 84}, {640, 210}, 53, 42, 0),            // 11 Deal
    detail::Row(kButtonKeyed, {458, 408}, {640, 398}, {640, 451}, 53, 52, 0),            // 12 Bet max
    detail::Row(kButtonOpaque, {kHoldX[0], 371}, kHoldEnabled, kHoldPressed, 47, 22, 0), // 13 Hold 1
    detail::Row(kButtonOpaque, {kHoldX[1], 371}, kHoldEnabled, kHoldPressed, 47, 22, 0), // 14
    detail::Row(kButtonOpaque, {kHoldX[2], 371}, kHoldEnabled, kHoldPressed, 47, 22, 0), // 15
    detail::Row(kButtonOpaque, {kHoldX[3], 371}, kHoldEnabled, kHoldPressed, 47, 22, 0), // 16
    detail::Row(kButtonOpaque, {kHoldX[4], 371}, kHoldEnabled, kHoldPressed, 47, 22, 0), // 17 Hold 5
    detail::Spot(0, {576, 8}, 53, 53),                                                   // 18 $0.25
    detail::Spot(0, {576, 62}, 53, 53),                                                  // 19 $1
    detail::Spot(0, {576, 118}, 53, 53),                                                 // 20 $5
    detail::Spot(0),                                                                     // 21
    detail::Row(kButtonKeyed, {600, 408}, detail::kNone, kExitPressed, 35, 43, 0),       // 22 Exit
}};

// The hit-map area of a row: its rectangle; a Hold row's reaches up over its card.
constexpr Rect HitArea(int row)
{
    const ButtonRow& b = kButtons[static_cast<std::size_t>(row)];
    if (row >= kRowHold1 && row <= kRowHold5) {
        const Point card = SlotPlace(row - kRowHold1);
        return {b[kBtnX], card.y, b[kBtnWidth], b[kBtnY] + b[kBtnHeight] - card.y};
    }
    return {b[kBtnX], b[kBtnY], b[kBtnWidth], b[kBtnHeight]};
}

// ---- Text ------------------------------------------------------------------------------

inline constexpr int kLineHeight = kGlyphLineHeight;
inline constexpr std::array<GlyphCell, 94> kFont = GlyphCellsOf();
// The sprite key colour: the $1 bill's corner.
inline constexpr Point kSpriteKeyPixel = kBillLook[0];
inline constexpr Rect kStatusLine{6, 467, 466, 13};

} // namespace lumbra::vp::layout
