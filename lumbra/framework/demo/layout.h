// The demo table's layout: every sheet position, size and button row, once. The demo
// recipe draws from it; a program's own layout.h has the same shape.
#pragma once

#include <array>
#include <cstdint>

namespace demo::layout {

struct Rect {
    int x, y, w, h;
};
struct Point {
    int x, y;
};

inline constexpr int kSheetW = 1024, kSheetH = 800;
// The window icon and the hand cursor, by the resource ids of the demo's row (a card
// game's).
inline constexpr int kIconId = 133, kHandCursorId = 106;
inline constexpr Rect kTable{0, 0, 640, 480};

inline constexpr int kCardW = 53, kCardH = 73;
inline constexpr Point kCardsOrigin{0, 482}; // 13 columns A..K, one row per suit
inline constexpr Point kCardBack{700, 482};
inline constexpr Point kJoker{760, 482};

inline constexpr int kChipSize = 40;
inline constexpr int kChipValues[5] = {1, 5, 25, 100, 500};
inline constexpr Point kChipsOrigin{640, 0}; // side by side, in kChipValues order
inline constexpr Point kChipSpin{640, 40};   // 8 frames of kChipSize
inline constexpr int kChipSpinFrames = 8;

inline constexpr int kButtonW = 80, kButtonH = 28;
// Three looks side by side: disabled, enabled, pressed.
inline constexpr Point kDealLook{640, 100};
inline constexpr Point kHitLook{640, 128};
inline constexpr Point kStandLook{640, 156};
inline constexpr Point kOptionsLook{640, 184};

inline constexpr Rect kPanel{640, 220, 160, 60};
inline constexpr Rect kArrowLeft{800, 220, 24, 24};
inline constexpr Rect kArrowRight{824, 220, 24, 24};

// The sprite key colour is read from this sheet pixel.
inline constexpr Point kSpriteKeyPixel{1023, 799};

// Bitmap font: characters 32..125, line height 13, packed in rows of 380 pixels.
inline constexpr int kLineHeight = 13;
inline constexpr Point kFontOrigin{640, 290};
inline constexpr int kFontRowWidth = 380;

constexpr int GlyphWidth(char c)
{
    if (c == ' ' || c == '!' || c == '\'' || c == '.' || c == ',' || c == ':' || c == ';' || c == '|' ||
        c == 'i' || c == 'j' || c == 'l' || c == 'I')
        return 3;
    if (c == 'M' || c == 'W' || c == 'm' || c == 'w' || c == '@' || c == '%')
        return 10;
    if (c >= 'A' && c <= 'Z')
        return 8;
    if (c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '[' || c == ']' || c == '{' ||
        c == '}' || c == '-' || c == '`')
        return 4;
    return 6;
}

struct GlyphCell {
    int x, y, width;
};

constexpr std::array<GlyphCell, 94> MakeFont()
{
    std::array<GlyphCell, 94> cells{};
    int x = kFontOrigin.x, y = kFontOrigin.y;
    for (int i = 0; i < 94; ++i) {
        const int w = GlyphWidth(static_cast<char>(32 + i));
        if (x + w > kFontOrigin.x + kFontRowWidth) {
            x = kFontOrigin.x;
            y += kLineHeight;
        }
        cells[i] = {x, y, w};
        x += w;
    }
    return cells;
}
inline constexpr std::array<GlyphCell, 94> kFont = MakeFont();

// Button table rows: kind, x, y, disabled sx/sy, enabled sx/sy, pressed sx/sy, w, h,
// enabled, clicked, shown.
using ButtonRow = std::array<int32_t, 14>;
constexpr ButtonRow Picture(int x, int y, Point look, int w, int h)
{
    return {0, x, y, look.x, look.y, look.x + w, look.y, look.x + 2 * w, look.y, w, h, 0, 0, 0};
}
constexpr ButtonRow Chip(int i, int x, int y)
{
    const int sx = kChipsOrigin.x + i * kChipSize;
    return {2, x, y, -1, -1, sx, kChipsOrigin.y, sx, kChipsOrigin.y, kChipSize, kChipSize, 0, 0, 0};
}
inline constexpr std::array<ButtonRow, 12> kButtons = {{
    {},                                                   // 0: no button
    {1, 600, 0, -1, -1, -1, -1, -1, -1, 40, 40, 1, 0, 0}, // 1: help hot spot
    Picture(20, 8, kOptionsLook, kButtonW, kButtonH),     // 2: options
    {1, 0, 440, -1, -1, -1, -1, -1, -1, 16, 16, 1, 0, 0}, // 3: exit corner
    Chip(0, 130, 420),
    Chip(1, 176, 420),
    Chip(2, 222, 420), // 4-6: $1, $5, $25
    Chip(3, 268, 420),
    Chip(4, 314, 420),                                 // 7-8: $100, $500
    Picture(380, 420, kDealLook, kButtonW, kButtonH),  // 9: deal
    Picture(466, 420, kHitLook, kButtonW, kButtonH),   // 10: hit
    Picture(552, 420, kStandLook, kButtonW, kButtonH), // 11: stand
}};

} // namespace demo::layout
