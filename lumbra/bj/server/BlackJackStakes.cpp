/*
 * Keeps the stakes of a hand as promises against the balance. Placing or raising one asks the host
 * for the balance, subtracts what is already promised and writes the record only if the rest
 * covers the new amount. Settling, paying or forfeiting is what moves money, and it clears the
 * stake so that it no longer counts as pending.
 */
#include "lumbra/bj/server/BlackJackStakes.h"

#include "lumbra/framework/DbCodes.h"

namespace bj {

double Stakes::Pending() const
{
    return r.stake1 + r.stake2 + r.insuranceStake1 + r.insuranceStake2;
}

// The caller chooses what counts as pending, so a raise can leave out the stake it replaces. A
// remainder of exactly 0 passes: balance 100, pending 60 and amount 40 is accepted, 41 is refused.
int Stakes::Check(double pending, double amount)
{
    double balance = 0;
    if (int code = services.GetMoney(userId, balance))
        return code;
    // Written so that a NaN amount fails.
    return balance - pending - amount >= 0 ? 0 : lumbra::kDbNotEnoughMoneyErr;
}

int Stakes::PlaceStake1(double amount)
{
    int code = Check(Pending(), amount);
    if (code == 0)
        r.stake1 = amount;
    return code;
}

int Stakes::RaiseStake1(double amount)
{
    // The amount is the whole new stake, not the increase. Raising 20 to 40 on a balance of 50
    // leaves 10 and passes; counting the old 20 as well would refuse it. Insurance stakes still
    // count here and are dropped only after success.
    int code = Check(r.stake2 + r.insuranceStake1 + r.insuranceStake2, amount);
    if (code == 0) {
        r.stake1 = amount;
        r.insuranceStake1 = 0;
        r.insuranceStake2 = 0;
    }
    return code;
}

int Stakes::PlaceStake2(double amount)
{
    int code = Check(Pending(), amount);
    if (code == 0)
        r.stake2 = amount;
    return code;
}

int Stakes::RaiseStake2(double amount)
{
    // Unlike RaiseStake1, this leaves both insurance stakes in place.
    int code = Check(r.insuranceStake2 + r.insuranceStake1 + r.stake1, amount);
    if (code == 0)
        r.stake2 = amount;
    return code;
}

int Stakes::PlaceInsurance1(double amount)
{
    int code = Check(Pending(), amount);
    if (code == 0)
        r.insuranceStake1 = amount;
    return code;
}

int Stakes::PlaceInsurance2(double amount)
{
    int code = Check(Pending(), amount);
    if (code == 0)
        r.insuranceStake2 = amount;
    return code;
}

int Stakes::Settle(double& stake, double factor)
{
    // The factor includes the stake itself, which never left the balance: for a stake of 10,
    // factor 2 adds 10 and factor 1 adds 0. The sum must be taken before the stake is cleared.
    int code = services.AddMoney(userId, (factor - 1) * stake);
    stake = 0;
    return code;
}

int Stakes::Forfeit(double& stake)
{
    int code = services.SubtractMoney(userId, stake);
    stake = 0;
    return code;
}

int Stakes::SettleStake1(double factor)
{
    return Settle(r.stake1, factor);
}

int Stakes::SettleStake2(double factor)
{
    return Settle(r.stake2, factor);
}

int Stakes::ForfeitStake1()
{
    return Forfeit(r.stake1);
}

int Stakes::ForfeitStake2()
{
    return Forfeit(r.stake2);
}

// Insurance pays 2 to 1: the stake itself was never taken.
int Stakes::PayInsurance1()
{
    // Equal to settling with factor 3: an insurance stake of 5 adds 10.
    int code = services.AddMoney(userId, 2 * r.insuranceStake1);
    r.insuranceStake1 = 0;
    return code;
}

int Stakes::PayInsurance2()
{
    int code = services.AddMoney(userId, 2 * r.insuranceStake2);
    r.insuranceStake2 = 0;
    return code;
}

int Stakes::ForfeitInsurance1()
{
    return Forfeit(r.insuranceStake1);
}

int Stakes::ForfeitInsurance2()
{
    return Forfeit(r.insuranceStake2);
}

int Stakes::MoneyLeft(double& left)
{
    double balance = 0;
    // On failure `left` is not written, so callers must look at the code first.
    if (int code = services.GetMoney(userId, balance))
        return code;
    left = balance - Pending();
    return 0;
}

} // namespace bj
