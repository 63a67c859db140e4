/*
 * Folds each round's stake and return into running sums and derives the ratio and its standard
 * error from them on demand.
 */
#include "tools/bench/return_meter/ReturnMeter.h"

#include <cmath>
#include <cstdio>

namespace bench {

void ReturnMeter::Add(double s, double r)
{
    ++rounds;
    staked += s;
    returned += r;
    // The cast comes first so that the product itself is formed in long double.
    stakedSq += static_cast<long double>(s) * s;
    cross += static_cast<long double>(r) * s;
    returnedSq += static_cast<long double>(r) * r;
}

double ReturnMeter::Return() const
{
    return staked > 0 ? static_cast<double>(returned / staked) : 0.0;
}

double ReturnMeter::StdErr() const
{
    if (!(staked > 0))
        return 0.0;
    long double R = returned / staked;
    // The squared deviations multiplied out. Stakes 10, 10, 20 returning 0, 30, 20 give 1300 -
    // 2*1.25*700 + 1.5625*600 = 487.5.
    long double sum = returnedSq - 2 * R * cross + R * R * stakedSq;
    if (sum < 0) // rounding of a perfectly even run
        sum = 0;
    return static_cast<double>(std::sqrt(sum) / staked);
}

std::string ReturnMeter::LastLine() const
{
    char line[96];
    std::snprintf(line, sizeof line, "return=%.6f stderr=%.6f rounds=%lld", Return(), StdErr(),
                  static_cast<long long>(rounds));
    return line;
}

bool ReturnMeter::BalanceAgrees(double expected, double actual)
{
    return std::fabs(expected - actual) <= kBalanceTolerance;
}

} // namespace bench
