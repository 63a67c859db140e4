// Every position on the Twinfold form that the rules and the drawing share, in pixels
// (the form's twips divided by 15), and the path of a card flying from the deck.
#pragma once

#include <array>
#include <vector>

#include "platform/kernel/types.h"

namespace twinfold::layout {

inline constexpr int kColumns = 5;
inline constexpr int kRows = 4;
inline constexpr int kSlots = kColumns * kRows;

inline constexpr std::array<int, kColumns> kSlotLeft{8, 88, 168, 248, 328};
inline constexpr std::array<int, kRows> kSlotTop{8, 112, 216, 320};
inline constexpr int kSlotW = 71, kSlotH = 96;

// The deck picture, where every card in flight starts.
inline constexpr win::POINT kDeck{504, 320};
// The card in flight rests here, hidden, until the first flight.
inline constexpr win::POINT kJollyHome{416, 16};
// Each selection frame sits this far above and left of its slot.
inline constexpr int kFrameOffset = 2;
// Pixels a flying card moves on each step.
inline constexpr int kFlyingStep = 50;

// Left and top of slot k (0..19, row × 5 + column); {0, 0} for any other k.
constexpr win::POINT Coordinate(int k)
{
    if (k < 0 || k >= kSlots)
        return {};
    return {kSlotLeft[static_cast<size_t>(k % kColumns)], kSlotTop[static_cast<size_t>(k / kColumns)]};
}

// One coordinate's step: above its target it moves down unless that would pass the
// target (then it stays); below it, it moves up, and may pass it.
constexpr int FlightStep(int from, int to)
{
    if (from > to)
        return from - kFlyingStep < to ? from : from - kFlyingStep;
    if (from < to)
        return from + kFlyingStep;
    return from;
}

// The positions after each step from `from` to `to`: at least one step, and steps go on
// until each coordinate has once been within one step of its target.
inline std::vector<win::POINT> FlightPath(win::POINT from, win::POINT to)
{
    auto near = [](int a, int b) { return a - b <= kFlyingStep && b - a <= kFlyingStep; };
    std::vector<win::POINT> path;
    bool nearX = false, nearY = false;
    win::POINT at = from;
    do {
        at = {FlightStep(at.x, to.x), FlightStep(at.y, to.y)};
        path.push_back(at);
        nearX = nearX || near(at.x, to.x);
        nearY = nearY || near(at.y, to.y);
    } while (!(nearX && nearY));
    return path;
}

} // namespace twinfold::layout
