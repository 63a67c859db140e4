// Bitmap fonts cut from a sprite sheet: characters 32 to 125, one line high, drawn on the
// program's font key colour. The blank (32) is all key colour: programs read the key from
// the blank glyph's source point.
#pragma once

#include <array>
#include <span>

#include "assets/Canvas.h"
#include "assets/Sheet.h"

namespace assets {

inline constexpr int kFirstGlyph = 32, kLastGlyph = 125, kGlyphCount = kLastGlyph - kFirstGlyph + 1;

struct GlyphCell {
    int x, y, width;
};

struct FontStyle {
    Face face = Face::SansBold;
    double size = 11;
    Rgb ink{255, 255, 255};
    Rgb shadow{0, 0, 0};
    bool withShadow = false;
    int baseline = 10; // from the cell top
};

// Draws each glyph into its cell, fitted into the cell's width (squeezed when its advance
// is wider), without antialiasing so only ink, shadow and key appear. The cells are
// reserved as fixed regions of the sheet.
void RenderBitmapFont(SpriteSheet& sheet, std::span<const GlyphCell> cells, int lineHeight, Rgb key,
                      const FontStyle& style);

// A proportional table for a face: glyph widths from the face's advances, cells packed in
// rows of at most `rowWidth` starting at (x0, y0). For layout headers that want to bake
// in the result, the widths can be printed once with `mkassets --font-widths`.
std::array<GlyphCell, kGlyphCount> PackGlyphs(std::span<const int> widths, int x0, int y0, int rowWidth,
                                              int lineHeight);
std::array<int, kGlyphCount> FaceWidths(const FontStyle& style);

} // namespace assets
