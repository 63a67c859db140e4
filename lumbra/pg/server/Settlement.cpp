/*
 * Splits seven cards into a five-card and a two-card hand and compares player with dealer, each
 * comparison giving 1 only when the player is strictly better. The two answers are added to get
 * the round's result, while the split check sets the two hands of one side against each other. The
 * comparing functions index the arrays directly, so their positions must already be 0 to 6.
 */
#include "lumbra/pg/server/Settlement.h"

#include <algorithm>

namespace pg {
namespace {

int32_t AsAce(int32_t rank)
{
    return rank == kJokerRank ? kAce : rank;
}

bool Position(int p)
{
    return p >= 0 && p < kHandSize;
}

} // namespace

void HighHandOf(const Seven& ranks, const Seven& suits, int low1, int low2, Five& highRanks, Five& highSuits)
{
    int n = 0;
    // Two different low positions leave exactly five cards in their original order: 1 and 4 leave
    // 0, 2, 3, 5 and 6. The n < 5 bound matters when fewer than two are skipped.
    for (int i = 0; i < kHandSize && n < 5; ++i) {
        if (i == low1 || i == low2)
            continue;
        highRanks[n] = ranks[i];
        highSuits[n++] = suits[i];
    }
}

int CompareHighHands(PaiGowServerRecord& r, int dealerLow1, int dealerLow2, int playerLow1, int playerLow2)
{
    Five pr{}, ps{}, dr{}, ds{};
    HighHandOf(r.playerRanks, r.playerSuits, playerLow1, playerLow2, pr, ps);
    HighHandOf(r.dealerRanks, r.dealerSuits, dealerLow1, dealerLow2, dr, ds);
    HandValue player, dealer;
    EvaluateFive(pr, ps, player);
    EvaluateFive(dr, ds, dealer);
    // Only the dealer's evaluation is kept; it replaces what CheckPlayerSplit stored.
    r.handValue = dealer;
    if (player.category != dealer.category)
        return player.category > dealer.category ? 1 : 0;
    if (player.mainRank != dealer.mainRank)
        return player.mainRank > dealer.mainRank ? 1 : 0;
    if (player.secondRank != dealer.secondRank)
        return player.secondRank > dealer.secondRank ? 1 : 0;
    if (player.category == kStraight)
        return 0;
    Five pk = KickerOrder(pr), dk = KickerOrder(dr);
    for (int i = 0; i < 5; ++i)
        if (pk[i] != dk[i])
            return pk[i] > dk[i] ? 1 : 0;
    return 0;
}

int CompareLowHands(const PaiGowServerRecord& r, int dealerLow1, int dealerLow2, int playerLow1,
                    int playerLow2)
{
    int32_t p1 = AsAce(r.playerRanks[playerLow1]), p2 = AsAce(r.playerRanks[playerLow2]);
    int32_t d1 = AsAce(r.dealerRanks[dealerLow1]), d2 = AsAce(r.dealerRanks[dealerLow2]);
    if (p1 == p2 || d1 == d2) {
        // An unpaired hand counts as 0, so kings against ace-queen compare as 13 > 0. Equal pairs
        // give 0, the dealer's tie.
        int32_t playerPair = p1 == p2 ? p1 : 0;
        int32_t dealerPair = d1 == d2 ? d1 : 0;
        return playerPair > dealerPair ? 1 : 0;
    }
    int32_t pHigh = std::max(p1, p2), pLow = std::min(p1, p2);
    int32_t dHigh = std::max(d1, d2), dLow = std::min(d1, d2);
    if (pHigh != dHigh)
        return pHigh > dHigh ? 1 : 0;
    return pLow > dLow ? 1 : 0;
}

int SettlePaiGow(PaiGowServerRecord& r, int dealerLow1, int dealerLow2, int playerLow1, int playerLow2)
{
    int won = CompareHighHands(r, dealerLow1, dealerLow2, playerLow1, playerLow2) +
              CompareLowHands(r, dealerLow1, dealerLow2, playerLow1, playerLow2);
    return won == 2 ? kPlayerWins : won == 1 ? kPush : kDealerWins;
}

int IsValidSplit(const Seven& ranks, const Seven& suits, int first, int second, HandValue* value)
{
    if (!Position(first) || !Position(second) || first == second)
        return 0;
    int32_t a = AsAce(ranks[first]), b = AsAce(ranks[second]);
    int32_t lowPair = a == b ? a : 0;
    int32_t lowHigh = std::max(a, b), lowLow = std::min(a, b);
    Five hr{}, hs{};
    HighHandOf(ranks, suits, first, second, hr, hs);
    HandValue v;
    EvaluateFive(hr, hs, v);
    // Filled in even when the split is then refused, but left untouched by the early return for
    // bad positions.
    if (value)
        *value = v;
    Five h = KickerOrder(hr);
    // Low nines need a high pair of at least 9, or two pairs or better; a high pair of eights is
    // refused.
    if (lowPair)
        return v.category >= kTwoPairs || (v.category == kOnePair && v.mainRank >= lowPair) ? 1 : 0;
    if (v.category >= kOnePair)
        return 1;
    // Equality is allowed: K-Q low under K-Q-9-7-4 gives 13 == 13 and 12 <= 12, so 1.
    return lowHigh < h[0] || (lowHigh == h[0] && lowLow <= h[1]) ? 1 : 0;
}

int CheckPlayerSplit(int first, int second, PaiGowServerRecord& r)
{
    return IsValidSplit(r.playerRanks, r.playerSuits, first, second, &r.handValue);
}

} // namespace pg
