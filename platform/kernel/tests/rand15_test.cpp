// The 15-bit generator: the C run time's sequence from seed 1, and its state as a value.
#include <gtest/gtest.h>

#include "platform/kernel/rand15.h"

namespace {

TEST(Rand15, SeedOneGivesTheRunTimesSequenceAndTheStateRepeatsIt)
{
    win::Rand15 g(1);
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358})
        EXPECT_EQ(g.Next(), expected);

    // A copy, or a generator seeded with the state, goes on with the same numbers.
    win::Rand15 copy = g;
    win::Rand15 reseeded;
    reseeded.Seed(g.State());
    for (int i = 0; i < 100; ++i) {
        const int n = g.Next();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, win::Rand15::kMax);
        EXPECT_EQ(copy.Next(), n);
        EXPECT_EQ(reseeded.Next(), n);
    }
}

} // namespace
