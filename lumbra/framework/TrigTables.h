// The sine and cosine of a turn in 1024 steps, and the corner links of the four-cornered
// shape a rotated picture is filled as (top-left, top-right, bottom-right, bottom-left):
// the tables Dib::RotateBlit turns its corners with.
#pragma once

#include <array>

namespace lumbra {

inline constexpr int kTurnSteps = 1024;

struct TrigTables {
    std::array<float, kTurnSteps> sine{};
    std::array<float, kTurnSteps> cosine{};
    // For corner i, the corner before it and the one after it round the shape.
    std::array<int, 4> previous{};
    std::array<int, 4> next{};
};

// Builds the tables once (later calls return the same ones).
const TrigTables& InitTrigTables();

} // namespace lumbra
