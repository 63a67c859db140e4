// The slot machine's rules: one reel strip for all three reels and the pay table.
#pragma once

#include <array>
#include <cstdint>

namespace lumbra::sl {

inline constexpr int kSlotStops = 22;
inline constexpr int kSlotReels = 3;

// Symbol at each stop; 0 is a blank, 1 to 6 are the reel pictures.
inline constexpr std::array<int, kSlotStops> SlotReelStrip = {1, 0, 2, 0, 6, 0, 3, 0, 2, 0, 1,
                                                              0, 4, 0, 3, 0, 5, 0, 2, 0, 4, 0};

using SlotStops = std::array<int32_t, kSlotReels>;

// Coins paid for 1, 2 and 3 coins bet, the bet included, by line: 1 three 6, 2 three 5,
// 3 three 4, 4 three 3, 5 three 2, 6 three 1, 7 every reel 2, 3 or 4 but not all the
// same, 8 exactly two 1s, 9 exactly one 1.
inline constexpr int kSlotPayLines = 9;
inline constexpr std::array<std::array<int32_t, 3>, kSlotPayLines> SlotPayTable = {{
    {1000, 2000, 5000},
    {250, 500, 750},
    {50, 100, 150},
    {25, 50, 75},
    {10, 20, 30},
    {10, 20, 30},
    {4, 8, 12},
    {4, 8, 12},
    {2, 4, 6},
}};

// The first line that applies to the three stops (1 to 9), 0 when none does or a stop
// lies outside 0 to 21.
int SlotPayLine(const SlotStops& stops);

// Coins won by `coins` (1 to 3; anything else wins 0) on the three stops.
int32_t SlotWinCoins(const SlotStops& stops, int coins);

} // namespace lumbra::sl
