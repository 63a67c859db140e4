/*
 * Turns outline characters into bitmap glyphs that fill cells of a given width. FitGlyph draws one
 * character enlarged, finds the horizontal extent of its ink, averages that extent into the cell's
 * columns and reduces each average to ink, edge or transparent. Only the width is fitted;
 * vertically the enlarged drawing keeps its scale and baseline. RenderFittedFont runs this over
 * the cell table and places each result on the sheet.
 */
#include "assets/FittedFont.h"

#include <algorithm>
#include <string>

#include "assets/Error.h"

namespace assets {

namespace {

constexpr int kOversample = 4;
// Coverage (of 255) from which a pixel is ink, and from which it is an edge.
constexpr int kInkCoverage = 110, kEdgeCoverage = 50;

} // namespace

Image FitGlyph(char ch, int width, int lineHeight, const FittedFontStyle& style)
{
    // Starts transparent, so the early returns for a blank or an inkless character still give a
    // picture of the cell's size.
    Image out(width, lineHeight, 0);
    if (ch == ' ' || width <= 0)
        return out;
    // The character drawn large, with room on both sides for its bearings.
    const int s = kOversample, pad = 4 * s;
    Canvas big(static_cast<int>(style.size * s * 2) + 2 * pad, lineHeight * s);
    big.TextAt(std::string(1, ch), pad, style.baseline * s, style.face, style.size * s, {255, 255, 255});
    const Image src = big.ToImage();
    int x0 = src.width, x1 = 0;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (AlphaOf(src.At(x, y)) >= 64) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
            }
    if (x1 <= x0)
        return out;
    // Each cell column averages its share of the ink's columns.
    const double step = static_cast<double>(x1 - x0) / width;
    for (int cx = 0; cx < width; ++cx) {
        const int from = x0 + static_cast<int>(cx * step);
        const int to = std::max(from + 1, x0 + static_cast<int>((cx + 1) * step));
        // bestY stays -1 when the column has no coverage at all, so a real gap inside a character
        // stays open.
        int bestY = -1, best = 0;
        for (int cy = 0; cy < lineHeight; ++cy) {
            int sum = 0, n = 0;
            for (int y = cy * s; y < (cy + 1) * s; ++y)
                for (int x = from; x < to; ++x, ++n)
                    sum += AlphaOf(src.At(x, y));
            const int coverage = n ? sum / n : 0;
            if (coverage > best) {
                best = coverage;
                bestY = cy;
            }
            if (coverage >= kInkCoverage)
                out.At(cx, cy) = Argb(style.ink);
            else if (coverage >= kEdgeCoverage)
                out.At(cx, cy) = Argb(style.edge);
        }
        // A column squeezed below the thresholds still shows its strongest pixel, so the
        // glyph keeps the width the table gives it.
        bool any = false;
        for (int cy = 0; cy < lineHeight && !any; ++cy)
            any = AlphaOf(out.At(cx, cy)) != 0;
        if (!any && bestY >= 0)
            out.At(cx, bestY) = Argb(style.ink);
    }
    return out;
}

void RenderFittedFont(SpriteSheet& sheet, std::span<const GlyphCell> cells, int lineHeight, Rgb key,
                      const FittedFontStyle& style)
{
    if (cells.size() != static_cast<size_t>(kGlyphCount))
        throw AssetError("font of sheet " + sheet.Name() + ": " + std::to_string(cells.size()) +
                         " cells, wanted " + std::to_string(kGlyphCount));
    for (int i = 0; i < kGlyphCount; ++i) {
        const GlyphCell& cell = cells[i];
        const std::string name = "glyph " + std::to_string(kFirstGlyph + i);
        if (cell.width <= 0)
            throw AssetError("font of sheet " + sheet.Name() + ": " + name + " has no width");
        bool shared = false;
        // Only the position decides sharing, so the earliest cell at a point sets the width drawn
        // there.
        for (int j = 0; j < i && !shared; ++j)
            shared = cells[j].x == cell.x && cells[j].y == cell.y;
        if (shared)
            continue;
        // Paste skips transparent pixels, which leaves the key colour around the ink.
        Image glyph(cell.width, lineHeight, Argb(key));
        glyph.Paste(FitGlyph(static_cast<char>(kFirstGlyph + i), cell.width, lineHeight, style), 0, 0);
        sheet.Place(name, {cell.x, cell.y, cell.width, lineHeight}, glyph);
    }
}

} // namespace assets
