/*
 * Draws characters 32 to 125 one by one on small canvases and places each picture in a sprite
 * sheet. For a proportional font, FaceWidths measures the face, PackGlyphs turns the widths into
 * cells and RenderBitmapFont fills those cells; the same style must serve the first and last step,
 * or the glyphs are squeezed. A cell table from elsewhere can go straight to RenderBitmapFont.
 */
#include "assets/BitmapFont.h"

#include <cmath>
#include <string>

#include "assets/Error.h"

namespace assets {

void RenderBitmapFont(SpriteSheet& sheet, std::span<const GlyphCell> cells, int lineHeight, Rgb key,
                      const FontStyle& style)
{
    if (cells.size() != static_cast<size_t>(kGlyphCount))
        throw AssetError("font of sheet " + sheet.Name() + ": " + std::to_string(cells.size()) +
                         " cells, wanted " + std::to_string(kGlyphCount));
    for (int i = 0; i < kGlyphCount; ++i) {
        const GlyphCell& cell = cells[i];
        const char ch = static_cast<char>(kFirstGlyph + i);
        const std::string name = std::string("glyph ") + std::to_string(kFirstGlyph + i);
        if (cell.width <= 0)
            throw AssetError("font of sheet " + sheet.Name() + ": " + name + " has no width");
        Canvas c(cell.width, lineHeight, false);
        c.Clear(key);
        if (ch != ' ') {
            const std::string s(1, ch);
            const double advance = c.TextWidth(s, style.face, style.size);
            // The shadow sits one pixel to the right and needs that pixel of the cell. With a
            // shadow, a 6-pixel cell leaves 5, so an advance of 8 is scaled to 5/8 across while
            // its height stays.
            const double room = cell.width - (style.withShadow ? 1.0 : 0.0);
            cairo_save(c.Cr());
            if (advance > room && advance > 0)
                cairo_scale(c.Cr(), room / advance, 1.0);
            if (style.withShadow)
                c.TextAt(s, 1, style.baseline + 1, style.face, style.size, style.shadow);
            c.TextAt(s, 0, style.baseline, style.face, style.size, style.ink);
            cairo_restore(c.Cr());
        }
        // The key colour must stay the background only: ink that lands on it is moved off.
        sheet.Place(name, {cell.x, cell.y, cell.width, lineHeight}, FillClear(c.ToImage(), key));
    }
}

std::array<int, kGlyphCount> FaceWidths(const FontStyle& style)
{
    std::array<int, kGlyphCount> w{};
    Canvas c(8, 8, false);
    for (int i = 0; i < kGlyphCount; ++i) {
        const std::string s(1, static_cast<char>(kFirstGlyph + i));
        w[i] = std::max(2, static_cast<int>(std::ceil(c.TextWidth(s, style.face, style.size))) +
                               (style.withShadow ? 1 : 0));
    }
    return w;
}

std::array<GlyphCell, kGlyphCount> PackGlyphs(std::span<const int> widths, int x0, int y0, int rowWidth,
                                              int lineHeight)
{
    // Glyphs without a width keep an all-zero cell, which RenderBitmapFont rejects.
    std::array<GlyphCell, kGlyphCount> cells{};
    int x = x0, y = y0;
    for (int i = 0; i < kGlyphCount && i < static_cast<int>(widths.size()); ++i) {
        // With x0 = 0, rowWidth 20 and widths of 8, the third glyph would end at 24, so it opens
        // the next row.
        if (x + widths[i] > x0 + rowWidth) {
            x = x0;
            y += lineHeight;
        }
        cells[i] = {x, y, widths[i]};
        x += widths[i];
    }
    return cells;
}

} // namespace assets
