// Every lobby position and sheet point, once: the program and its asset recipe share it.
#pragma once

#include <array>
#include <cstddef>

#include "lumbra/framework/GlyphCells.h"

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

// --- Sheet regions for the lobby's art (added with the program; the asset recipe may
// take them over) ---

// The main client's bitmap font: the lobby glyph cells (lumbra/framework/GlyphCells.h).
using lumbra::GlyphCell;
inline constexpr int kFontLineHeight = lumbra::kGlyphLineHeight;
inline constexpr std::array<int, 64> kFontWidths32 = lumbra::kLobbyGlyphWidths.from32;
inline constexpr std::array<int, 26> kFontWidths97 = lumbra::kLobbyGlyphWidths.from97;
inline constexpr int kFontBlankWidth = lumbra::kLobbyGlyphWidths.blank;
constexpr GlyphCell FontCell(int c)
{
    return lumbra::GlyphCellOf(c);
}
inline constexpr std::array<GlyphCell, 94> kFontCells = lumbra::GlyphCellsOf();

// Key pixels read from the sheet after it is mapped to the palette.
inline constexpr Point kButtonKeyPixel{728, 53};
inline constexpr Point kPanelColourPixel{0, 494};

// Scroll arrows: eight 20 x 20 frames side by side.
inline constexpr Point kArrowUp{426, 9};
inline constexpr Point kArrowDown{239, 438};
inline constexpr int kArrowSize = 20;
inline constexpr std::array<int, 8> kArrowFrameX{544, 567, 590, 613, 636, 659, 682, 705};
inline constexpr int kArrowUpFrameY = 1192, kArrowDownFrameY = 1215;

// The intro's two buttons: place, size, the pressed look and the normal look.
struct IntroButton {
    int id;
    int x, y, w, h;
    Point pressed, normal;
};
inline constexpr IntroButton kIntroOnline{2, 422, 262, 78, 41, {642, 421}, {302, 700}};
inline constexpr IntroButton kIntroOffline{1, 422, 326, 78, 41, {721, 421}, {302, 764}};

// Text places in the lobby.
inline constexpr Point kNameText{538, 332};
inline constexpr int kNameWidth = 64;
inline constexpr Point kBalanceText{538, 363};
inline constexpr int kBalanceWidth = 74;
inline constexpr Point kModeText{576, 467};
inline constexpr int kModeWidth = 64, kModeHeight = 13;
inline constexpr Point kStatusText{6, 467};
inline constexpr int kStatusWidth = 466, kStatusHeight = 13;

// The sheet must reach the farthest region above.
inline constexpr int kSheetMinW = 800, kSheetMinH = 1312;

// ---- The rest of the sprite sheet "res\Data.bmp" ----------------------------------------
// Source points unless a name says screen.

struct Rect {
    int x, y, w, h;
};

inline constexpr int kSheetW = kSheetMinW, kSheetH = kSheetMinH;
// The lobby's background: the picture the back buffer is refreshed from. It shows the
// normal look of the help, options, exit, cashier, user-information and news buttons
// and the empty game-slot frames; the button table holds only the other looks.
inline constexpr Rect kLobbyPicture{0, 0, 640, 480};
// The intro buttons' normal looks lie inside the intro picture (drawn opaque at
// kIntroPicture, so the picture itself shows them); their pressed looks are apart.

// The font's key: the pixel at the blank glyph's source point.
inline constexpr Point kFontKeyPixel{0, 481};
inline constexpr int kGlyphPitch = 12; // cells of a font row are this far apart
// True for the characters with a glyph of their own (32 to 95 and 97 to 122); the others
// of 32 to 125 use the blank's.
constexpr bool HasOwnGlyph(int c)
{
    return (c >= 32 && c <= 95) || (c >= 97 && c <= 122);
}
// A glyph's width is its ink; text advances by the width plus 1. 0 outside 32 to 125.
constexpr int GlyphWidth(int c)
{
    return c >= 32 && c <= 125 ? FontCell(c).width : 0;
}

// Scroll-arrow animation: a frame lasts four frame steps; the down arrow's counter starts
// two steps ahead. Frames are drawn with the button key.
inline constexpr int kArrowFrames = 8, kArrowStepsPerFrame = 4;
inline constexpr int kArrowUpStartCounter = 0, kArrowDownStartCounter = 2;
constexpr Point ArrowFrame(bool up, int counter)
{
    return {kArrowFrameX[static_cast<std::size_t>((counter / kArrowStepsPerFrame) % kArrowFrames)],
            up ? kArrowUpFrameY : kArrowDownFrameY};
}

// ---- The server screens' art ------------------------------------------------------------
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
// ---- The server screens' controls (screen points) --------------------------------------
inline constexpr Point kConnectPanelAt{120, 160};
inline constexpr Point kUserPanelAt{120, 10};
inline constexpr Point kQuestionBoxAt{120, 91};
// Connect window: Abort (3), "PLEASE WAIT..." (4), "CONNECTING TO CASINO SERVER" (5), the
// figure and the dots after the wait text.
inline constexpr Point kConnectAbort{330, 280};
inline constexpr Point kConnectWaitText{330, 210};
inline constexpr Point kConnectText{270, 230};
inline constexpr Point kConnectFigure{167, 216};
inline constexpr Point kConnectFirstDot{330, 250}; // dot n at x + 4 n
// Info box: the text box (41) and the accept (14), decline (13), yes (42), no (43) buttons.
inline constexpr Rect kInfoText{243, 107, 256, 234};
inline constexpr Point kInfoAccept{250, 356};
inline constexpr Point kInfoDecline{410, 356};
inline constexpr Point kInfoYes{270, 356};
inline constexpr Point kInfoNo{380, 356};

// Row 13 (the web address) is never enabled; its looks point into the push-button column
// and have no art of their own.

} // namespace lumbra::mainclient::layout
