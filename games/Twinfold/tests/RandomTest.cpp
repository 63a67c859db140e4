#include <bitset>

#include <gtest/gtest.h>

#include "games/Twinfold/TwinfoldRandom.h"
#include "games/Twinfold/TwinfoldRules.h"

namespace twinfold {
namespace {

TEST(TwinfoldRandom, NumbersLieInTheUnitIntervalAndRepeatPerSeed)
{
    TwinfoldRandom a(86399), b(86399);
    for (int i = 0; i < 1000; ++i) {
        double x = a.Next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ASSERT_EQ(x, b.Next());
    }
    TwinfoldRandom c(1), d(2);
    EXPECT_NE(c.Next(), d.Next());
}

// A draw walks rank-and-suit pairs until it meets a face not dealt; it always ends if the
// walk from every seed of a day meets all 52 faces within the draw's bound.
TEST(TwinfoldRandom, EverySeedOfADayFindsAllFacesWithinTheDrawBound)
{
    int worst = 0;
    for (uint32_t seed = 0; seed < 86400; ++seed) {
        TwinfoldRandom r(seed);
        std::bitset<kFaces> seen;
        int pairs = 0;
        while (!seen.all() && pairs <= kMaxDrawPairs) {
            int rank = static_cast<int>(kRanks * r.Next());
            int suit = static_cast<int>(kSuits * r.Next());
            seen.set(static_cast<size_t>(suit * kRanks + rank));
            ++pairs;
        }
        ASSERT_TRUE(seen.all()) << "seed " << seed;
        worst = std::max(worst, pairs);
    }
    EXPECT_LE(worst, kMaxDrawPairs);
    RecordProperty("worst_pairs", worst);
}

} // namespace
} // namespace twinfold
