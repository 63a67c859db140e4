/*
 * Makes the computer's choices from bidding to the final contract. A hand is valued by its suits
 * and marriages, and the resulting limit drives the raises, the contract and a possible surrender.
 * EstimateBid must run before AddDealBonuses, because it overwrites the limits that the bonuses
 * add to. The estimates and choices read the state, while the functions without const on it store
 * their results there.
 */
#include <algorithm>
#include <array>

#include "games/thousand/Rules.h"

namespace thousand {

namespace {

bool Has(const GameState& g, int seat, int suit, int rank)
{
    return Holds(g, seat, CardIndex(suit, rank));
}

// Counts strength by suit length behind the top cards. An ace alone gives 1, ace and ten 2, and
// the full suit 6. Without the ace, king and ten are needed for any count: king, ten and queen
// give 2.
int SuitCount(const GameState& g, int seat, int suit)
{
    bool a = Has(g, seat, suit, Ace), t = Has(g, seat, suit, Ten), k = Has(g, seat, suit, King);
    bool q = Has(g, seat, suit, Queen), j = Has(g, seat, suit, Jack), n = Has(g, seat, suit, Nine);
    int count = a ? 1 : 0;
    if (a && t) {
        count += 1;
        if (k)
            count += 1 + (q ? 1 : 0) + (j ? 1 : 0) + (n ? 1 : 0);
        else if (q && j)
            count += 2 + (n ? 1 : 0);
        else if (n)
            count += (q ? 2 : 0) + (j ? 2 : 0);
    } else if (k && t) {
        count += 1;
        if (q)
            count += 1 + (j ? 1 : 0) + (n ? 1 : 0);
        else if (j && n)
            count += 1;
    }
    return count;
}

bool Marriage(const GameState& g, int holder, int suit)
{
    return Holds(g, holder, CardIndex(suit, Queen)) && Holds(g, holder, CardIndex(suit, King));
}

} // namespace

// Adds the held marriages to a bonus for the count. Ace, ten, king and queen of hearts count 4 and
// give 100 + 50 = 150.
Estimate EstimateFor(const GameState& g, int seat)
{
    static constexpr std::array<int, 8> kBonus{0, 10, 20, 30, 50, 70, 90, 120};
    Estimate e;
    for (int s = Hearts; s <= Spades; ++s) {
        e.count += SuitCount(g, seat, s);
        if (Marriage(g, seat, s))
            e.marriageSum += kMarriageValue[static_cast<size_t>(s)];
    }
    // The bonus table ends at index 7, and a hand with talon cards can count higher.
    e.count = std::min(e.count, 7);
    e.limit = e.marriageSum + kBonus[static_cast<size_t>(e.count)];
    return e;
}

void EstimateBid(GameState& g)
{
    for (int p = 1; p <= 2; ++p) {
        Estimate e = EstimateFor(g, p);
        g.count[p] = e.count;
        g.marriageSum[p] = e.marriageSum;
        g.limit[p] = e.limit;
    }
}

// Seat 2 gets a random extra of 0 to 50 in tens; seat 1 gets the value of marriages lying in the
// talon.
void AddDealBonuses(GameState& g, Random& rnd)
{
    g.limit[2] += (rnd.Next() % 6) * 10;
    for (int s = Hearts; s <= Spades; ++s)
        if (Marriage(g, kTalon, s))
            g.limit[1] += kMarriageValue[static_cast<size_t>(s)];
}

// Skips one seat that has passed. If both others have, the result is still the last bid of the
// second one.
int PreviousBid(const GameState& g, int seat)
{
    int before = PreviousSeat(seat);
    if (g.passed[before])
        before = PreviousSeat(before);
    return g.lastBid[before];
}

// Near the end of the game a computer seat raises beyond its limit to push the human up, as long
// as it can still surrender. Seat 2 does so only if no forced raise is marked.
bool WantsForcedRaise(const GameState& g, int seat)
{
    if (seat != 1 && seat != 2)
        return false;
    return g.CurrentTotal(kHuman) >= 900 && !g.surrenderUsed[seat] && g.bidValue < 240 && !g.passed[kHuman] &&
           (seat == 1 || !g.forcedRaise);
}

bool ComputerRaises(const GameState& g, int seat)
{
    if (WantsForcedRaise(g, seat))
        return true;
    int limit = seat == kHuman ? EstimateFor(g, seat).limit : g.limit[seat];
    return g.bidValue < limit;
}

// Picks three cards in passes that give up more each time. Suits go from spades to hearts, so the
// cheapest marriages are at risk first, and the first pass never gives an ace.
std::vector<int> ChooseDiscards(const GameState& g, int seat)
{
    std::vector<int> out;
    auto taken = [&out](int c) { return std::find(out.begin(), out.end(), c) != out.end(); };
    auto held = [&](int c) { return Holds(g, seat, c) && !taken(c); };
    int marriages = 0;
    for (int s = Hearts; s <= Spades; ++s)
        marriages += Marriage(g, seat, s) ? 1 : 0;

    for (int s = Spades; s >= Hearts; --s) {
        bool a = Has(g, seat, s, Ace), t = Has(g, seat, s, Ten), k = Has(g, seat, s, King);
        bool q = Has(g, seat, s, Queen), j = Has(g, seat, s, Jack), n = Has(g, seat, s, Nine);
        bool stays;
        // Ace and ten keep a suit only with a third card; alone, the ten may go.
        if (a && t)
            stays = k || q || j || n;
        else if (a)
            stays = (k && q) || ((k || q) && j && n);
        else
            stays = (k && q && (t || j || n)) || (k && q && marriages == 1);
        if (stays)
            continue;
        for (int r : {Nine, Jack, Queen, King, Ten})
            if (out.size() < 3 && held(CardIndex(s, r)))
                out.push_back(CardIndex(s, r));
    }
    // Now aces and cards of kept suits can go too, lowest index first. A king or queen whose
    // partner was already chosen no longer counts as a pair.
    for (int c = 0; c < kCardCount && out.size() < 3; ++c) {
        int s = SuitOf(c);
        bool pair = held(CardIndex(s, Queen)) && held(CardIndex(s, King));
        if (held(c) && !(pair && (RankOf(c) == Queen || RankOf(c) == King)))
            out.push_back(c);
    }
    // A hand of nothing but marriages would leave the pile short; it still gives three.
    for (int c = 0; c < kCardCount && out.size() < 3; ++c)
        if (held(c))
            out.push_back(c);
    return out;
}

void DiscardFromTalon(GameState& g, int seat)
{
    if (seat != 1 && seat != 2)
        return;
    for (int c : ChooseDiscards(g, seat)) {
        g.cardState[static_cast<size_t>(c)] = PileOf(seat);
        ++g.discardCount;
    }
}

// The contract is never lowered. Surrender needs a limit more than 40 below it: at 120, a limit of
// 80 plays on and 70 gives up.
ContractDecision DecideContract(const GameState& g, int seat)
{
    int limit = EstimateFor(g, seat).limit;
    ContractDecision d;
    d.contract = std::max(g.contract, limit);
    d.surrender = limit < g.contract - 40 && !g.surrenderUsed[seat];
    return d;
}

} // namespace thousand
