/*
 * Computes average pays by walking through the possible draws instead of sampling them. Draw is
 * the shared engine: it fills the open slots of a hand from a list of card ids and adds up pays
 * and ways. StandPatReturn runs it with five open slots over the full deck, HoldValue with the
 * slots a mask leaves open, and BestHold compares HoldValue over the 32 masks.
 */
#include "tools/bench/vp_return/ExactReturn.h"

#include <cstdint>
#include <vector>

#include "lumbra/VP/server/VideoPokerPaytable.h"

namespace vp_return {

namespace {

using vp::VpCard;
using vp::VpHand;

VpCard CardOf(int id)
{
    return VpCard{id / 13, id % 13 + 1, 0};
}

// Every way to fill the open slots from `rest`, summing the pays.
void Draw(VpHand& hand, const int* open, int openCount, const std::vector<int>& rest, std::size_t from,
          int coins, double& sum, int64_t& ways)
{
    if (openCount == 0) {
        sum += vp::PaytableCoins(coins, vp::EvaluatePokerHand(hand));
        ++ways;
        return;
    }
    // The next slot starts after i, so a set of cards counts once and not in every order. The
    // bound leaves enough cards for the open slots: with 47 cards and 5 open, i ends at 42.
    for (std::size_t i = from; i + openCount <= rest.size(); ++i) {
        hand[open[0]] = CardOf(rest[i]);
        Draw(hand, open + 1, openCount - 1, rest, i + 1, coins, sum, ways);
    }
}

} // namespace

double StandPatReturn(int coins)
{
    double paid = 0;
    int64_t hands = 0;
    VpHand hand{};
    std::vector<int> all;
    for (int id = 0; id < 52; ++id)
        all.push_back(id);
    const int open[5] = {0, 1, 2, 3, 4};
    Draw(hand, open, 5, all, 0, coins, paid, hands);
    return paid / (static_cast<double>(hands) * coins);
}

double HoldValue(const VpHand& dealt, unsigned mask, int coins)
{
    std::vector<int> rest;
    for (int id = 0; id < 52; ++id) {
        bool inHand = false;
        for (const VpCard& c : dealt)
            inHand = inHand || (c.suit * 13 + c.value - 1 == id);
        if (!inHand)
            rest.push_back(id);
    }
    int open[5];
    int openCount = 0;
    for (int i = 0; i < 5; ++i)
        if (!((mask >> i) & 1u))
            open[openCount++] = i;
    VpHand hand = dealt;
    double sum = 0;
    int64_t ways = 0;
    // With mask 31 no slot is open and Draw scores the dealt hand once, so ways is 1 and the
    // division holds.
    Draw(hand, open, openCount, rest, 0, coins, sum, ways);
    return sum / static_cast<double>(ways);
}

unsigned BestHold(const VpHand& hand, int coins, double& value)
{
    unsigned best = 0;
    value = -1;
    for (unsigned mask = 0; mask < 32; ++mask) {
        double v = HoldValue(hand, mask, coins);
        if (v > value) {
            value = v;
            best = mask;
        }
    }
    return best;
}

} // namespace vp_return
