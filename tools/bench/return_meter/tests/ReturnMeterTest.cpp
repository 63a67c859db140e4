/*
 * Checks the meter's figures and its closing line against values worked out by hand, then the
 * empty meter and the balance tolerance.
 */
#include "tools/bench/return_meter/ReturnMeter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bench {
namespace {

TEST(ReturnMeter, ReturnAndStdErrFromTheRounds)
{
    // Stakes 10, 10, 20 returning 0, 30, 20: R = 50/40.
    ReturnMeter m;
    m.Add(10, 0);
    m.Add(10, 30);
    m.Add(20, 20);
    double R = 50.0 / 40.0;
    // The deviations are -12.5, 17.5 and -5, so sq is 487.5 and the error sqrt(487.5)/40 =
    // 0.551985.
    double sq = std::pow(0 - R * 10, 2) + std::pow(30 - R * 10, 2) + std::pow(20 - R * 20, 2);
    EXPECT_DOUBLE_EQ(m.Return(), R);
    EXPECT_NEAR(m.StdErr(), std::sqrt(sq) / 40.0, 1e-12);
    EXPECT_EQ(m.LastLine(), "return=1.250000 stderr=0.551985 rounds=3");
}

TEST(ReturnMeter, EmptyAndBalance)
{
    // With nothing staked both figures must be 0, not the result of dividing by zero.
    ReturnMeter m;
    EXPECT_EQ(m.LastLine(), "return=0.000000 stderr=0.000000 rounds=0");
    EXPECT_TRUE(ReturnMeter::BalanceAgrees(100.0, 100.004));
    EXPECT_FALSE(ReturnMeter::BalanceAgrees(100.0, 100.006));
}

} // namespace
} // namespace bench
