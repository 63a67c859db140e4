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

// The whole screen below: the brick tiling, the track, the panel and the odds board.
// The background tile is laid in columns kTileW apart from x 0 to kTileLastColumn, rows
// kTileH apart; every other tile (a flag that runs on from column to column) sits
// kTileShift to the left. In the last column an unshifted tile is kTileLastW wide, a
// shifted one kTileLastShiftedW.
inline constexpr int32_t kTileW = 44, kTileH = 38, kTileShift = 22;
inline constexpr int32_t kTileLastColumn = 616, kTileLastW = 16, kTileLastShiftedW = 38;
// The whole-window tiling lays rows from y 0 to this.
inline constexpr int32_t kTileLastRow = 418;
// ClearTrack's white rectangle with a black border, then the black track.
inline constexpr win::RECT kClearTrack{25, 67, 606, 308};
inline constexpr win::RECT kTrack{25, 75, 605, 301};

// The players row: one tiled strip of kPlayersStripH at kPlayersY; "Players:" and
// "Player1".."Player4" at these x; a highlight runs from x - 8 to x + 60, y 304..323.
inline constexpr int32_t kPlayersY = 304, kPlayersStripH = 20, kPlayersLabelX = 25;
inline constexpr int32_t kPlayerX[] = {0, 120, 241, 372, 498};
inline constexpr int32_t kHighlightLeft = 8, kHighlightRight = 60, kHighlightBottom = 323;
// The status panel: strips y 304..341 (unshifted) and 342..360 (shifted); accounts ("$"
// 8 pixels before the amount) and, in the board font, the bets.
inline constexpr int32_t kPanelTop = 304, kPanelSplit = 342, kPanelBottom = 360;
inline constexpr int32_t kAccountLabelY = 320, kAccountY = 321;
inline constexpr int32_t kAccountX[] = {0, 132, 258, 384, 510};
inline constexpr int32_t kWagerLabelY = 335, kBetY = 336;
inline constexpr int32_t kBetX[] = {0, 113, 244, 375, 506};

// The odds board: the header, then line i (1..4) at y = kOddsLineTop + kOddsLineStep * i,
// horses 1..4 on the left and 5..8 on the right. Odds above 9 start at the first x.
inline constexpr win::POINT kOddsHeader{80, 363};
inline constexpr int32_t kOddsLineTop = 366, kOddsLineStep = 13;
struct OddsColumn {
    int32_t hashX, numberX, nameX, oddsWideX, oddsX, ratioX;
};
inline constexpr OddsColumn kOddsLeft{95, 104, 135, 243, 251, 260};
inline constexpr OddsColumn kOddsRight{340, 349, 380, 490, 498, 507};

// The intro race: every horse from kStartX in steps of kIntroStep until x reaches
// kIntroFinishX; a wait of kIntroWaitMs on every kIntroWaitEvery-th draw.
inline constexpr int32_t kIntroStep = 8, kIntroFinishX = 568, kIntroWaitEvery = 3, kIntroWaitMs = 20;
// Written in white, then in black over the track, while the other sounds load.
inline constexpr win::POINT kLoadingText{100, 150};

// The bitmaps by number ("BITMAP_<n>"): horse h's gallop frames 1..4 are 2h - 1,
// 15 + 2h, 16 + 2h and 2h.
constexpr int32_t HorseFrameBitmap(int32_t horse, int32_t frame)
{
    return frame == 1 ? 2 * horse - 1 : frame == 2 ? 15 + 2 * horse : frame == 3 ? 16 + 2 * horse : 2 * horse;
}
inline constexpr int32_t kHorseBitmaps = 32;
inline constexpr int32_t kBitmapTile = 33, kBitmapWagerUpper = 34, kBitmapWagerLower = 35, kBitmapStart = 36,
                         kBitmapErase = 39;
// The wager column pictures: $5, $10, $50, $100, $1000 and Other in bands of
// kWagerBand, then Win, Place and Show.
inline constexpr int32_t kWagerColumnW = 24, kWagerUpperH = 154, kWagerLowerH = 75, kWagerBand = 25;
inline constexpr int32_t kStartButtonW = 26, kStartButtonH = 64;

// The sound files, in the order of HorseSound, each exactly this many bytes.
struct SoundFileEntry {
    const char* file;
    int32_t bytes;
};
inline constexpr SoundFileEntry kSoundFiles[] = {
    {"val1.wav", 99186},    {"gallops.wav", 76716}, {"million.wav", 61484},  {"strtgate.wav", 63532},
    {"theyoff.wav", 32812}, {"inquiry.wav", 53292}, {"official.wav", 47148},
};

} // namespace horse::layout
