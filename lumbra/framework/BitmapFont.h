// The bitmap font a program cuts from its sprite sheet: characters 32 to 125, all one
// line high, each glyph a (source x, source y, width) cell. Header only and free of the
// window side, so that a program's layout header and its asset recipe share one table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lumbra {

inline constexpr int kFirstFontChar = 32;
inline constexpr int kLastFontChar = 125;
inline constexpr int kFontGlyphCount = kLastFontChar - kFirstFontChar + 1; // 94

struct FontGlyph {
    int16_t sx = 0;
    int16_t sy = 0;
    int16_t width = 0;
};

struct BitmapFont {
    int16_t lineHeight = 13;
    // The sheet pixel at the blank glyph's source point, read at start-up
    // (ReadFontKey): the glyphs' background, skipped when text is drawn.
    int16_t key = 0;
    std::array<FontGlyph, kFontGlyphCount> glyphs{};

    // The glyph a character is drawn with: anything outside 32 to 125 is a blank.
    constexpr const FontGlyph& Glyph(char c) const
    {
        const int code = static_cast<unsigned char>(c);
        return glyphs[code < kFirstFontChar || code > kLastFontChar ? 0 : code - kFirstFontChar];
    }
};

// The font of a layout header's glyph cells (any cells with x, y and width, in character
// order from 32), so that the recipe that renders the glyphs and the program that draws
// them read one table. The key is filled in at start-up.
template <class Cells> constexpr BitmapFont FontFromCells(const Cells& cells, int lineHeight)
{
    BitmapFont font;
    font.lineHeight = static_cast<int16_t>(lineHeight);
    for (int i = 0; i < kFontGlyphCount && i < static_cast<int>(cells.size()); ++i)
        font.glyphs[static_cast<std::size_t>(i)] = {
            static_cast<int16_t>(cells[static_cast<std::size_t>(i)].x),
            static_cast<int16_t>(cells[static_cast<std::size_t>(i)].y),
            static_cast<int16_t>(cells[static_cast<std::size_t>(i)].width)};
    return font;
}

} // namespace lumbra
