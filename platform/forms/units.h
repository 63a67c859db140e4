// The forms' units: tables give places and sizes in twips (15 a pixel), fonts in
// points at 96 pixels an inch; code works in pixels.
#pragma once

#include <cmath>

namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel.
constexpr int TwipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

// The character height in pixels of a font of this many points (13.5 -> 18, 72 -> 96).
inline int PointsToPixels(double points)
{
    return static_cast<int>(std::lround(points * 96.0 / 72.0));
}

} // namespace forms
