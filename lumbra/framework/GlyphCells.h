// The glyph cells of the lobby's bitmap font, as the main client draws it and the modules
// that use the same font layout: characters 32 to 63 on the row at y 481, 64 to 95 at
// 495, 97 to 122 at 509, each 12 pixels apart (x = 12 x its place in the row); 96 and
// 123 to 125 use the blank's cell at (0, 481). Header only: the programs and the asset
// recipes that render the glyphs read the same cells.
#pragma once

#include <array>

namespace lumbra {

struct GlyphCell {
    int x, y, width;
};

inline constexpr int kGlyphPitch = 12;
inline constexpr int kGlyphRow32Y = 481, kGlyphRow64Y = 495, kGlyphRow97Y = 509;
inline constexpr int kGlyphLineHeight = 13;

// The glyph widths (each glyph's ink) of one font in that layout: characters 32 to 95,
// 97 to 122, and the blank.
struct GlyphWidths {
    std::array<int, 64> from32;
    std::array<int, 26> from97;
    int blank;
};

// The lobby font's widths.
inline constexpr GlyphWidths kLobbyGlyphWidths{
    {5, 2, 1, 7, 5, 8, 8, 3, 3, 3, 4, 7, 2, 5, 1, 6, 7, 2, 6, 5, 6, 6, 6, 7,  5, 6, 2, 1, 6, 6, 6, 5,
     9, 7, 5, 7, 6, 5, 5, 9, 6, 2, 3, 6, 4, 8, 7, 9, 4, 9, 5, 6, 5, 6, 7, 12, 7, 7, 6, 3, 6, 3, 3, 6},
    {6, 6, 5, 6, 6, 3, 6, 5, 2, 2, 5, 2, 8, 5, 6, 6, 6, 4, 4, 3, 5, 5, 8, 5, 5, 5},
    5};

constexpr GlyphCell GlyphCellOf(int c, const GlyphWidths& widths = kLobbyGlyphWidths)
{
    if (c >= 32 && c <= 63)
        return {kGlyphPitch * (c - 32), kGlyphRow32Y, widths.from32[static_cast<std::size_t>(c - 32)]};
    if (c >= 64 && c <= 95)
        return {kGlyphPitch * (c - 64), kGlyphRow64Y, widths.from32[static_cast<std::size_t>(c - 32)]};
    if (c >= 97 && c <= 122)
        return {kGlyphPitch * (c - 96), kGlyphRow97Y, widths.from97[static_cast<std::size_t>(c - 97)]};
    return {0, kGlyphRow32Y, widths.blank};
}

// The cells of characters 32 to 125, in order (FontFromCells takes them).
constexpr std::array<GlyphCell, 94> GlyphCellsOf(const GlyphWidths& widths = kLobbyGlyphWidths)
{
    std::array<GlyphCell, 94> cells{};
    for (int c = 32; c <= 125; ++c)
        cells[static_cast<std::size_t>(c - 32)] = GlyphCellOf(c, widths);
    return cells;
}

} // namespace lumbra
