// Bitmap fonts whose glyph widths a program fixes in advance (its layout's width table):
// each glyph's ink is stretched or squeezed to exactly its cell's width, so the first and
// the last column of every drawn cell hold ink and text measured with the table lines up.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <span>

#include "assets/BitmapFont.h"
#include "assets/Sheet.h"

namespace assets {

struct FittedFontStyle {
    Face face = Face::SansBold;
    double size = 11;
    int baseline = 10; // from the cell top
    Rgb ink{255, 255, 255};
    // Pixels the glyph only partly covers; the same as ink for a two-colour font.
    Rgb edge{255, 255, 255};
};

// A layout's cells (anything with x, y and width in character order from 32) as the
// renderer takes them.
template <class Cells> std::array<GlyphCell, kGlyphCount> CellsOf(const Cells& layoutCells)
{
    std::array<GlyphCell, kGlyphCount> cells{};
    for (std::size_t i = 0; i < cells.size() && i < std::size(layoutCells); ++i)
        cells[i] = {layoutCells[i].x, layoutCells[i].y, layoutCells[i].width};
    return cells;
}

// Cells in character order from 32 (94 of them). A cell at the same point as an earlier
// one shares that glyph and is not drawn again; the blank (32) and every cell sharing its
// point are all key colour. The drawn cells are reserved as fixed regions of the sheet.
void RenderFittedFont(SpriteSheet& sheet, std::span<const GlyphCell> cells, int lineHeight, Rgb key,
                      const FittedFontStyle& style);

// The ink of one character fitted to `width` x `lineHeight`, on a transparent ground:
// alpha 255 for ink and edge pixels, 0 elsewhere.
Image FitGlyph(char ch, int width, int lineHeight, const FittedFontStyle& style);

} // namespace assets
