/*
 * Runs the slot pay table over the full set of stop triples and over a list of single spins. The
 * first test pins the number of triples per pay line and the total coins paid, so a changed line
 * or prize shows in the sums; the second pins which line wins where several could, and the zero
 * win for bad stops or coin counts.
 */
#include "lumbra/sl/server/SlotPayTable.h"

#include <gtest/gtest.h>

#include <array>

namespace lumbra::sl {
namespace {

// Every stop triple once: the wins per line and the coins paid, as whole numbers.
TEST(SlotPayTable, EnumerationOfAllStopTriples)
{
    std::array<int, kSlotPayLines + 1> perLine{};
    std::array<int64_t, 3> paid{};
    for (int a = 0; a < kSlotStops; ++a)
        for (int b = 0; b < kSlotStops; ++b)
            for (int c = 0; c < kSlotStops; ++c) {
                SlotStops stops{a, b, c};
                ++perLine[SlotPayLine(stops)];
                for (int coins = 1; coins <= 3; ++coins)
                    paid[coins - 1] += SlotWinCoins(stops, coins);
            }
    // Index 0 counts the triples without a win; the ten counts add up to 22 * 22 * 22 = 10648.
    const std::array<int, kSlotPayLines + 1> expected = {7655, 1, 1, 8, 8, 27, 8, 300, 240, 2400};
    EXPECT_EQ(perLine, expected);
    EXPECT_EQ(paid[0], 9160); // per 10648 coins bet: 1145/1331
    EXPECT_EQ(paid[1], 18320);
    // Three times 9160 would be 27480; the other 2000 come from 4,4,4, which pays 5000 for three
    // coins and not 3 * 1000.
    EXPECT_EQ(paid[2], 29480); // per 31944 coins bet: 335/363
}

TEST(SlotPayTable, FirstLineThatAppliesWins)
{
    struct Case {
        SlotStops stops;
        int coins;
        int32_t win;
    };
    const Case cases[] = {
        {{4, 4, 4}, 3, 5000}, {{4, 4, 4}, 1, 1000},   {{2, 6, 12}, 2, 8},
        {{2, 8, 18}, 2, 20}, // three 2 over line 7
        {{0, 10, 1}, 1, 4},   {{0, 1, 3}, 1, 2},      {{1, 3, 5}, 1, 0},
        {{1, 3, 5}, 3, 0}, // three blanks
        {{0, 0, 10}, 3, 30},  {{12, 20, 12}, 2, 100}, {{0, 2, 6}, 1, 2},
        {{4, 4, 16}, 3, 0},   {{4, 4, 4}, 0, 0},      {{4, 4, 4}, 4, 0},
        {{22, 4, 4}, 1, 0},   {{-1, 0, 0}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotWinCoins(c.stops, c.coins), c.win)
            << c.stops[0] << "," << c.stops[1] << "," << c.stops[2] << " x" << c.coins;
}

} // namespace
} // namespace lumbra::sl
