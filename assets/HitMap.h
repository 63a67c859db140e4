// Hit maps: a half-resolution index bitmap whose pixel value is the button row under it.
#pragma once

#include <span>
#include <vector>

#include "assets/Image.h"

namespace assets {

struct HitButton {
    int row; // the value written: the button's row in the program's table
    Rect screen;
};

// Row `row` of a program's button table (fourteen integers: kind, x, y, three source
// points, width, height, ...): its place on the screen.
template <class Rows> Rect ButtonRect(const Rows& rows, int row)
{
    const auto& r = rows[static_cast<size_t>(row)];
    return Rect{static_cast<int>(r[1]), static_cast<int>(r[2]), static_cast<int>(r[9]),
                static_cast<int>(r[10])};
}

// The rows of a button table at their places. Row 0 stands for no button and is skipped.
template <class Row> std::vector<HitButton> ButtonsFromTable(std::span<const Row> rows)
{
    std::vector<HitButton> out;
    for (size_t i = 1; i < rows.size(); ++i)
        out.push_back({static_cast<int>(i), ButtonRect(rows, static_cast<int>(i))});
    return out;
}

// The rows of a button table that have a size, less `skipRow` (a row lying on another's
// place, which the mouse handling reports in its stead).
template <class Row> std::vector<HitButton> SizedButtons(std::span<const Row> rows, int skipRow = -1)
{
    std::vector<HitButton> out;
    for (const HitButton& b : ButtonsFromTable(rows))
        if (b.row != skipRow && b.screen.w > 0)
            out.push_back(b);
    return out;
}

// Each map pixel (cx, cy) stands for the screen block from (2cx, 2cy); it takes the row of
// the last button that covers the block's top-left pixel, else 0. 640x480 gives 320x240.
IndexedImage RenderHitMap(std::span<const HitButton> buttons, int screenWidth = 640, int screenHeight = 480);

// A palette to look at hit maps with: 0 black, every row a distinct colour.
Palette HitMapPalette();

} // namespace assets
