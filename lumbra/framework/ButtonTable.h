// A program's button table: rows of fourteen 32-bit integers, as the program and its asset
// recipe (which renders the hit map from the same rows) both include them. Header only.
//
// Row 0 stands for "no button" (hit-map value 0). Rows 4 to 8 are the five money buttons
// ($1, $5, $25, $100, $500) in the games that have them; rows 9 to the last are the
// game's action buttons.
#pragma once

#include <array>
#include <cstdint>

namespace lumbra {

using ButtonRow = std::array<int32_t, 14>;

// Field indexes of a row.
inline constexpr int kBtnKind = 0; // 0 opaque picture, 1 hot spot (never drawn), 2 keyed picture
inline constexpr int kBtnX = 1;    // place on the screen
inline constexpr int kBtnY = 2;
inline constexpr int kBtnDisabledX = 3; // sheet points of the three looks; -1: no picture,
inline constexpr int kBtnDisabledY = 4; // the background shows through
inline constexpr int kBtnEnabledX = 5;
inline constexpr int kBtnEnabledY = 6;
inline constexpr int kBtnPressedX = 7;
inline constexpr int kBtnPressedY = 8;
inline constexpr int kBtnWidth = 9;
inline constexpr int kBtnHeight = 10;
inline constexpr int kBtnEnabled = 11; // 1 when the button takes clicks
inline constexpr int kBtnClicked = 12; // set by the mouse handling: kPressLeft or kPressRight
inline constexpr int kBtnShown = 13;   // the look last drawn: 0 disabled, 1 enabled, 2 pressed

inline constexpr int32_t kButtonOpaque = 0;
inline constexpr int32_t kButtonHotSpot = 1;
inline constexpr int32_t kButtonKeyed = 2;

inline constexpr int kButtonDisabled = 0;
inline constexpr int kButtonEnabled = 1;
inline constexpr int kButtonPressed = 2;
// A shown value that matches no state: the first DrawButton of the row draws it.
inline constexpr int32_t kButtonNeverShown = -1;

// The side of a press. A table's mouse handler takes one of these in place of the window
// message when the row is forced (a replayed or keyboard press): a whole click of that side.
inline constexpr uint32_t kPressLeft = 1;
inline constexpr uint32_t kPressRight = 2;

inline constexpr int kFirstChipRow = 4;
inline constexpr int kLastChipRow = 8;
// The chips of rows 4 to 8, in row order.
inline constexpr int kChipCount = kLastChipRow - kFirstChipRow + 1;
inline constexpr int kTableChipValues[kChipCount] = {1, 5, 25, 100, 500};
inline constexpr int kFirstGameRow = 9;

// A layout header's rows: the kind, the place, the sheet points of the disabled, enabled
// and pressed looks ({-1, -1}: none, the table shows through), the size and whether the
// row takes clicks at start. Points are any {x, y} of the layout's own type.
template <class P>
constexpr ButtonRow MakeRow(int32_t kind, P at, P disabled, P enabled, P pressed, int32_t w, int32_t h,
                            int32_t enabledAtStart)
{
    return {kind,      at.x,      at.y, disabled.x, disabled.y,     enabled.x, enabled.y,
            pressed.x, pressed.y, w,    h,          enabledAtStart, 0,         kButtonNeverShown};
}
template <class P> inline constexpr P kNoLook{-1, -1};
// A row that exists only in the hit map.
template <class P> constexpr ButtonRow HotSpotRow(int32_t enabledAtStart)
{
    return MakeRow<P>(kButtonHotSpot, {0, 0}, kNoLook<P>, kNoLook<P>, kNoLook<P>, 0, 0, enabledAtStart);
}
// A colour-keyed row (chips, icons) with no picture of its own while disabled.
template <class P>
constexpr ButtonRow KeyedRow(P at, P enabled, P pressed, int32_t w, int32_t h, int32_t enabledAtStart)
{
    return MakeRow<P>(kButtonKeyed, at, kNoLook<P>, enabled, pressed, w, h, enabledAtStart);
}
// An opaque button, off at start, the table showing while it is disabled.
template <class P> constexpr ButtonRow OpaqueRow(P at, P enabled, P pressed, int32_t w, int32_t h)
{
    return MakeRow<P>(kButtonOpaque, at, kNoLook<P>, enabled, pressed, w, h, 0);
}

// A row drawn from three looks side by side at `look`, each w wide; disabled and not yet
// drawn.
constexpr ButtonRow PictureButton(int32_t kind, int32_t x, int32_t y, int32_t lookX, int32_t lookY, int32_t w,
                                  int32_t h)
{
    return {kind, x, y, lookX, lookY, lookX + w, lookY, lookX + 2 * w, lookY, w, h, 0, 0, kButtonNeverShown};
}

} // namespace lumbra
