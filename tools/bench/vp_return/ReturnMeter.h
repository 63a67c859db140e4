// Staked and returned over many rounds, and the tool's last line
//   return=0.xxxxxx stderr=0.xxxxxx rounds=N
// R = sum(returned) / sum(staked); stderr = sqrt(sum((returned - R * staked)^2)) / sum(staked),
// the square expanded so one pass over the rounds suffices.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace vp_return {

class ReturnMeter {
public:
    void Add(double staked, double returned)
    {
        sumStaked += staked;
        sumReturned += returned;
        sumStaked2 += staked * staked;
        sumReturned2 += returned * returned;
        sumCross += staked * returned;
        ++rounds;
    }

    int64_t Rounds() const { return rounds; }
    double Return() const { return sumStaked > 0 ? sumReturned / sumStaked : 0; }
    double StdErr() const
    {
        if (sumStaked <= 0)
            return 0;
        double r = Return();
        double sq = sumReturned2 - 2 * r * sumCross + r * r * sumStaked2;
        return std::sqrt(sq > 0 ? sq : 0) / sumStaked;
    }
    std::string LastLine() const
    {
        char buf[128];
        std::snprintf(buf, sizeof buf, "return=%.6f stderr=%.6f rounds=%lld", Return(), StdErr(),
                      static_cast<long long>(rounds));
        return buf;
    }

private:
    double sumStaked = 0;
    double sumReturned = 0;
    double sumStaked2 = 0;
    double sumReturned2 = 0;
    double sumCross = 0;
    int64_t rounds = 0;
};

} // namespace vp_return
