// A chip lying on the felt, seen from the player's seat: an elliptical top over a short
// edge band, as the card tables stack them (each chip a few pixels above the last, so the
// band of every chip below stays visible).
#pragma once

#include <string_view>

#include "assets/Elements.h"
#include "assets/Image.h"

namespace assets {

// `edge` is the band's height in pixels (the stacking step); the top ellipse takes the
// rest of `height`. Outside the chip is `outside` (the key colour).
Image RenderTableChip(const ChipColours& colours, std::string_view label, int width, int height, int edge,
                      Rgb outside);
// The chip of a stock value ($1 to $1000) with its value as the label.
Image RenderTableChip(int value, int width, int height, int edge, Rgb outside);

} // namespace assets
