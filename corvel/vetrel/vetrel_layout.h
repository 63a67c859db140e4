// The geometry of the roulette table's 640x462 view, shared by the table's rules, its
// view and the asset recipes that paint the pictures to these sizes.
#pragma once

#include <array>

namespace vetrel::layout {

struct Rect {
    int left, top, right, bottom;
};
struct Point {
    int x, y;
};
struct Size {
    int width, height;
};

inline constexpr Size kView{640, 462};
inline constexpr Rect kHistoryColumn{0, 0, 25, 397};
inline constexpr Rect kWheel{30, 10, 280, 160};
inline constexpr Rect kChipTray{35, 243, 251, 436};
inline constexpr Rect kPanel{444, 29, 608, 138};
inline constexpr Rect kBetArea{154, 125, 617, 419};
inline constexpr Point kSpinButton{0, 403};

// Screen anchors of the layout's two long edges at rows 0, 6 and 12.
inline constexpr std::array<Point, 3> kColumn0Anchors{{{215, 217}, {345, 291}, {500, 378}}};
inline constexpr std::array<Point, 3> kColumn3Anchors{{{320, 162}, {450, 226}, {602, 301}}};

inline constexpr int kSpotCount = 154;

// Table coordinates: a along the layout (rows), b across it (columns).
struct TablePoint {
    double a, b;
};

// The table coordinates of spots 1..153; spot 154 sits between 152 and 153 on screen.
constexpr TablePoint SpotTablePoint(int spot)
{
    if (spot >= 1 && spot <= 36)
        return {(spot - 1) / 3 + 0.57, (spot - 1) % 3 + 0.5};
    if (spot >= 37 && spot <= 58) {
        int k = spot - 37;
        return {k / 2 + 1.07, double(k % 2 + 1)};
    }
    if (spot >= 59 && spot <= 82) {
        int k = spot - 59;
        return {k / 2 + 0.57, double(k % 2 + 1)};
    }
    if (spot >= 83 && spot <= 115) {
        int k = spot - 83;
        return {k / 3 + 1.07, k % 3 + 0.5};
    }
    if (spot >= 116 && spot <= 127)
        return {spot - 116 + 0.57, 3};
    if (spot >= 128 && spot <= 139)
        return {spot - 128 + 0.07, 3};
    if (spot >= 140 && spot <= 142)
        return {12.57, spot - 140 + 0.5};
    if (spot >= 143 && spot <= 145)
        return {4 * (spot - 143) + 2.1, -0.75};
    if (spot >= 146 && spot <= 151)
        return {2 * (spot - 146) + 1.1, -1.8};
    if (spot == 152)
        return {-0.7, 0.9};
    if (spot == 153)
        return {-0.7, 2.3};
    return {0, 0};
}

// Depth key of "no spot", so it leads the draw order.
inline constexpr int kNoSpotKey = -2000;

// Hit radii (Manhattan, the distance must stay below them).
inline constexpr int kSmallRadius = 13; // spots 1..143
inline constexpr int kLargeRadius = 40; // spots 144..151
inline constexpr int kZeroRadius = 25;  // spots 152..154
constexpr int HitRadius(int spot)
{
    return spot <= 143 ? kSmallRadius : spot <= 151 ? kLargeRadius : kZeroRadius;
}

// The winning-number marker stands this many pixels above its spot's point.
inline constexpr int kMarkerRise = 13;

// Chip tray: stack positions relative to the tray for the denominations 1, 5, 25, 100,
// 500, 1000, the order they are drawn in, and the height each chip adds.
inline constexpr std::array<int, 6> kDenominations{1, 5, 25, 100, 500, 1000};
inline constexpr std::array<Point, 6> kStackPositions{
    {{2, 168}, {32, 150}, {61, 139}, {94, 130}, {124, 134}, {158, 137}}};
inline constexpr std::array<int, 6> kStackDrawOrder{3, 4, 5, 2, 1, 0};
inline constexpr int kTrayChipRise = 6;
inline constexpr int kPlacedChipRise = 4;
inline constexpr int kMaxPlacedChips = 9;
inline constexpr int kTrayStackShown = 20;

// Sprite frames: "res\rchips.bmp" (tray chips, 6 frames side by side), "res\rschips.bmp"
// (placed chips, 6 frames), "res\mark.bmp" (1 frame). The tray stacks stand about 30 px
// apart, so a tray chip is a little narrower than that.
inline constexpr Size kTrayChip{28, 14};
inline constexpr Size kPlacedChip{22, 10};
inline constexpr Size kMarker{20, 20};
inline constexpr int kChipFrames = 6;

// Where the chip value in hand and a win's stack are drawn.
inline constexpr Point kHandValue{131, 414};
inline constexpr Point kWinStack{165, 230};

} // namespace vetrel::layout
