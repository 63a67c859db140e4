/*
 * Checks how hands are classified, compared, ordered for display and paid, calling the server's
 * functions directly without client or channel. Cards pass from text to numbers, then through
 * Evaluate into a whole result or through Classify into one hand's record. The code that comes out
 * is positive when the player wins, negative when the dealer does, 0 for a push and 2 when the
 * dealer does not qualify; its size names the winning hand and selects the pay. Besides chosen
 * examples, two tests cover all five-card hands and a large random sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

#include "lumbra/cs/server/DisplayOrder.h"
#include "lumbra/cs/server/EvaluateCaribbean.h"
#include "lumbra/cs/tests/Cards.h"

namespace cs {
namespace {

using testing::Hand;

// Builds a new record for each call, so nothing carries over between comparisons. The player's
// cards go to 0 to 4 and the dealer's to 5 to 9; swapping the arguments therefore swaps the seats.
int Evaluate(const Five& player, const Five& dealer, CaribbeanServerRecord* out = nullptr)
{
    CaribbeanServerRecord r;
    std::copy(player.begin(), player.end(), r.cards.begin());
    std::copy(dealer.begin(), dealer.end(), r.cards.begin() + kHandCards);
    int code = EvaluateCaribbean(r);
    if (out)
        *out = r;
    return code;
}

// Classifies one hand on its own. The dealer argument matters because the ace-king flag is set for
// him alone; the other fields come from the cards.
HandRecord Classify(const Five& cards, bool dealer = false)
{
    Five ranks{}, suits{};
    for (int i = 0; i < kHandCards; ++i) {
        ranks[i] = CardRank(cards[i]);
        suits[i] = CardSuit(cards[i]);
    }
    HandRecord h;
    FillHandRecord(h, ranks, suits, dealer);
    return h;
}

// A card number is suit * 13 + rank - 2. So 51 = 3 * 13 + 12 is the ace of suit 3, and aces count
// as 14.
TEST(CardNumbers, RankAndSuit)
{
    EXPECT_EQ(CardRank(0), 2);
    EXPECT_EQ(CardRank(12), 14);
    EXPECT_EQ(CardSuit(12), 0);
    EXPECT_EQ(CardRank(51), 14);
    EXPECT_EQ(CardSuit(51), 3);
    EXPECT_EQ(testing::Card("AS"), 51);
}

TEST(EvaluateCaribbean, EdgeCases)
{
    struct Case {
        const char* player;
        const char* dealer;
        int code;
    };
    // A win by the type of hand gives that type's code, from 3 for a pair to 11 for a royal flush;
    // a win by high cards gives 1. Equal pairs settled by the other cards drop to 1 or -1, but
    // equal two pairs settled by the fifth card keep the 4. The second pair is compared before the
    // fifth card, so kings and sevens beat kings and fives with an ace. Suits never break a tie:
    // two queen-high flushes of equal ranks push.
    const Case cases[] = {
        // A dealer below ace-king does not qualify, whatever the player holds.
        {"TS JS QS KS AS", "2C 5D 8H JC KD", 2},
        {"2S 7D 9H 3C 4D", "2C 5D 8H JC KD", 2},
        // Ace-king alone qualifies; then the cards from the top.
        {"AS KH 7D 5C 2S", "AC KD 7H 5D 3C", -1},
        {"AS KH 7D 6C 2S", "AC KD 7H 5D 3C", 1},
        {"AS KH 7D 5C 3S", "AC KD 7H 5D 3C", 0},
        {"TS JS QS KS AS", "2C 2D 8H JC KD", 11},
        // The wheel's high is 5, not 14.
        {"AS 2H 3D 4C 5S", "2C 3H 4S 5D 6C", -6},
        {"KS KH 7D 7C 2S", "KC KD 5H 5D AC", 4},
        {"KS KH 7D 7C 9S", "KC KD 7H 7S 3C", 4},
        // Equal pairs go to the cards: the dealer's 9 beats the 8 (-1, not -3).
        {"QS QH 8D 5C 3S", "QC QD 9H 4D 2C", -1},
        {"7S 7H 7D KC KS", "2H 5H 9H JH KH", 8},
        {"7S 7H 7D 7C KS", "QC QD QH 3D 3C", 9},
        {"QC QD QH 3D 3C", "7S 7H 7D 7C KS", -9},
        {"2H 5H 9H JH KH", "2S 5S 9S JS QS", 7},
        {"2H 5H 9H JH QH", "2S 5S 9S JS QS", 0},
        {"5H 6H 7H 8H 9H", "4S 5S 6S 7S 8S", 10},
        {"9C TD JH QS KC", "9D TH JS QC KD", 0},
        {"9C 9D JH QS KC", "5S 5H AC 2D 3C", 3},
        {"9C 9D JH QS KC", "TS TH AC 2D 3C", -3},
        {"9C 9D 9H QS KC", "TS TH AC AD 3C", 5},
        {"9C 9D 3H 3S KC", "TS TH 2C 2D AC", -4},
        {"AC 2D 4H 8S KC", "AD KH 3C 5D 7S", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Evaluate(Hand(c.player), Hand(c.dealer)), c.code) << c.player << " vs " << c.dealer;
}

TEST(EvaluateCaribbean, FillsTheRecordItReportsOn)
{
    CaribbeanServerRecord r;
    EXPECT_EQ(Evaluate(Hand("QS QH 8D 5C 3S"), Hand("QC QD 9H 4D 2C"), &r), -1);
    EXPECT_EQ(r.resultCode, -1);
    EXPECT_EQ(r.decided, 1);
    EXPECT_EQ(r.dnq, 0);
    EXPECT_EQ(r.lastKickers, 2);
    // The ranks are sorted but the suits are not, so the same index in the two arrays need not
    // mean the same card.
    EXPECT_EQ(r.playerRanks, (Five{3, 5, 8, 12, 12})); // sorted ascending
    EXPECT_EQ(r.dealerSuits, (Five{0, 1, 2, 1, 0}));   // dealt order
    EXPECT_EQ(r.dealer.aceKing, 0);

    EXPECT_EQ(Evaluate(Hand("QS QH 8D 5C 3S"), Hand("2C 5D 8H JC KD"), &r), 2);
    EXPECT_EQ(r.dnq, 1);
    // The 2 is a return value only. The record itself reports a dealer who does not qualify
    // through dnq and leaves resultCode at 0.
    EXPECT_EQ(r.resultCode, 0);
}

TEST(HandRecord, FullHouseAndQuadsFields)
{
    HandRecord fh = Classify(Hand("7S 7H 7D KC KS"));
    HandRecord want;
    // A full house also fills the pair, two pair and trips fields: kings are the higher pair, and
    // the three sevens count as the lower one. Whoever reads a record has to test the strongest
    // hand first.
    want.pair = 1;
    want.pairRank = 13;
    want.twoPair = 1;
    want.highPairRank = 13;
    want.lowPairRank = 7;
    want.trips = 1;
    want.tripsRank = 7;
    want.fullHouse = 1;
    want.fullHousePairRank = 13;
    want.fullHouseTripsRank = 7;
    EXPECT_EQ(fh, want);

    HandRecord quads = Classify(Hand("7S 7H 7D 7C KS"));
    HandRecord wantQuads;
    // Four of a kind sets the pair field as well, but not two pair or trips. The comparison covers
    // the whole record, so a stray field fails it.
    wantQuads.pair = 1;
    wantQuads.pairRank = 7;
    wantQuads.quads = 1;
    wantQuads.quadsRank = 7;
    EXPECT_EQ(quads, wantQuads);

    HandRecord wheel = Classify(Hand("AS 2S 3S 4S 5S"), true);
    // The ace counts low here, so the high card is 5. That keeps the hand from being a royal flush
    // although it is a straight flush with an ace.
    EXPECT_EQ(wheel.straightHigh, 5);
    EXPECT_EQ(wheel.straightFlush, 1);
    EXPECT_EQ(wheel.royal, 0);
    EXPECT_EQ(wheel.aceKing, 0);
    EXPECT_EQ(Classify(Hand("TD JD QD KD AD"), true).royal, 1);
    EXPECT_EQ(Classify(Hand("TD JD QD KD AD"), false).aceKing, 0); // the dealer's flag only
}

TEST(HandRecord, CategoryCountsOverEveryHand)
{
    std::map<int, long> count;
    Five cards{};
    // Each card starts above the one before it, so every set of five comes up once and in one
    // order, 2,598,960 hands in all.
    for (cards[0] = 0; cards[0] < 52; ++cards[0])
        for (cards[1] = cards[0] + 1; cards[1] < 52; ++cards[1])
            for (cards[2] = cards[1] + 1; cards[2] < 52; ++cards[2])
                for (cards[3] = cards[2] + 1; cards[3] < 52; ++cards[3])
                    for (cards[4] = cards[3] + 1; cards[4] < 52; ++cards[4])
                        ++count[HandCategory(Classify(cards))];
    // The known counts of poker hands, with a hand counted under its best type alone. Category 0
    // is everything below a pair, ace-king included.
    const std::map<int, long> want = {
        {kRoyalFlush, 4},   {kStraightFlush, 36},   {kFourOfAKind, 624}, {kFullHouse, 3744}, {kFlush, 5108},
        {kStraight, 10200}, {kThreeOfAKind, 54912}, {kTwoPair, 123552},  {kPair, 1098240},   {0, 1302540},
    };
    EXPECT_EQ(count, want);
}

TEST(EvaluateCaribbean, SwappingHandsNegatesTheCode)
{
    std::mt19937 gen(12345);
    std::array<int32_t, 52> deck;
    std::iota(deck.begin(), deck.end(), 0);
    int compared = 0;
    while (compared < 20000) {
        std::shuffle(deck.begin(), deck.end(), gen);
        Five a, b;
        std::copy_n(deck.begin(), 5, a.begin());
        std::copy_n(deck.begin() + 5, 5, b.begin());
        // Both hands must hold at least a pair. A dealer without one may fail to qualify, which
        // gives 2 from one seat and something else from the other, and the symmetry would not
        // hold.
        if (!HandCategory(Classify(a)) || !HandCategory(Classify(b)))
            continue;
        // Skipped deals are not counted, so 20000 pairs of hands really are compared. The fixed
        // seed makes a failure repeatable with the same library.
        ++compared;
        int ab = Evaluate(a, b), ba = Evaluate(b, a);
        ASSERT_EQ(ab, -ba);
        ASSERT_NE(ab, 2);
    }
}

TEST(DisplayOrder, SortAndReorder)
{
    struct Case {
        const char* dealt;
        const char* sorted;
        const char* shown;
    };
    // Sorting goes from high to low and leaves equal ranks in the order they were dealt.
    // Reordering then moves the matched cards to the front, the larger group first, and the rest
    // follow from high to low. In a five-high straight the ace moves to the end, where it counts
    // as 1.
    const Case cases[] = {
        {"AS 3H 5D 4C 2S", "AS 5D 4C 3H 2S", "5D 4C 3H 2S AS"},
        {"9S KH 9D 2C KS", "KH KS 9S 9D 2C", "KH KS 9S 9D 2C"},
        {"3S KH 3D 2C 3C", "KH 3S 3D 3C 2C", "3S 3D 3C KH 2C"},
        {"QS 4H QD 8C AS", "AS QS QD 8C 4H", "QS QD AS 8C 4H"},
        {"4S 4H KD 4C KS", "KD KS 4S 4H 4C", "4S 4H 4C KD KS"},
        {"6S AH 6D 6C 6H", "AH 6S 6D 6C 6H", "6S 6D 6C 6H AH"},
        {"2H 9H 5H JH KH", "KH JH 9H 5H 2H", "KH JH 9H 5H 2H"},
    };
    for (const Case& c : cases) {
        Five sorted{};
        // The ordering step is given hands that are already sorted, so this has to come first.
        SortCardsByRank(Hand(c.dealt), sorted);
        EXPECT_EQ(sorted, Hand(c.sorted)) << c.dealt;
        Five player = sorted, dealer = sorted;
        DisplayHands work;
        OrderHandsForDisplay(player, dealer, work);
        EXPECT_EQ(player, Hand(c.shown)) << c.dealt;
        EXPECT_EQ(dealer, Hand(c.shown)) << c.dealt << " (every case qualifies)";
    }
}

// King high does not qualify, so the dealer's hand stays as sorted, while the player's category is
// still worked out.
TEST(DisplayOrder, NonQualifyingDealerKeepsHisOrder)
{
    Five player{}, dealer{};
    SortCardsByRank(Hand("9S KH 9D 2C KS"), player);
    SortCardsByRank(Hand("2C 5D 8H JC KD"), dealer);
    Five dealerBefore = dealer;
    DisplayHands work;
    OrderHandsForDisplay(player, dealer, work);
    EXPECT_EQ(work.dealerQualifies, 0);
    EXPECT_EQ(work.playerCategory, kTwoPair);
    EXPECT_EQ(work.dealerCategory, 0);
    EXPECT_EQ(dealer, dealerBefore);
}

TEST(PayTable, Multipliers)
{
    // The factor is applied to the bet: code 7, a flush, pays 5, so a bet of 20 wins 100. A win by
    // high cards pays 1 like a pair. Code 2 pays nothing on the bet, and neither does a push or a
    // negative code.
    const std::pair<int, double> table[] = {{1, 1},  {3, 1},   {4, 2},    {5, 3}, {6, 4}, {7, 5}, {8, 7},
                                            {9, 20}, {10, 50}, {11, 200}, {2, 0}, {0, 0}, {-3, 0}};
    for (auto [code, pay] : table)
        EXPECT_EQ(PayMultiplier(code), pay) << code;
}

} // namespace
} // namespace cs
