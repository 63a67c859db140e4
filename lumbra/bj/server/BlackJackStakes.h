// The pending stakes of a hand. A stake is never taken from the balance when it is
// placed: it is only checked against it (the balance must cover every pending stake), and
// money moves at settlement. The results are the host's database codes: 0, or a negative
// code (-8 when the balance cannot cover the stake; the operation then changes nothing).
#pragma once

#include <cstdint>

#include "lumbra/bj/server/BlackJackServerRecord.h"
#include "lumbra/framework/GameServerServices.h"

namespace bj {

class Stakes {
public:
    Stakes(BlackJackServerRecord& r, int32_t userId, lumbra::GameServerServices& services)
        : r(r), userId(userId), services(services)
    {
    }

    int PlaceStake1(double amount);
    // The old stake1 is left out of the check; both insurance stakes become 0.
    int RaiseStake1(double amount);
    int PlaceStake2(double amount);
    // The old stake2 is left out of the check.
    int RaiseStake2(double amount);
    int PlaceInsurance1(double amount);
    int PlaceInsurance2(double amount);
    // AddMoney of (factor - 1) x the stake; the stake becomes 0.
    int SettleStake1(double factor);
    int SettleStake2(double factor);
    // SubtractMoney of the stake; the stake becomes 0.
    int ForfeitStake1();
    int ForfeitStake2();
    // AddMoney of twice the insurance stake; it becomes 0.
    int PayInsurance1();
    int PayInsurance2();
    // SubtractMoney of the insurance stake; it becomes 0.
    int ForfeitInsurance1();
    int ForfeitInsurance2();
    // The balance minus the four pending stakes; fails only when GetMoney fails.
    int MoneyLeft(double& left);

private:
    // 0 when the balance less `pending` less `amount` is 0 or more, else -8.
    int Check(double pending, double amount);
    int Settle(double& stake, double factor);
    int Forfeit(double& stake);
    double Pending() const;

    BlackJackServerRecord& r;
    int32_t userId;
    lumbra::GameServerServices& services;
};

} // namespace bj
