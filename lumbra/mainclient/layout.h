// Every lobby position and sheet point, once: the program and its asset recipe share it.
#pragma once

#include <array>
#include <cstddef>

namespace lumbra::mainclient::layout {

struct ButtonRow {
    int kind; // 0 opaque, 1 hot spot, 2 colour-keyed
    int x, y;
    int disabledX, disabledY, enabledX, enabledY, pressedX, pressedY; // -1: no look
    int w, h;
    int enabledAtStart;
};

inline constexpr int kRowStatusBar = 1, kRowHelp = 2, kRowOptions = 3, kRowFirstSlot = 4, kRowLastSlot = 8;
inline constexpr int kRowCashier = 9, kRowUserInfo = 10, kRowNews = 11, kRowExit = 12, kRowWeb = 13;
inline constexpr int kRowScrollUp = 14, kRowScrollDown = 15;
inline constexpr int kLobbyRows = 16;
inline constexpr int kVisibleSlots = 5;

inline constexpr std::array<ButtonRow, kLobbyRows> kLobbyButtons{{
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {2, 513, 398, -1, -1, -1, -1, 728, 53, 35, 43, 1},
    {2, 552, 397, -1, -1, -1, -1, 728, 3, 35, 43, 1},
    {2, 340, 35, -1, -1, -1, -1, 0, 1129, 268, 60, 1},
    {2, 316, 120, -1, -1, -1, -1, 271, 1191, 268, 60, 1},
    {2, 288, 206, -1, -1, -1, -1, 0, 1190, 268, 60, 1},
    {2, 221, 290, -1, -1, -1, -1, 271, 1252, 268, 60, 1},
    {2, 153, 373, -1, -1, -1, -1, 0, 1251, 268, 60, 1},
    {2, 43, 161, -1, -1, -1, -1, 729, 168, 64, 80, 1},
    {2, 43, 262, -1, -1, -1, -1, 729, 252, 64, 80, 1},
    {2, 44, 363, -1, -1, -1, -1, 729, 336, 64, 80, 1},
    {2, 589, 398, -1, -1, -1, -1, 728, 103, 38, 46, 1},
    {0, 448, 404, -1, -1, 640, 168, 640, 378, 53, 42, 0},
    {2, 445, 14, -1, -1, 544, 1239, 620, 1239, 73, 15, 0},
    {2, 259, 439, -1, -1, 544, 1239, 620, 1239, 73, 15, 0},
}};

// Where each game slot shows its module's 256 x 80 picture.
struct Point {
    int x, y;
};
inline constexpr std::array<Point, kVisibleSlots> kSlotPictures{
    {{347, 25}, {323, 109}, {295, 194}, {229, 279}, {160, 362}}};
inline constexpr int kSlotPictureW = 256, kSlotPictureH = 80;

inline constexpr Point kIntroPicture{120, 90};
inline constexpr Point kIntroSource{0, 528};
inline constexpr int kIntroW = 400, kIntroH = 300;

// ---- The sprite sheet "res\Data.bmp" ----------------------------------------------------
// Everything below is a sheet position (source point) unless its name says screen.

struct Rect {
    int x, y, w, h;
};

inline constexpr int kSheetW = 800, kSheetH = 1312;
// The lobby's background: the picture the back buffer is refreshed from. It shows the
// normal look of the help, options, exit, cashier, user-information and news buttons
// and the empty game-slot frames; the button table holds only the other looks.
inline constexpr Rect kLobbyPicture{0, 0, 640, 480};

// The intro's two buttons. Their normal looks lie inside the intro picture (the intro is
// drawn opaque at kIntroPicture, so the picture itself shows them); the pressed looks are
// apart. Screen position, pressed look, normal look.
struct IntroButton {
    Point screen, pressed, normal;
};
inline constexpr int kIntroButtonW = 78, kIntroButtonH = 41;
inline constexpr IntroButton kOnlineButton{{422, 262}, {642, 421}, {302, 700}};  // button 2
inline constexpr IntroButton kOfflineButton{{422, 326}, {721, 421}, {302, 764}}; // button 1

// Scroll arrows beside the scroll rows 14 and 15: screen places, 20 x 20, eight frames
// side by side in the sheet, drawn with the button key. A frame lasts four frame steps;
// the down arrow's counter starts two steps ahead.
inline constexpr Point kScrollUpArrow{426, 9};     // screen
inline constexpr Point kScrollDownArrow{239, 438}; // screen
inline constexpr int kArrowSize = 20, kArrowFrames = 8, kArrowStepsPerFrame = 4;
inline constexpr std::array<int, kArrowFrames> kArrowFrameX{544, 567, 590, 613, 636, 659, 682, 705};
inline constexpr int kArrowUpFrameY = 1192, kArrowDownFrameY = 1215;
inline constexpr int kArrowUpStartCounter = 0, kArrowDownStartCounter = 2;
constexpr Point ArrowFrame(bool up, int counter)
{
    return {kArrowFrameX[static_cast<std::size_t>((counter / kArrowStepsPerFrame) % kArrowFrames)],
            up ? kArrowUpFrameY : kArrowDownFrameY};
}

// Key pixels, read from the sheet after it is mapped to the palette.
inline constexpr Point kFontKeyPixel{0, 481};     // the blank glyph's source point
inline constexpr Point kButtonKeyPixel{728, 53};  // top-left of the help button's pressed look
inline constexpr Point kPanelColourPixel{0, 494}; // between the first two font rows

// ---- The bitmap font ------------------------------------------------------------------
// Characters 32 to 125, line height 13, in three rows of 12-pixel cells: 32 to 63 at
// y 481, 64 to 95 at y 495, 96 to 127's places at y 509 (only 97 to 122 are drawn there).
// 96, 123, 124 and 125 use the blank's glyph. A glyph's width is its ink; text advances
// by the width plus 1.
inline constexpr int kFontLineHeight = 13, kGlyphPitch = 12;
inline constexpr std::array<int, 3> kFontRowY{481, 495, 509};
inline constexpr std::array<int, 64> kGlyphWidths32To95{
    5, 2, 1, 7, 5, 8, 8, 3, 3, 3, 4, 7, 2, 5, 1, 6, 7, 2, 6, 5, 6, 6, 6, 7,  5, 6, 2, 1, 6, 6, 6, 5,
    9, 7, 5, 7, 6, 5, 5, 9, 6, 2, 3, 6, 4, 8, 7, 9, 4, 9, 5, 6, 5, 6, 7, 12, 7, 7, 6, 3, 6, 3, 3, 6};
inline constexpr std::array<int, 26> kGlyphWidths97To122{6, 6, 5, 6, 6, 3, 6, 5, 2, 2, 5, 2, 8,
                                                         5, 6, 6, 6, 4, 4, 3, 5, 5, 8, 5, 5, 5};
inline constexpr int kBlankGlyphWidth = 5; // also 96 and 123 to 125

// True for the characters with a glyph of their own (32 to 95 and 97 to 122).
constexpr bool HasOwnGlyph(int ch)
{
    return (ch >= 32 && ch <= 95) || (ch >= 97 && ch <= 122);
}
// Width of a character's glyph; 0 outside 32 to 125.
constexpr int GlyphWidth(int ch)
{
    if (ch >= 32 && ch <= 95)
        return kGlyphWidths32To95[static_cast<std::size_t>(ch - 32)];
    if (ch >= 97 && ch <= 122)
        return kGlyphWidths97To122[static_cast<std::size_t>(ch - 97)];
    return ch == 96 || (ch >= 123 && ch <= 125) ? kBlankGlyphWidth : 0;
}
// A character's source point: x is 12 times its place in its row of 32.
constexpr Point GlyphSource(int ch)
{
    if (!HasOwnGlyph(ch))
        return kFontKeyPixel;
    return {kGlyphPitch * (ch % 32), kFontRowY[static_cast<std::size_t>(ch / 32 - 1)]};
}

struct GlyphCell {
    int x, y, width;
};
inline constexpr int kFontGlyphs = 94; // 32 to 125
constexpr std::array<GlyphCell, kFontGlyphs> MakeFontCells()
{
    std::array<GlyphCell, kFontGlyphs> cells{};
    for (int i = 0; i < kFontGlyphs; ++i) {
        const Point p = GlyphSource(32 + i);
        cells[static_cast<std::size_t>(i)] = {p.x, p.y, GlyphWidth(32 + i)};
    }
    return cells;
}
// For FontFromCells (lumbra/framework/BitmapFont.h) and the recipe alike.
inline constexpr std::array<GlyphCell, kFontGlyphs> kFontCells = MakeFontCells();

// ---- Lobby texts (screen) --------------------------------------------------------------
struct TextPlace {
    int x, y, width; // width: the most pixels the text may take
};
inline constexpr TextPlace kNameText{538, 332, 64};
inline constexpr TextPlace kBalanceText{538, 363, 74};
inline constexpr TextPlace kModeText{576, 467, 64}; // its 64 x 13 area is erased first
inline constexpr TextPlace kStatusLine{6, 467, 466};
inline constexpr int kTextHeight = kFontLineHeight;

// ---- The server screens' art (sheet) ----------------------------------------------------
// The connect and login windows share one panel picture; the user panel starts on the
// connect panel's last row, so the two overlap by that one row.
inline constexpr Rect kConnectPanel{400, 568, 400, 161}; // drawn at screen (120, 160)
inline constexpr Rect kUserPanel{400, 728, 400, 460};    // drawn at screen (120, 10)
inline constexpr Rect kQuestionBox{0, 829, 400, 299};    // drawn at screen (120, 91)
// The connect window's figure: frames 0 to 6 side by side from (402, 481), frame 7 the
// one inside the connect panel (screen (167, 216) is panel point (47, 56)).
inline constexpr int kFigureW = 40, kFigureH = 70, kFigureFrames = 8;
constexpr Point FigureFrame(int frame)
{
    return frame == 7 ? Point{447, 624} : Point{402 + 41 * frame, 481};
}
// Push buttons of the server screens, 83 x 26 (the accept box's 83 x 25), both looks
// opaque. Normal looks stack from y 0 in 26-pixel steps at x 641, pressed looks from y 210.
struct ButtonLooks {
    Point pressed, normal;
};
inline constexpr int kPushButtonW = 83, kPushButtonH = 26;
inline constexpr ButtonLooks kOkLooks{{641, 210}, {641, 0}};
inline constexpr ButtonLooks kOkLooksPassword{{641, 211}, {641, 1}}; // one row lower
inline constexpr ButtonLooks kCancelLooks{{641, 236}, {641, 26}};
inline constexpr ButtonLooks kCancelLooksPassword{{641, 237}, {641, 27}};
inline constexpr ButtonLooks kAbortLooks{{641, 288}, {641, 78}}; // also the accept box's decline
inline constexpr ButtonLooks kNewUserLooks{{641, 314}, {641, 104}};
inline constexpr ButtonLooks kYesLooks{{641, 340}, {641, 130}};
inline constexpr ButtonLooks kLoginLooks{{641, 366}, {641, 156}};
inline constexpr ButtonLooks kNoLooks{{641, 392}, {641, 182}};
inline constexpr ButtonLooks kAcceptLooks{{627, 1256}, {542, 1256}};
inline constexpr int kAcceptButtonH = 25;
// Row 13 (the web address) is never enabled; its looks point into the push-button column
// and have no art of their own.

} // namespace lumbra::mainclient::layout
