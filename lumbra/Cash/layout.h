// The cashier's layout: the window picture's areas, every sprite-sheet point, the button
// table and the font cells, once. The cashier draws from these values and its asset
// recipe (assets/recipes/Cash) paints res\Data.bmp and res\BGround.bmp from the same ones.
//
// The sheet ("res\Data.bmp", 400 x 645, 8-bit):
//   (0, 0)      400 x 259  the window picture; its pixel (0, 0) is the buttons' key colour
//   (0, 260)    110 x 80   deposit chosen (drawn keyed over its hot spot); (110, 260) withdraw
//   (220, 260)  82 x 25    Confirm pressed; (303, 260) Confirm
//   (220, 286)  82 x 25    Leave pressed;   (303, 286) View log pressed
//   (0, 341)               the bitmap font: rows of glyphs at y 341, 355 and 369, the blank
//                          first (its pixel is the font's key colour)
//   (0, 388)    399 x 160  the wait screen's panel, drawn at (0, 49)
//   (46n, 549)  45 x 45    the eight frames of the wait animation
//   (0, 594)    82 x 25    View log; (83, 594) Leave
//   (0, 620)    82 x 25    Continue; (167, 620) Continue pressed
// res\BGround.bmp (the order dialog's background) is on the same palette.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/framework/ButtonTable.h"
#include "lumbra/framework/GlyphCells.h"

namespace lumbra::cash::layout {

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x, y;
};

inline constexpr int kPictureW = 400, kPictureH = 259;
inline constexpr int kSheetW = 400, kSheetH = 645;
// res\BGround.bmp, stretched over the order dialog's client area (360 x 279 dialog units).
inline constexpr int kBackgroundW = 540, kBackgroundH = 453;
// The window icon and the hand cursor of the module's row (res/icon101.bmp, res/cursor131.bmp).
inline constexpr int kIconId = 101, kHandCursorId = 131;
inline constexpr Point kButtonKeyPixel{0, 0};

// ---- The menu -------------------------------------------------------------------------

inline constexpr Rect kNameArea{183, 60, 80, 13};
inline constexpr Rect kBalanceArea{318, 60, 80, 13};
inline constexpr Rect kExplanationArea{36, 169, 230, 68};
inline constexpr Point kExplanationText{38, 174};

// ---- The wait screen and the message panel ---------------------------------------------

inline constexpr Point kPanelSource{0, 388};
inline constexpr Point kPanelAt{0, 49};
inline constexpr int kPanelW = 399, kPanelH = 160;
inline constexpr Rect kPanelTextArea{25, 59, 265, 130};
inline constexpr Point kPanelTextSource{25, 398};
inline constexpr int kPanelTitleY = 64;
inline constexpr Point kPanelText{25, 84};
inline constexpr Point kPanelTextNoTitle{25, 59};
inline constexpr int kPanelTitleCentreWidth = 259; // the title's x: 25 + (259 - width) / 2
inline constexpr int kPanelWrapWidth = 255;
inline constexpr Point kAnimationAt{321, 81};
inline constexpr int kAnimationSize = 45;
inline constexpr int kAnimationFrames = 8;
inline constexpr int kAnimationFrameY = 549;
inline constexpr int kAnimationPitch = 46;
// The square's restore: 46 rows, so the frame's last row is cleared as well.
inline constexpr Rect kAnimationRestore{321, 80, 45, 46};
inline constexpr Point kAnimationRestoreSource{321, 419};

constexpr Point AnimationFrame(int n)
{
    return {kAnimationPitch * n, kAnimationFrameY};
}

// ---- Buttons ----------------------------------------------------------------------------

inline constexpr int kButtonRows = 12;
// The rows' uses are named in CashierView.h (kButtonViewLog ...); a press of row 5 would
// play no sound.
inline constexpr int kRowNoSound = 5;
inline constexpr int kMenuButtonW = 82, kMenuButtonH = 25;
inline constexpr int kChoiceW = 110, kChoiceH = 80;

constexpr ButtonRow Row(int32_t kind, int32_t x, int32_t y, Point disabled, Point enabled, Point pressed,
                        int32_t w, int32_t h)
{
    return {kind,      x,         y, disabled.x, disabled.y, enabled.x, enabled.y,
            pressed.x, pressed.y, w, h,          0,          0,         kButtonNeverShown};
}

inline constexpr Point kNone{-1, -1};

// `CashierButtonTable`: rows 0, 1, 5, 8, 10 and 11 have no function (0 and 1 no area).
inline constexpr std::array<ButtonRow, kButtonRows> kButtons = {
    Row(kButtonOpaque, 0, 0, kNone, kNone, kNone, 0, 0),
    Row(kButtonOpaque, 0, 0, kNone, kNone, kNone, 0, 0),
    Row(kButtonOpaque, 294, 187, kNone, {0, 594}, {303, 286}, kMenuButtonW, kMenuButtonH), // View log
    Row(kButtonHotSpot, 38, 93, kNone, kNone, {0, 260}, kChoiceW, kChoiceH),               // deposit
    Row(kButtonHotSpot, 150, 93, kNone, kNone, {110, 260}, kChoiceW, kChoiceH),            // withdrawal
    Row(kButtonOpaque, 0, 0, kNone, kNone, kNone, 0, 0),
    Row(kButtonOpaque, 294, 156, kNone, {303, 260}, {220, 260}, kMenuButtonW, kMenuButtonH), // Confirm
    Row(kButtonOpaque, 294, 218, kNone, {83, 594}, {220, 286}, kMenuButtonW, kMenuButtonH),  // Leave
    Row(kButtonOpaque, 0, 0, kNone, kNone, kNone, 0, 0),
    // Continue; its disabled look lies inside the panel and is never drawn.
    Row(kButtonOpaque, 305, 169, {210, 508}, {0, 620}, {167, 620}, kMenuButtonW, kMenuButtonH),
    Row(kButtonOpaque, 0, 0, kNone, kNone, kNone, 0, 0),
    Row(kButtonOpaque, 0, 0, kNone, kNone, kNone, 0, 0),
};

// ---- The bitmap font ---------------------------------------------------------------------

inline constexpr int kLineHeight = 13;
inline constexpr int kGlyphRowY[3] = {341, 355, 369};

// The glyph widths of characters 32 to 125: the lobby font's with a wider "1" (sums are
// read here), and 96 and 123 to 125.
constexpr int GlyphWidth(int c)
{
    if (c == '1')
        return 4;
    if (c >= 32 && c <= 95)
        return kLobbyGlyphWidths.from32[static_cast<std::size_t>(c - 32)];
    if (c >= 97 && c <= 122)
        return kLobbyGlyphWidths.from97[static_cast<std::size_t>(c - 97)];
    return c == 96 ? 3 : c == 124 ? 1 : 4;
}

// The cells in character order, packed left to right with one key column between them,
// on as many of the three rows as they need.
constexpr std::array<GlyphCell, 94> FontCells()
{
    std::array<GlyphCell, 94> cells{};
    int x = 0, row = 0;
    for (int c = 32; c <= 125; ++c) {
        const int w = GlyphWidth(c);
        if (x + w > kSheetW) {
            x = 0;
            ++row;
        }
        cells[static_cast<std::size_t>(c - 32)] = {x, kGlyphRowY[row], w};
        x += w + 1;
    }
    return cells;
}
inline constexpr std::array<GlyphCell, 94> kFont = FontCells();
static_assert(kFont[0].x == 0 && kFont[0].y == 341, "the blank is the first glyph, at (0, 341)");

// ---- The order dialog ---------------------------------------------------------------------

inline constexpr int kAccountLogDialog = 106;
inline constexpr int kOrderDialog = 107;
// On res\BGround.bmp: the user name and balance, and the panel of the type's texts.
inline constexpr Point kSummaryName{64, 77};
inline constexpr Point kSummaryBalance{88, 92};
inline constexpr Rect kSummaryPanel{22, 131, 128, 306}; // (22, 131) to (150, 437)
// The account log's user and balance texts: its place holders moved 10 right, 11 down.
inline constexpr Point kLogTextOffset{10, 11};

} // namespace lumbra::cash::layout
