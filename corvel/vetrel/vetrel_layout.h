// The geometry of the roulette table's 640x462 view, shared by the table's rules, its
// view and the asset recipes that paint the pictures to these sizes.
#pragma once

#include <array>
#include <string_view>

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

// A screen point of the layout and its depth key (far spots have small keys).
struct ScreenPoint {
    int x, y, key;
};

// The edge point at row a on the parabola through the anchor values at rows 0, 6, 12.
inline int EdgeValue(int p0, int p6, int p12, double a)
{
    double A = (p0 + p12 - 2.0 * p6) / 72;
    return p0 + static_cast<int>(a * (A * (a - 1) + (p12 - p0 - 132 * A) / 12));
}

// Table coordinates to the screen: the row line through the two edge points at row a,
// crossed with the column line of b; every conversion to an integer truncates.
inline ScreenPoint TableToScreen(double a, double b)
{
    const auto& c0 = kColumn0Anchors;
    const auto& c3 = kColumn3Anchors;
    ScreenPoint out{};
    out.key = static_cast<int>(1000 * a - 450 * b);
    int x0 = EdgeValue(c0[0].x, c0[1].x, c0[2].x, a);
    int y0 = EdgeValue(c0[0].y, c0[1].y, c0[2].y, a);
    int x3 = EdgeValue(c3[0].x, c3[1].x, c3[2].x, a);
    int y3 = EdgeValue(c3[0].y, c3[1].y, c3[2].y, a);
    double w = static_cast<double>(x3 - x0) / (y3 - y0);
    // The column line of b through its points on the row-0 and row-12 edges.
    int q0x = c0[0].x + static_cast<int>(b * (c3[0].x - c0[0].x) / 3);
    int q0y = c0[0].y + static_cast<int>(b * (c3[0].y - c0[0].y) / 3);
    int q12x = c0[2].x + static_cast<int>(b * (c3[2].x - c0[2].x) / 3);
    int q12y = c0[2].y + static_cast<int>(b * (c3[2].y - c0[2].y) / 3);
    double v = static_cast<double>(q12x - q0x) / (q12y - q0y);
    out.y = static_cast<int>(static_cast<int>(q0x - x0 - v * q0y + w * y0) / (w - v));
    out.x = static_cast<int>(x0 + w * (out.y - y0));
    return out;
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

// The pictures the view loads (paths relative to the program's folder) and their sizes.
inline constexpr const char* kBackgroundFile = "res\\roulett.bmp";
inline constexpr const char* kButtonFile = "res\\r_butt.bmp";
inline constexpr const char* kDigitsFile = "res\\rnumbers.bmp";
inline constexpr const char* kBallFile = "res\\ball.bmp";
inline constexpr const char* kTrayChipsFile = "res\\rchips.bmp";
inline constexpr const char* kPlacedChipsFile = "res\\rschips.bmp";
inline constexpr const char* kMarkerFile = "res\\mark.bmp";
inline constexpr const char* kWheelFlcFile = "flc\\wheel.flc";
inline constexpr const char* kRingFlcFile = "flc\\caz_1_38.flc";
inline constexpr std::string_view kDigits = "0123456789";

// The spin button: three frames side by side (disabled, enabled, pressed), clear of the
// tray on its right and of the view's bottom.
inline constexpr Size kSpinButtonFrame{35, 59};
static_assert(kSpinButton.x + kSpinButtonFrame.width <= kChipTray.left);
static_assert(kSpinButton.y + kSpinButtonFrame.height <= kView.height);
// The digit font of the chip value in hand: ten glyphs side by side.
inline constexpr Size kDigitGlyph{9, 13};

// The wheel and the number ring: FLC animations painted at these points (widths a
// multiple of 4, so every column is painted). The ring stands on the panel's text rows.
inline constexpr Point kWheelAt{81, 31};
inline constexpr Size kWheelSize{188, 120};
inline constexpr int kWheelFrames = 24; // the last a copy of the first, so the loop is smooth
inline constexpr Point kRingAt{444, 29};
inline constexpr Size kRingSize{164, 96};
// 38 numbers and a 39th frame, a copy of the first: the player rewinds on reaching its
// last frame, so the 38th number must not be the last frame of the file.
inline constexpr int kRingFrames = 39;
static_assert(kWheelSize.width % 4 == 0 && kRingSize.width % 4 == 0);

// The numbers around the wheel (37 stands for 00): frame k of the ring (from 1) centres
// the k-th of them.
inline constexpr std::array<int, 38> kWheelOrder{26, 9,  28, 0,  2,  14, 35, 23, 4,  16, 33, 21, 6,
                                                 18, 31, 19, 8,  12, 29, 25, 10, 27, 37, 1,  13, 36,
                                                 24, 3,  15, 34, 22, 5,  17, 32, 20, 7,  11, 30};
// The ring frame (from 1) at which the ring stops for a winning number.
constexpr int RingFrame(int number)
{
    for (int k = 0; k < 38; ++k)
        if (kWheelOrder[k] == number)
            return k + 1;
    return 0;
}
static_assert(RingFrame(0) == 4 && RingFrame(26) == 1 && RingFrame(30) == 38 && RingFrame(37) == 23);

// The ball: a one-frame sprite drawn with its top-left corner at these points in turn;
// the last four put it off the picture.
inline constexpr Size kBall{7, 7};
inline constexpr std::array<Point, 12> kBallPositions{{{266, 81},
                                                       {250, 55},
                                                       {215, 43},
                                                       {178, 38},
                                                       {132, 48},
                                                       {103, 60},
                                                       {82, 82},
                                                       {97, 109},
                                                       {-10, -10},
                                                       {-10, -10},
                                                       {-10, -10},
                                                       {-10, -10}}};

// The panel's lines (y within the panel), the text column, the rows the tray's draw
// copies, the "Please wait" of the first paint and the lines of the results (screen y).
inline constexpr int kPanelTextX = 3;
inline constexpr std::array<int, 4> kPanelLineY{4, 24, 42, 60};
inline constexpr int kPanelTextRows = 96;
inline constexpr Point kPleaseWait{462, 79};
inline constexpr int kResultY = 89;
inline constexpr int kWinY = 107;
inline constexpr int kTickerY = 125;
inline constexpr int kTickerCells = 14;
// The history column: the newest 19 numbers, 20 px apart from y 15.
inline constexpr int kHistoryShown = 19;
inline constexpr int kHistoryTop = 15;
inline constexpr int kHistoryStep = 20;

} // namespace vetrel::layout
