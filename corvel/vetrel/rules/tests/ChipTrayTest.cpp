// The chip tray's stacks, hand and limits.
#include "corvel/vetrel/rules/ChipTray.h"

#include <gtest/gtest.h>

using namespace vetrel;

namespace {

using Counts = std::array<int32_t, 6>;

void ExpectInvariant(const ChipTray& t)
{
    EXPECT_EQ(t.chips, t.balance - t.total - t.current);
}

TEST(ChipTray, Made)
{
    ChipTray t;
    EXPECT_EQ(t.current, 0);
    EXPECT_EQ(t.minChip, 5);
    EXPECT_EQ(t.maxBet, 100);
    for (const auto& stack : t.stackOffsets)
        for (int o : stack)
            EXPECT_TRUE(o >= 0 && o <= 3);
    for (int o : t.placedOffsets)
        EXPECT_TRUE(o >= 0 && o <= 2);
}

TEST(ChipTray, BalanceOf2350)
{
    ChipTray t;
    int redraws = 0;
    t.redraw = [&] { ++redraws; };
    t.SetBalance(2350);
    EXPECT_EQ(t.current, 5);
    EXPECT_EQ(t.chips, 2345);
    EXPECT_EQ(t.counts, (Counts{5, 3, 1, 3, 2, 1}));
    EXPECT_EQ(redraws, 1);
    ExpectInvariant(t);
}

TEST(ChipTray, BalanceBelowTheSmallestChip)
{
    ChipTray t;
    t.SetBalance(3);
    EXPECT_EQ(t.current, 3);
    EXPECT_EQ(t.chips, 0);
}

TEST(ChipTray, GiveRaisesTheHandToTheSmallestChip)
{
    ChipTray t;
    t.minChip = 5;
    t.SetBalance(100);
    t.total = 0;
    t.current = 2; // e.g. after a Distribute clamped it
    t.chips = 98;
    t.balance = 100;
    t.Give(0);
    EXPECT_EQ(t.current, 5);
    EXPECT_EQ(t.chips, 95);
    ExpectInvariant(t);
}

TEST(ChipTray, PickAndReturn)
{
    ChipTray t;
    t.minChip = 1;
    t.maxBet = 100;
    t.SetBalance(1000); // current 1, chips 999
    t.PickFromStack(3); // 100 is more than maxBet - current: Distribute path
    EXPECT_EQ(t.current, 100);
    EXPECT_EQ(t.chips, 900);
    ExpectInvariant(t);
    t.PickFromStack(0); // current = maxBet: nothing
    EXPECT_EQ(t.current, 100);
    t.ReturnToStack(2); // a whole 25 goes back on its stack
    EXPECT_EQ(t.current, 75);
    ExpectInvariant(t);
    t.ReturnToStack(5); // only 74 can go back
    EXPECT_EQ(t.current, 1);
    ExpectInvariant(t);
    t.ReturnToStack(0); // at the smallest chip: nothing
    EXPECT_EQ(t.current, 1);
}

TEST(ChipTray, StacksOverTwentyChangeUpAndThe1000sAreCut)
{
    ChipTray t;
    t.minChip = 1;
    t.maxBet = 100;
    t.SetBalance(100); // current 1, chips 99: 4 ones, 4 fives, 3 quarters
    for (int i = 0; i < 3; ++i)
        t.PickFromStack(2);
    EXPECT_EQ(t.counts, (Counts{4, 4, 0, 0, 0, 0}));
    for (int i = 0; i < 16; ++i)
        t.ReturnToStack(0);
    EXPECT_EQ(t.counts, (Counts{20, 4, 0, 0, 0, 0}));
    t.ReturnToStack(0); // 21 ones: five of them become a 5
    EXPECT_EQ(t.counts, (Counts{16, 5, 0, 0, 0, 0}));
    EXPECT_EQ(t.current, 59);
    ExpectInvariant(t);

    ChipTray big;
    big.minChip = 1;
    big.SetBalance(25001);
    EXPECT_EQ(big.chips, 25000);
    EXPECT_EQ(big.counts[5], 20);
    for (int32_t c : big.counts)
        EXPECT_LE(c, 20);
}

TEST(ChipTray, StackAt)
{
    ChipTray t;
    // Stack 0 stands at (2, 168) in the tray at (35, 243).
    EXPECT_EQ(t.StackAt(37, 411), 0);
    EXPECT_EQ(t.StackAt(37, 410), -1); // empty stack: no height above its base
    t.counts[0] = 20;
    EXPECT_EQ(t.StackAt(37, 411 - 120), 0);
    EXPECT_EQ(t.StackAt(37, 411 - 121), -1);
    EXPECT_EQ(t.StackAt(35 + 158, 243 + 137), 5);
    EXPECT_EQ(t.StackAt(0, 0), -1);
}

TEST(ChipTray, StackChips)
{
    EXPECT_EQ(StackChips(1234), (std::vector<int>{1000, 100, 100, 25, 5, 1, 1, 1, 1}));
    EXPECT_EQ(StackChips(20000), std::vector<int>(9, 1000));
    EXPECT_EQ(StackChips(36), (std::vector<int>{25, 5, 5, 1}));
    EXPECT_TRUE(StackChips(0).empty());
}

} // namespace
