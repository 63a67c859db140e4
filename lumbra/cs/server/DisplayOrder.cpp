#include "lumbra/cs/server/DisplayOrder.h"

#include <algorithm>
#include <initializer_list>

namespace cs {
namespace {

// The cards of each listed rank in turn, then every other card; within a group the
// display order stays.
void GroupByRanks(Five& cards, std::initializer_list<int32_t> ranks)
{
    Five out{};
    int n = 0;
    for (int32_t rank : ranks)
        for (int32_t c : cards)
            if (CardRank(c) == rank)
                out[n++] = c;
    for (int32_t c : cards)
        if (std::find(ranks.begin(), ranks.end(), CardRank(c)) == ranks.end())
            out[n++] = c;
    cards = out;
}

void Reorder(Five& cards, const HandRecord& h, int category)
{
    switch (category) {
    case kStraightFlush:
    case kStraight:
        if (h.straightHigh == 5)
            std::rotate(cards.begin(), cards.begin() + 1, cards.end());
        break;
    case kFourOfAKind:
        GroupByRanks(cards, {h.quadsRank});
        break;
    case kFullHouse:
        GroupByRanks(cards, {h.fullHouseTripsRank, h.fullHousePairRank});
        break;
    case kThreeOfAKind:
        GroupByRanks(cards, {h.tripsRank});
        break;
    case kTwoPair:
        GroupByRanks(cards, {h.highPairRank, h.lowPairRank});
        break;
    case kPair:
        GroupByRanks(cards, {h.pairRank});
        break;
    default: // royal flush, flush, high card
        break;
    }
}

void Classify(const Five& cards, HandRecord& h, bool dealer)
{
    Five ranks{}, suits{};
    for (int i = 0; i < kHandCards; ++i) {
        ranks[i] = CardRank(cards[i]);
        suits[i] = CardSuit(cards[i]);
    }
    h = HandRecord{};
    FillHandRecord(h, ranks, suits, dealer);
}

} // namespace

void SortCardsByRank(const Five& cards, Five& out)
{
    int n = 0;
    for (int32_t rank = 14; rank >= 2; --rank)
        for (int32_t c : cards)
            if (c >= 0 && CardRank(c) == rank)
                out[n++] = c;
    // A number that is no card (the client takes the server's numbers as they come) goes
    // last, so all five places are always written.
    for (int32_t c : cards)
        if (c < 0)
            out[n++] = c;
}

void OrderHandsForDisplay(Five& player, Five& dealer, DisplayHands& work)
{
    work.playerCategory = 0;
    work.dealerCategory = 0;
    Classify(player, work.player, false);
    Classify(dealer, work.dealer, true);
    work.dealerQualifies = DealerQualifies(work.dealer) ? 1 : 0;

    work.playerCategory = HandCategory(work.player);
    Reorder(player, work.player, work.playerCategory);
    if (work.dealerQualifies) {
        work.dealerCategory = HandCategory(work.dealer);
        Reorder(dealer, work.dealer, work.dealerCategory);
    }
}

} // namespace cs
