// Where things stand on roulette's table picture; shared by the module and the recipe
// that draws the table, so that chips land where the art puts the spots.
//
// The betting layout is a flat grid seen in perspective. Grid units: u runs along the
// twelve rows (row k of the numbers 3k+1 to 3k+3 spans u = k to k+1), v across them
// (the number 3k+1+c spans v = c to c+1; v = 3 is the street edge). Around the numbers:
//   zero box        u -1 to 0, v 0 to 3 (0 in v 0 to 1.5, 00 in v 1.5 to 3)
//   column boxes    u 12 to 13, one per v unit ("2 to 1")
//   dozens band     v -1 to 0, four rows per dozen
//   even-money band v -2 to -1, two rows each: low, even, red, black, odd, high
// One projective mapping takes the grid to screen pixels:
//   x = (a u + b v + c) / (g u + h v + 1),  y = (d u + e v + f) / (g u + h v + 1)
// fitted by least squares to the fourteen telling spots below (every one within 4
// pixels). The telling spots keep their exact points; every other spot is its grid point
// mapped and rounded.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/ro/server/BetSpot.h"

namespace lumbra::ro::layout {

inline constexpr int kTableW = 640, kTableH = 480;

struct GridPoint {
    double u, v;
};

struct SpotPoint {
    int32_t x, y;
    friend constexpr bool operator==(SpotPoint, SpotPoint) = default;
};

struct ScreenPoint {
    double x, y;
};

struct LayoutMapping {
    double a, b, c, d, e, f, g, h;
};
inline constexpr LayoutMapping kLayoutMapping = {
    23.622198980,  41.880050062,  139.275837753,   10.861265472,
    -25.332193022, 196.836027723, -0.009966408412, 0.02323992808,
};

constexpr ScreenPoint MapLayout(GridPoint p, const LayoutMapping& m = kLayoutMapping)
{
    double w = m.g * p.u + m.h * p.v + 1;
    return {(m.a * p.u + m.b * p.v + m.c) / w, (m.d * p.u + m.e * p.v + m.f) / w};
}

// Where a spot's chip stack stands on the grid.
constexpr GridPoint SpotGrid(int id)
{
    if (id >= kFirstSpot && id <= kLastInsideSpot) {
        int k = (id - kFirstSpot) / kSpotsPerRow, j = (id - kFirstSpot) % kSpotsPerRow;
        // The first six ids of a row lie on its middle line (numbers, splits across,
        // street), the other six on the line to the next row.
        if (j < 6)
            return {k + 0.5, (j + 1) * 0.5};
        return {k + 1.0, (j - 5) * 0.5};
    }
    if (id >= kColumn1Spot && id < kDozen1Spot)
        return {12.5, id - kColumn1Spot + 0.5};
    if (id >= kDozen1Spot && id < kLowSpot)
        return {4.0 * (id - kDozen1Spot) + 2, -0.5};
    if (id >= kLowSpot && id <= kHighSpot)
        return {2.0 * (id - kLowSpot) + 1, -1.5};
    switch (id) {
    case kZeroSpot:
        return {-0.5, 0.75};
    case kZeroSplitSpot:
        return {-0.5, 1.5};
    case kDoubleZeroSpot:
        return {-0.5, 2.25};
    case kFiveNumberSpot:
        return {0, 3};
    default:
        return {0, 0};
    }
}

struct TellingSpot {
    int id;
    SpotPoint point;
};
inline constexpr TellingSpot kTellingSpots[] = {
    {32, {174, 187}},  {37, {261, 120}},  {43, {272, 125}},  {164, {482, 345}}, {169, {562, 258}},
    {170, {513, 360}}, {172, {578, 287}}, {173, {172, 239}}, {175, {399, 358}}, {176, {105, 258}},
    {181, {392, 415}}, {182, {153, 167}}, {184, {207, 126}}, {185, {248, 114}},
};

// The screen point of each id's chip stack; ids 0 to 31 hold (0, 0).
inline constexpr std::array<SpotPoint, kSpotCount> RouletteSpotPositions = [] {
    std::array<SpotPoint, kSpotCount> t{};
    for (int id = kFirstSpot; id <= kLastSpot; ++id) {
        ScreenPoint p = MapLayout(SpotGrid(id));
        t[id] = {static_cast<int32_t>(p.x + 0.5), static_cast<int32_t>(p.y + 0.5)};
    }
    for (const TellingSpot& s : kTellingSpots)
        t[s.id] = s.point;
    return t;
}();

} // namespace lumbra::ro::layout
