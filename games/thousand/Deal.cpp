/*
 * Deals the cards and decides whether the deal stands. One array holds the place of each card, so
 * moving a card is a single write and hands are found by scanning it. DealCards fills the array
 * and ends with ApplyExchange; RunDealChecks then works on the finished deal and may still swap
 * nines for the human.
 */
#include <array>

#include "games/thousand/Rules.h"

namespace thousand {

bool Holds(const GameState& g, int holder, int card)
{
    return g.cardState[static_cast<size_t>(card)] == holder;
}

std::vector<int> CardsOf(const GameState& g, int holder)
{
    std::vector<int> out;
    for (int c = 0; c < kCardCount; ++c)
        if (Holds(g, holder, c))
            out.push_back(c);
    return out;
}

int CountOf(const GameState& g, int holder)
{
    return static_cast<int>(CardsOf(g, holder).size());
}

int PointsOf(const GameState& g, int holder)
{
    int sum = 0;
    for (int c : CardsOf(g, holder))
        sum += CardPoints(c);
    return sum;
}

// Draws a holder for each card until one with room comes up. The capacities add up to 24, so there
// is always room for the next card.
void DealCards(GameState& g, Random& rnd)
{
    static constexpr std::array<int32_t, 4> kCapacity{3, 7, 7, 7};
    g.dealCounts = {};
    for (int i = kCardCount - 1; i >= 0; --i) {
        for (;;) {
            int h = rnd.Next() % 4;
            g.cardState[static_cast<size_t>(i)] = h;
            auto& n = g.dealCounts[static_cast<size_t>(h)];
            if (++n <= kCapacity[static_cast<size_t>(h)])
                break;
            // A full holder was counted once too often, so its count is put back before the next
            // draw.
            n = kCapacity[static_cast<size_t>(h)];
        }
    }
    ApplyExchange(g);
}

// Trades a king or queen of the human for a lower card, one for one, so hand sizes stay right. The
// counter runs on across deals: the first two matches swap, later ones are just counted, and past
// 5 it starts again.
void ApplyExchange(GameState& g)
{
    struct Pair {
        int mustHold, swapWith;
    };
    static constexpr std::array<Pair, 4> kPairs{{{2, 6}, {9, 0}, {14, 13}, {21, 19}}};
    for (const Pair& p : kPairs) {
        if (!Holds(g, kHuman, p.mustHold))
            continue;
        ++g.exchangeCounter;
        if (g.exchangeCounter < 3) {
            // The other holder must be read before the next line overwrites it.
            g.cardState[static_cast<size_t>(p.mustHold)] = g.cardState[static_cast<size_t>(p.swapWith)];
            g.cardState[static_cast<size_t>(p.swapWith)] = kHuman;
        }
    }
    if (g.exchangeCounter > 5)
        g.exchangeCounter = 0;
}

int OpenerToBe(const GameState& g)
{
    return NextSeat(g.lastOpener);
}

namespace {

constexpr std::array<int, 4> kNines{0, 6, 12, 18};

int NinesOf(const GameState& g, int seat)
{
    int n = 0;
    for (int c : kNines)
        n += Holds(g, seat, c) ? 1 : 0;
    return n;
}

// The human opener with three or more nines gives the nines of clubs, diamonds and
// hearts to the talon for its first cards that are not nines; the nine of spades stays.
void ExchangeHumanNines(GameState& g)
{
    for (int nine : {12, 6, 0}) {
        if (!Holds(g, kHuman, nine))
            continue;
        for (int c = 0; c < kCardCount; ++c) {
            if (Holds(g, kTalon, c) && RankOf(c) != Nine) {
                g.cardState[static_cast<size_t>(c)] = kHuman;
                g.cardState[static_cast<size_t>(nine)] = kTalon;
                break;
            }
        }
    }
    // Set rather than recounted, which keeps it below the limit of three in the check that
    // follows.
    g.openerNines = 2;
}

} // namespace

// Points are measured before the nines are exchanged, so that swap does not affect them. The first
// deal reports nines ahead of a low hand, later deals the reverse; a talon under 5 points comes
// last.
VoidReason RunDealChecks(GameState& g, bool firstDeal)
{
    g.talonPoints = PointsOf(g, kTalon);
    g.lowHandPlayer = 0;
    for (int p = 1; p <= 3; ++p) {
        if (PointsOf(g, p) < 17) {
            g.lowHandPlayer = p;
            break;
        }
    }
    int opener = OpenerToBe(g);
    g.openerNines = NinesOf(g, opener);
    if (opener == kHuman && g.openerNines >= 3)
        ExchangeHumanNines(g);

    bool computerNines = opener != kHuman && g.openerNines >= 3;
    if (firstDeal) {
        if (computerNines)
            return VoidReason::Nines;
        if (g.lowHandPlayer != 0)
            return VoidReason::LowHand;
    } else {
        if (g.lowHandPlayer != 0)
            return VoidReason::LowHand;
        if (computerNines)
            return VoidReason::Nines;
    }
    if (g.talonPoints < 5)
        return VoidReason::Talon;
    return VoidReason::None;
}

} // namespace thousand
