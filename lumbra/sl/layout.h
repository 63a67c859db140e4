// The slot machine's layout: every screen place, sheet point, button row and hover text,
// once. The module draws from these values and the asset recipe (assets/recipes/sl)
// paints the sheet and the hit map from the same ones.
//
// The sheet ("res\s_data.bmp", 754 x 1298, 8-bit):
//   (0, 0)       640 x 480  the machine face: cabinet, reel windows, pay glass, tray,
//                           lever at rest, status line, the normal looks of Help, Options,
//                           Quit, the three machine plates and the bill slots
//   (640, 0)     53 x 42    Cash out, Bet one, Spin enabled; (640, 126) their pressed looks
//   (640, 252)   53 x 53    Bet 3 coins enabled; (640, 305) pressed
//   (0, 481)                the bitmap font in the lobby's cell layout (GlyphCells.h)
//   (389, 481)   32 x 24    the bills $1 to $500 enabled, 34 apart; (389, 507) pressed
//   (561, 486)   35 x 43    Help pressed; (598, 486) Options pressed; (644, 447) Quit pressed
//   (637, 498)   32 x 32    the coin, keyed
//   (0, 532)     61 x 89    the 22 stop pictures, 11 a row
//   (0, 710)     61 x 89    the 66 spin frames, 11 a row
//   (0, 1245)    50 x 26    the 8 payout frames side by side
//   (404, 1244)  54 x 54    the marked $0.25, $1 and $5 machine plates, 56 apart
//   (695, 0)     59 x 250   the lever: five arm frames 251 apart, each with its base
//                           (29 x 60) 190 pixels below
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/GlyphCells.h"
#include "lumbra/sl/SlotView.h"
#include "lumbra/sl/server/SlotPayTable.h"

namespace lumbra::sl::layout {

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x, y;
};

inline constexpr int kSheetW = 754, kSheetH = 1298;
inline constexpr int kHitMapW = 320, kHitMapH = 240;
// The window icon and the hand cursor of the module's row (res/icon101.bmp, res/cursor118.bmp).
inline constexpr int kIconId = 101, kHandCursorId = 118;
inline constexpr Rect kFace{0, 0, 640, 480};

// ---- Displays --------------------------------------------------------------------------

inline constexpr Rect kMoneyField{14, 434, 80, 13};
inline constexpr Rect kWinField{223, 367, 60, 13};
inline constexpr Rect kCreditField{333, 367, 60, 13};
inline constexpr Rect kBetField{424, 367, 60, 13};
inline constexpr int kBillValues[5] = {1, 5, 25, 100, 500};

// ---- Reels -----------------------------------------------------------------------------

inline constexpr int kReelW = 61, kReelH = 89;
inline constexpr Point kReels[kSlotReels] = {{207, 262}, {288, 262}, {369, 262}};
inline constexpr int kSpinFrames = 66; // three per stop
inline constexpr int kFramesPerStop = 3;
inline constexpr int kPerSheetRow = 11;

constexpr Point StopPicture(int stop)
{
    return {kReelW * (stop % kPerSheetRow), stop < kPerSheetRow ? 532 : 621};
}
constexpr Point SpinFrame(int frame)
{
    return {kReelW * (frame % kPerSheetRow), 710 + kReelH * (frame / kPerSheetRow)};
}

// The strip as the pictures draw it: stop s + 1 stands above stop s, the centres 22
// pixels apart; a symbol's cell is 34 pixels high, a blank's 10. Spin frame f stands
// f / 3 of the way from stop 0 (22 f / 3 pixels along the strip).
inline constexpr int kStopPitch = 22;
inline constexpr int kSymbolCellH = 34;
inline constexpr int kBlankCellH = 10;

// ---- Animations ------------------------------------------------------------------------

inline constexpr Rect kTray{295, 411, 50, 26};
inline constexpr int kPayoutFrames = 8;
constexpr Point PayoutFrame(int k)
{
    return {50 * k, 1245};
}
inline constexpr int kPayoutMostDrops = 24;
inline constexpr int kCashOutMostDrops = 10;

inline constexpr Rect kLeverArm{490, 213, 59, 190};
inline constexpr Rect kLeverBase{490, 403, 29, 60};
inline constexpr int kLeverFrames = 9;
inline constexpr int kLeverSheetX = 695;
inline constexpr int kLeverFrameY[kLeverFrames] = {0, 251, 502, 753, 1004, 753, 502, 251, 0};
inline constexpr int kLeverPoses = 5; // the distinct arm pictures, at rest to pulled
inline constexpr int kLeverBaseBelow = 190;

inline constexpr Rect kCoin{637, 498, 32, 32};
inline constexpr Rect kCoinInArea{90, 100, 136, 111};
inline constexpr Rect kCoinInClip{0, 0, 226, 211};
inline constexpr Point kCoinStart{156, 155};
inline constexpr int kCoinInFrames = 18;
inline constexpr Point kCoinPath[kCoinInFrames] = {
    {0, 1},  {2, 1},   {4, 1},   {6, 2},   {8, 2},   {10, 3},  {12, 4},  {14, 5},  {16, 6},
    {18, 8}, {20, 11}, {22, 15}, {24, 19}, {26, 25}, {28, 32}, {30, 40}, {32, 49}, {34, 59}};

// ---- Pay glass -------------------------------------------------------------------------

inline constexpr Rect kPayGlass{232, 12, 220, 238};

// ---- Buttons ---------------------------------------------------------------------------

inline constexpr int kButtonRows = 18;
inline constexpr int kRowNone = 0, kRowStatusBar = 1;
inline constexpr int kRowInsert1 = 4, kRowInsert500 = 8;
inline constexpr double kMachineValues[3] = {0.25, 1.0, 5.0}; // rows 13, 14, 15

inline constexpr Point kBillEnabled[5] = {{389, 481}, {423, 481}, {457, 481}, {491, 481}, {525, 481}};
inline constexpr Point kBillPressed[5] = {{389, 507}, {423, 507}, {457, 507}, {491, 507}, {525, 507}};
inline constexpr Point kHelpPressed{561, 486}, kOptionsPressed{598, 486}, kQuitPressed{644, 447};
inline constexpr Point kMachineMarked[3] = {{404, 1244}, {460, 1244}, {516, 1244}};
inline constexpr int kMachineSize = 54;
inline constexpr Rect kStatusBar{0, 464, 640, 16};

inline constexpr const char* kHoverTexts[kButtonRows] = {nullptr,
                                                         "Status bar",
                                                         "Help",
                                                         "Options",
                                                         "Insert $1",
                                                         "Insert $5",
                                                         "Insert $25",
                                                         "Insert $100",
                                                         "Insert $500",
                                                         "Cash out the money",
                                                         "Bet one coin",
                                                         "Spin the weels",
                                                         "Bet 3 coins",
                                                         "Change to a $0.25 machine",
                                                         "Change to a $1 machine",
                                                         "Change to a $5 machine",
                                                         "Pull to spin",
                                                         "Quit"};

// A machine plate: a hot spot over the face's plate whose marked look the table switches
// it to (a keyed row) while the machine is the one in use.
constexpr ButtonRow MachinePlate(Point at, Point marked)
{
    return MakeRow<Point>(kButtonHotSpot, at, kNoLook<Point>, marked, marked, kMachineSize, kMachineSize, 0);
}

inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {{
    HotSpotRow<Point>(0),                                                     // 0
    HotSpotRow<Point>(1),                                                     // 1 status bar
    KeyedRow<Point>({526, 409}, kNoLook<Point>, kHelpPressed, 35, 43, 1),     // 2 Help
    KeyedRow<Point>({564, 407}, kNoLook<Point>, kOptionsPressed, 35, 43, 1),  // 3 Options
    KeyedRow<Point>({10, 335}, kBillEnabled[0], kBillPressed[0], 32, 24, 0),  // 4 $1
    KeyedRow<Point>({34, 357}, kBillEnabled[1], kBillPressed[1], 32, 24, 0),  // 5 $5
    KeyedRow<Point>({58, 378}, kBillEnabled[2], kBillPressed[2], 32, 24, 0),  // 6 $25
    KeyedRow<Point>({86, 398}, kBillEnabled[3], kBillPressed[3], 32, 24, 0),  // 7 $100
    KeyedRow<Point>({116, 419}, kBillEnabled[4], kBillPressed[4], 32, 24, 0), // 8 $500
    OpaqueRow<Point>({172, 412}, {640, 0}, {640, 126}, 53, 42),               // 9 Cash out
    OpaqueRow<Point>({229, 412}, {640, 42}, {640, 168}, 53, 42),              // 10 Bet one
    OpaqueRow<Point>({358, 412}, {640, 84}, {640, 210}, 53, 42),              // 11 Spin
    KeyedRow<Point>({416, 407}, {640, 252}, {640, 305}, 53, 53, 0),           // 12 Bet 3
    MachinePlate({460, 9}, kMachineMarked[0]),                                // 13 $0.25
    MachinePlate({515, 9}, kMachineMarked[1]),                                // 14 $1
    MachinePlate({569, 9}, kMachineMarked[2]),                                // 15 $5
    HotSpotRow<Point>(0),                                                     // 16 lever
    KeyedRow<Point>({599, 407}, kNoLook<Point>, kQuitPressed, 35, 43, 1),     // 17 Quit
}};

// The hit-map areas of a row: its rectangle; the status bar's strip; the lever's arm and
// base. The second is empty ({0, 0, 0, 0}) for every row but the lever.
struct HitAreas {
    Rect first, second;
};
constexpr HitAreas HitAreasOf(int row)
{
    if (row == kRowStatusBar)
        return {kStatusBar, {}};
    if (row == kRowLever)
        return {kLeverArm, kLeverBase};
    const ButtonRow& b = kButtons[static_cast<std::size_t>(row)];
    return {{b[kBtnX], b[kBtnY], b[kBtnWidth], b[kBtnHeight]}, {}};
}

// ---- Text ------------------------------------------------------------------------------

inline constexpr int kLineHeight = kGlyphLineHeight;
inline constexpr std::array<GlyphCell, 94> kFont = GlyphCellsOf();
// The sprite key colour: the $1 bill's corner.
inline constexpr Point kSpriteKeyPixel = kBillEnabled[0];
inline constexpr Rect kStatusLine{6, 467, 466, 13};

} // namespace lumbra::sl::layout
