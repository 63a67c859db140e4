/*
 * Checks the board's geometry without running a game: which slots touch, where a slot sits in
 * pixels, and the points a card passes on its flight from the deck. The flight tests take their
 * targets from the same coordinates that the position test pins down.
 */
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "games/Twinfold/TwinfoldRules.h"
#include "games/Twinfold/twinfold_layout.h"

namespace twinfold {
namespace {

TEST(Touching, EverySlotTouchesExactlyItsGridNeighbours)
{
    // Worked out by hand from the 5 × 4 grid, not from the code's arithmetic.
    const std::set<int> expected[kSlots] = {
        {1, 5, 6},
        {0, 2, 5, 6, 7},
        {1, 3, 6, 7, 8},
        {2, 4, 7, 8, 9},
        {3, 8, 9},
        {0, 1, 6, 10, 11},
        {0, 1, 2, 5, 7, 10, 11, 12},
        {1, 2, 3, 6, 8, 11, 12, 13},
        {2, 3, 4, 7, 9, 12, 13, 14},
        {3, 4, 8, 13, 14},
        {5, 6, 11, 15, 16},
        {5, 6, 7, 10, 12, 15, 16, 17},
        {6, 7, 8, 11, 13, 16, 17, 18},
        {7, 8, 9, 12, 14, 17, 18, 19},
        {8, 9, 13, 18, 19},
        {10, 11, 16},
        {10, 11, 12, 15, 17},
        {11, 12, 13, 16, 18},
        {12, 13, 14, 17, 19},
        {13, 14, 18},
    };
    // b runs one past both ends, where the sets hold nothing, so -1 and kSlots must touch no slot.
    for (int a = 0; a < kSlots; ++a)
        for (int b = -1; b <= kSlots; ++b)
            EXPECT_EQ(Touching(a, b), expected[a].count(b) == 1) << a << " and " << b;
    // Neighbouring numbers but not neighbouring slots: 4 ends the first row and 5 starts the
    // second.
    EXPECT_FALSE(Touching(4, 5));
    EXPECT_FALSE(Touching(30, 29));
}

TEST(Layout, CoordinatesAreTheFormPositionsInPixels)
{
    EXPECT_EQ(layout::Coordinate(0).x, 8);
    EXPECT_EQ(layout::Coordinate(0).y, 8);
    // Slot 13 is column 3 of row 2: 8 + 3 * 80 = 248 across and 8 + 2 * 104 = 216 down.
    EXPECT_EQ(layout::Coordinate(13).x, 248);
    EXPECT_EQ(layout::Coordinate(13).y, 216);
    EXPECT_EQ(layout::Coordinate(19).x, 328);
    EXPECT_EQ(layout::Coordinate(19).y, 320);
}

TEST(Layout, FlightFromTheDeckMovesInStepsOf50AndEndsNearTheSlot)
{
    struct Case {
        int slot;
        size_t steps; // the longer of the two coordinates' ways, in steps
    };
    // Slots 0 and 15 share x = 8 and both take 9 steps although their y differs by 312, so the way
    // left decides there.
    const Case cases[] = {{0, 9}, {4, 6}, {15, 9}, {19, 3}};
    for (const auto& c : cases) {
        win::POINT to = layout::Coordinate(c.slot);
        auto path = layout::FlightPath(layout::kDeck, to);
        ASSERT_EQ(path.size(), c.steps) << c.slot;
        win::POINT at = layout::kDeck;
        for (const auto& p : path) {
            // Per step a coordinate moves a full 50 or rests, so the shorter way can finish while
            // the longer goes on.
            for (int d : {at.x - p.x, at.y - p.y})
                EXPECT_TRUE(d == 0 || d == 50) << c.slot;
            EXPECT_GE(p.x, to.x) << "never passes the target";
            EXPECT_GE(p.y, to.y) << "never passes the target";
            at = p;
        }
        EXPECT_LE(at.x - to.x, 50) << c.slot;
        EXPECT_LE(at.y - to.y, 50) << c.slot;
    }
}

TEST(Layout, FlightUpwardMayPassItsTargetAndStillEnds)
{
    auto path = layout::FlightPath({0, 0}, {30, 120});
    ASSERT_FALSE(path.empty());
    // Steps are not cut short, so x goes to 50 although the target is 30.
    EXPECT_EQ(path.front().x, 50);
    EXPECT_LE(std::abs(path.back().y - 120), 50);
    // Already there: one step that moves nothing.
    auto still = layout::FlightPath({8, 8}, {8, 8});
    ASSERT_EQ(still.size(), 1u);
    EXPECT_EQ(still[0].x, 8);
}

} // namespace
} // namespace twinfold
