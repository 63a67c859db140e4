// Every screen position the horse race's rules, window and pictures rely on, in
// client pixels. Shared by the rules, the window and the asset recipe.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

namespace horse::layout {

// The track: lane h (1..8) has its top edge at kLaneTop + kLaneStep * (h - 1).
inline constexpr int32_t kLaneTop = 76;
inline constexpr int32_t kLaneStep = 28;
inline constexpr int32_t kStartX = 25;
// A horse has finished once its x reaches this; 137 moves of kRaceStep from kStartX.
inline constexpr int32_t kFinishX = 572;
inline constexpr int32_t kRaceStep = 4;
inline constexpr int32_t kHorseW = 35, kHorseH = 28;

constexpr int32_t LaneTop(int32_t horse)
{
    return kLaneTop + kLaneStep * (horse - 1);
}

// The running board above the track. Retiling covers kBoardLeftArea; the header is
// written at kBoardHeader; line i (1..4) sits at y = kBoardLineTop + kBoardLineStep * i.
inline constexpr win::RECT kBoardLeftArea{0, 0, 351, 75};
inline constexpr win::POINT kBoardHeader{176, 2};
inline constexpr int32_t kBoardLineTop = 6;
inline constexpr int32_t kBoardLineStep = 13;
constexpr int32_t BoardLineY(int32_t line)
{
    return kBoardLineTop + kBoardLineStep * line;
}
// x of each field of a board line: place, "-", " #", horse number, "-", name.
inline constexpr int32_t kBoardPlaceX = 135, kBoardDash1X = 144, kBoardHashX = 154, kBoardHorseX = 168,
                         kBoardDash2X = 182, kBoardNameX = 190;

// Payoffs: bases for RightAlignX and rows. Win, Place, Show columns; winner, second
// and third rows.
inline constexpr int32_t kPayoffWinX = 360, kPayoffPlaceX = 420, kPayoffShowX = 480;
inline constexpr int32_t kPayoffWinnerY = 19, kPayoffSecondY = 32, kPayoffThirdY = 45;

// The inquiry sign and where its word is written; the border is 3 pixels wide.
inline constexpr win::RECT kInquirySign{30, 26, 98, 66};
inline constexpr win::POINT kInquiryText{40, 36};
inline constexpr int32_t kInquiryBorder = 3;

// The click map, tested in this order; bounds are inclusive. A click in no region
// does nothing.
struct ClickRegion {
    int32_t left, right, top, bottom;
    int32_t command;
};
inline constexpr ClickRegion kClickMap[] = {
    // players row
    {112, 172, 304, 323, 101},
    {233, 293, 304, 323, 102},
    {364, 424, 304, 323, 103},
    {490, 550, 304, 323, 104},
    // wager column: $5, $10, $50, $100, $1000, Other, then Win, Place, Show
    {1, 23, 75, 99, 105},
    {1, 23, 100, 124, 106},
    {1, 23, 125, 149, 107},
    {1, 23, 150, 174, 108},
    {1, 23, 175, 199, 110},
    {1, 23, 200, 224, 113},
    {1, 23, 228, 252, 122},
    {1, 23, 253, 277, 123},
    {1, 23, 278, 302, 124},
    // horse column, one band per lane
    {25, 59, 76, 103, 114},
    {25, 59, 104, 131, 115},
    {25, 59, 132, 159, 116},
    {25, 59, 160, 187, 117},
    {25, 59, 188, 215, 118},
    {25, 59, 216, 243, 119},
    {25, 59, 244, 271, 120},
    {25, 59, 272, 299, 121},
    // odds board, left half: horses 1..4
    {95, 270, 379, 391, 114},
    {95, 270, 392, 404, 115},
    {95, 270, 405, 417, 116},
    {95, 270, 418, 430, 117},
    // odds board, right half: horses 5..8
    {340, 517, 379, 391, 118},
    {340, 517, 392, 404, 119},
    {340, 517, 405, 417, 120},
    {340, 517, 418, 430, 121},
    // start button
    {606, 631, 156, 220, 125},
};

// The wager column pictures and the start button, placed where the click map expects.
inline constexpr win::POINT kWagerColumnUpper{1, 75};
inline constexpr win::POINT kWagerColumnLower{1, 228};
inline constexpr win::POINT kStartButton{606, 156};

} // namespace horse::layout
