// The order both players' hands are shown in once the split is settled.
#include <algorithm>
#include <array>
#include <vector>

#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/server/PaiGowServerRecord.h"

namespace pg {

namespace {

int32_t RankOf(int32_t card)
{
    int32_t rank = 0, suit = 0;
    DecodeCard(card, rank, suit);
    return rank;
}

// The ranks a straight shows, from its top down: the ace-high run, the wheel (5 first,
// the ace last) or the run below its top card.
std::array<int32_t, 5> StraightRanks(int32_t mainRank)
{
    if (mainRank == 14)
        return {5, 4, 3, 2, kAce};
    const int32_t top = mainRank == 15 ? kAce : mainRank;
    return {top, top - 1, top - 2, top - 3, top - 4};
}

// The five cards in the order of a straight's ranks, the joker in the place of the one
// it stands for; false when the cards do not make that run.
bool OrderStraight(const std::array<int32_t, 5>& cards, int32_t mainRank, std::array<int32_t, 5>& out)
{
    std::array<bool, 5> used{};
    const std::array<int32_t, 5> ranks = StraightRanks(mainRank);
    for (std::size_t i = 0; i < 5; ++i) {
        std::size_t pick = 5;
        for (std::size_t j = 0; j < 5 && pick == 5; ++j)
            if (!used[j] && cards[j] != kJokerCard && RankOf(cards[j]) == ranks[i])
                pick = j;
        for (std::size_t j = 0; j < 5 && pick == 5; ++j)
            if (!used[j] && cards[j] == kJokerCard)
                pick = j;
        if (pick == 5)
            return false;
        used[pick] = true;
        out[i] = cards[pick];
    }
    return true;
}

// The main group, the second group (the joker counted as an ace in either), a joker not
// used by them, then the rest from the highest rank down.
std::array<int32_t, 5> OrderGroups(const std::array<int32_t, 5>& cards, int32_t mainRank, int32_t secondRank)
{
    std::vector<int32_t> rest(cards.begin(), cards.end());
    std::array<int32_t, 5> out{};
    std::size_t n = 0;
    const auto take = [&](int32_t rank, bool jokerToo) {
        for (auto it = rest.begin(); it != rest.end();) {
            const bool joker = *it == kJokerCard;
            if ((joker && jokerToo) || (!joker && rank != 0 && RankOf(*it) == rank)) {
                out[n++] = *it;
                it = rest.erase(it);
            } else {
                ++it;
            }
        }
    };
    take(mainRank, mainRank == kAce);
    take(secondRank, secondRank == kAce);
    take(0, true);
    std::stable_sort(rest.begin(), rest.end(), [](int32_t a, int32_t b) { return RankOf(a) > RankOf(b); });
    for (int32_t c : rest)
        out[n++] = c;
    return out;
}

} // namespace

DisplayHand OrderForDisplay(const Seven& cards, int low1, int low2, HandValue* value)
{
    DisplayHand d;
    std::array<int32_t, 5> high{};
    std::size_t n = 0;
    for (int i = 0; i < 7; ++i)
        if (i != low1 && i != low2 && n < 5)
            high[n++] = cards[static_cast<std::size_t>(i)];

    const int32_t a = cards[static_cast<std::size_t>(std::clamp(low1, 0, 6))];
    const int32_t b = cards[static_cast<std::size_t>(std::clamp(low2, 0, 6))];
    const bool aFirst = a == kJokerCard || (b != kJokerCard && RankOf(a) >= RankOf(b));
    d.low = aFirst ? std::array<int32_t, 2>{a, b} : std::array<int32_t, 2>{b, a};

    Five ranks{}, suits{};
    for (std::size_t i = 0; i < 5; ++i)
        DecodeCard(high[i], ranks[i], suits[i]);
    HandValue v;
    EvaluateFiveDisplay(ranks, suits, v);
    if (value)
        *value = v;
    const bool run = v.category == kStraight || v.category == kStraightFlush;
    if (!run || !OrderStraight(high, v.mainRank, d.high))
        d.high = OrderGroups(high, v.category == kFiveAces ? kAce : v.mainRank, v.secondRank);
    return d;
}

} // namespace pg
