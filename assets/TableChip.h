// A chip lying on the felt, seen from the player's seat: an elliptical top over a short
// edge band, as the card tables stack them (each chip a few pixels above the last, so the
// band of every chip below stays visible).
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "assets/Elements.h"
#include "assets/Image.h"
#include "assets/Sheet.h"
#include "lumbra/framework/ButtonTable.h"

namespace assets {

// `edge` is the band's height in pixels (the stacking step); the top ellipse takes the
// rest of `height`. Outside the chip is `outside` (the key colour).
Image RenderTableChip(const ChipColours& colours, std::string_view label, int width, int height, int edge,
                      Rgb outside);
// The chip of a stock value ($1 to $1000) with its value as the label.
Image RenderTableChip(int value, int width, int height, int edge, Rgb outside);

// The gold chip of a fraction of a dollar (Black Jack's and Caribbean Poker's half, Pai
// Gow's cents).
inline constexpr ChipColours kFractionChip{0, {236, 196, 40}, {250, 250, 240}, {60, 36, 4}};

// The $1 to $500 chips (the values of rows 4 to 8) at their sheet points and the fraction
// chip ("chip <fractionName>") with its label, w x h each, `step` the edge band.
template <class Points, class Point>
void PlaceTableChips(SpriteSheet& sheet, const Points& chips, Point fraction, const char* fractionName,
                     const char* fractionLabel, int w, int h, int step, Rgb key)
{
    for (std::size_t i = 0; i < std::size(chips) && i < lumbra::kChipCount; ++i)
        sheet.Place("chip $" + std::to_string(lumbra::kTableChipValues[i]), {chips[i].x, chips[i].y, w, h},
                    RenderTableChip(lumbra::kTableChipValues[i], w, h, step, key));
    sheet.Place(std::string("chip ") + fractionName, {fraction.x, fraction.y, w, h},
                RenderTableChip(kFractionChip, fractionLabel, w, h, step, key));
}

} // namespace assets
