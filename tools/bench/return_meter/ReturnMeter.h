// The staked/returned accounting every game tool shares, and its last line.
//
// R = sum(returned) / sum(staked); stderr = sqrt(sum((returned_i - R staked_i)^2)) / sum(staked).
#pragma once

#include <cstdint>
#include <string>

namespace bench {

class ReturnMeter {
public:
    void Add(double staked, double returned);

    int64_t Rounds() const { return rounds; }
    double Staked() const { return static_cast<double>(staked); }
    double Returned() const { return static_cast<double>(returned); }
    double Return() const;
    double StdErr() const;
    // "return=0.xxxxxx stderr=0.xxxxxx rounds=N"
    std::string LastLine() const;

    // The tools' balance check: a difference above half a cent is a fault.
    static constexpr double kBalanceTolerance = 0.005;
    static bool BalanceAgrees(double expected, double actual);

private:
    int64_t rounds = 0;
    // The sums of s, r, s^2, r s and r^2, so the stderr needs no per-round storage.
    long double staked = 0, returned = 0, stakedSq = 0, cross = 0, returnedSq = 0;
};

} // namespace bench
