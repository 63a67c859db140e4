/*
 * Finds which of two hands wins by classifying both and then comparing them category by category
 * from the top. The cards are first split into ranks and suits, the hand records cleared and
 * filled, and the dealer's qualification tested; only then do the comparison steps run, sharing
 * the decided flag in the record. Filling also sorts the ranks, which the kicker comparison relies
 * on.
 */
#include "lumbra/cs/server/EvaluateCaribbean.h"

namespace cs {

void FillHandRecords(CaribbeanServerRecord& r)
{
    FillHandRecord(r.player, r.playerRanks, r.playerSuits, false);
    FillHandRecord(r.dealer, r.dealerRanks, r.dealerSuits, true);
}

int CompareKickers(const Five& player, const Five& dealer)
{
    for (int i = kHandCards - 1; i >= 0; --i) {
        if (player[i] > dealer[i])
            return 1;
        if (player[i] < dealer[i])
            return 2;
    }
    return 3;
}

namespace {

// The category steps from the top. Each runs only while nothing is decided; "undecided"
// falls through to the lower steps and finally to the kickers.
class Comparison {
public:
    explicit Comparison(CaribbeanServerRecord& rec) : r(rec) {}

    // A step of category k with the two hands' flags; `tie` settles both-have-it.
    template <class Tie> void Step(int k, int32_t playerHas, int32_t dealerHas, Tie tie)
    {
        // The flag is needed because a decided tie has code 0, the same as the starting value of
        // resultCode.
        if (r.decided)
            return;
        r.decided = 0;
        if (playerHas && !dealerHas)
            Decide(k);
        else if (!playerHas && dealerHas)
            Decide(-k);
        else if (playerHas && dealerHas)
            tie();
    }

    void Decide(int code)
    {
        r.resultCode = code;
        r.decided = 1;
    }

    // Higher wins with +/-k; equal leaves the step undecided.
    void Higher(int k, int32_t player, int32_t dealer)
    {
        if (player > dealer)
            Decide(k);
        else if (player < dealer)
            Decide(-k);
    }

    // CompareKickers: +k, -k or a tie; always decided.
    void Kickers(int k)
    {
        r.lastKickers = CompareKickers(r.playerRanks, r.dealerRanks);
        Decide(r.lastKickers == 1 ? k : r.lastKickers == 2 ? -k : kTie);
    }

private:
    CaribbeanServerRecord& r;
};

} // namespace

int EvaluateCaribbean(CaribbeanServerRecord& r)
{
    r.decided = 0;
    r.resultCode = 0;
    // The arrays are rebuilt from the slots each time, since filling the hand records sorts the
    // ranks and they no longer line up with the suits.
    for (int i = 0; i < kHandCards; ++i) {
        r.playerRanks[i] = CardRank(r.cards[i]);
        r.playerSuits[i] = CardSuit(r.cards[i]);
        r.dealerRanks[i] = CardRank(r.cards[kHandCards + i]);
        r.dealerSuits[i] = CardSuit(r.cards[kHandCards + i]);
    }
    ClearHandRecord(r.player);
    ClearHandRecord(r.dealer);
    FillHandRecords(r);

    r.dnq = DealerQualifies(r.dealer) ? 0 : 1;
    // resultCode stays 0 here, the code of a tie; the return value and dnq tell the two apart.
    if (r.dnq)
        return kDealerNotQualified;

    const HandRecord& p = r.player;
    const HandRecord& d = r.dealer;
    Comparison c(r);
    c.Step(kRoyalFlush, p.royal, d.royal, [&] { c.Decide(kTie); });
    c.Step(kStraightFlush, p.straightFlush, d.straightFlush, [&] {
        c.Higher(kStraightFlush, p.straightFlushHigh, d.straightFlushHigh);
        if (!r.decided)
            c.Decide(kTie);
    });
    c.Step(kFourOfAKind, p.quads, d.quads, [&] { c.Higher(kFourOfAKind, p.quadsRank, d.quadsRank); });
    c.Step(kFullHouse, p.fullHouse, d.fullHouse,
           [&] { c.Higher(kFullHouse, p.fullHouseTripsRank, d.fullHouseTripsRank); });
    c.Step(kFlush, p.flush, d.flush, [&] { c.Kickers(kFlush); });
    c.Step(kStraight, p.straight, d.straight, [&] {
        // straightHigh ranks an ace-low straight as 5, below a six-high one; the sorted ranks hold
        // that ace as 14 and would put it on top.
        c.Higher(kStraight, p.straightHigh, d.straightHigh);
        if (!r.decided)
            c.Kickers(kStraight);
    });
    c.Step(kThreeOfAKind, p.trips, d.trips, [&] { c.Higher(kThreeOfAKind, p.tripsRank, d.tripsRank); });
    c.Step(kTwoPair, p.twoPair, d.twoPair, [&] {
        c.Higher(kTwoPair, p.highPairRank, d.highPairRank);
        if (!r.decided)
            c.Higher(kTwoPair, p.lowPairRank, d.lowPairRank);
        // With both pairs equal only the fifth card can differ: 5-5-7-9-9 against 3-5-5-9-9 is
        // settled at the middle place, 7 over 5, giving +4.
        if (!r.decided)
            c.Kickers(kTwoPair);
    });
    // Equal pairs stay undecided and go on to the kickers below, so they end with code 1, -1 or 0
    // rather than 3 or -3.
    c.Step(kPair, p.pair, d.pair, [&] { c.Higher(kPair, p.pairRank, d.pairRank); });
    if (!r.decided)
        c.Kickers(kHighCard);
    return r.resultCode;
}

} // namespace cs
