/*
 * Checks poker hand ranking and the pay table against known results. Hand-picked cases cover the
 * borders between ranks, then every five-card hand is ranked and counted, and those counts are
 * weighted by the pay table to give the return of keeping each dealt hand. The rank from the
 * evaluator is used directly as an array index, so it has to stay within 0 to kRankCount - 1.
 */
#include "lumbra/VP/server/EvaluatePokerHand.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "lumbra/VP/server/VideoPokerPaytable.h"
#include "lumbra/VP/tests/VpHarness.h"

namespace vp {
namespace {

using test::Hand;

TEST(EvaluatePokerHand, RanksTheEdgeCases)
{
    struct Case {
        std::vector<std::string> cards;
        int rank;
    };
    // The ace counts low in A-2-3-4-5 and high in T-J-Q-K-A, but a run may not pass through it:
    // J-Q-K-A-2 ranks as nothing. A pair of tens also ranks as nothing, while a pair of aces
    // counts although the ace's value is 1. Cards are listed out of order because the full count
    // below passes them in one fixed order.
    const Case cases[] = {
        {{"9S", "TS", "JS", "QS", "KS"}, kStraightFlush}, {{"KS", "AS", "JS", "TS", "QS"}, kRoyalFlush},
        {{"AH", "TH", "QH", "JH", "KH"}, kRoyalFlush},    {{"AD", "2D", "3D", "4D", "5D"}, kStraightFlush},
        {{"3C", "AH", "5D", "2S", "4S"}, kStraight},      {{"TC", "JH", "QD", "KS", "AS"}, kStraight},
        {{"JC", "QH", "KD", "AS", "2S"}, kNothing},       {{"QC", "KH", "AD", "2S", "3S"}, kNothing},
        {{"TC", "TH", "2D", "5S", "9S"}, kNothing},       {{"AC", "7H", "AD", "5S", "9S"}, kJacksOrBetter},
        {{"JC", "7H", "2D", "JS", "9S"}, kJacksOrBetter}, {{"KC", "7H", "KD", "5S", "9S"}, kJacksOrBetter},
        {{"2C", "3H", "2D", "3S", "9S"}, kTwoPair},       {{"7C", "7H", "7D", "3S", "9S"}, kThreeOfAKind},
        {{"7C", "2H", "7D", "3S", "7S"}, kThreeOfAKind},  {{"KC", "KH", "2D", "2S", "KS"}, kFullHouse},
        {{"2C", "KH", "2D", "KS", "2S"}, kFullHouse},     {{"2C", "2H", "2D", "2S", "KS"}, kFourOfAKind},
        {{"AC", "KH", "KD", "KS", "KC"}, kFourOfAKind},   {{"2H", "7H", "9H", "JH", "KH"}, kFlush},
        {{"2H", "3H", "4H", "5H", "7H"}, kFlush},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluatePokerHand(Hand(c.cards)), c.rank)
            << c.cards[0] << c.cards[1] << c.cards[2] << c.cards[3] << c.cards[4];
}

// Every hand of a 52-card deck, counted by rank.
std::array<int64_t, kRankCount> CountAllHands()
{
    std::array<int64_t, kRankCount> counts{};
    VpHand h{};
    // Ids 0 to 51 map to suits 0 to 3 and values 1 to 13, so id 13 is the ace of suit 1.
    auto card = [](int id) { return VpCard{id / 13, id % 13 + 1, 0}; };
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        h = {card(a), card(b), card(c), card(d), card(e)};
                        ++counts[EvaluatePokerHand(h)];
                    }
    return counts;
}

TEST(EvaluatePokerHand, AllHandsGiveTheKnownCountsAndTheStandPatReturn)
{
    const std::array<int64_t, kRankCount> expected = {2062860, 337920, 123552, 54912, 10200,
                                                      5108,    3744,   624,    36,    4};
    const std::array<int64_t, kRankCount> counts = CountAllHands();
    EXPECT_EQ(counts, expected);

    // Standing pat on the deal: the pay over all hands, per coin staked. Coins 1 to 4 pay
    // the same per coin; five coins gain from the royal's 5000.
    const double hands = 2598960.0;
    // The royal pays 1000 a coin at five coins and 250 below that; four royals times the extra 750
    // give the 3000 between 857588 and 860588.
    const double perCoin[kMaxCoins] = {857588 / hands, 857588 / hands, 857588 / hands, 857588 / hands,
                                       860588 / hands};
    for (int coins = kMinCoins; coins <= kMaxCoins; ++coins) {
        double paid = 0;
        for (int rank = 0; rank < kRankCount; ++rank)
            paid += static_cast<double>(counts[rank]) * PaytableCoins(coins, rank);
        EXPECT_NEAR(paid / (coins * hands), perCoin[coins - 1], 1e-12) << coins << " coins";
    }
}

TEST(VideoPokerPaytable, RowsAreTakenByTheirCoins)
{
    EXPECT_EQ(PaytableCoins(5, kRoyalFlush), 5000);
    EXPECT_EQ(PaytableCoins(4, kRoyalFlush), 1000);
    EXPECT_EQ(PaytableCoins(1, kFullHouse), 7);
    EXPECT_EQ(PaytableCoins(3, kJacksOrBetter), 3);
    EXPECT_EQ(PaytableCoins(5, kNothing), 0);
    for (int outside : {0, 6, -1})
        EXPECT_EQ(PaytableCoins(outside, kRoyalFlush), 0) << outside;
    // Ranks run from 0 to 9, so 10 is the first one past the table.
    EXPECT_EQ(PaytableCoins(5, 10), 0);
}

} // namespace
} // namespace vp
