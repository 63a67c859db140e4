#include <gtest/gtest.h>

#include "lumbra/pg/server/HandValue.h"
#include "lumbra/pg/server/Settlement.h"
#include "lumbra/pg/tests/Cards.h"

namespace pg {
namespace {

using test::Decode5;

HandValue Eval(const std::string& text)
{
    Five r{}, s{};
    Decode5(text, r, s);
    HandValue v;
    EvaluateFive(r, s, v);
    return v;
}

TEST(EvaluateFive, CategoriesAndRanks)
{
    struct Case {
        const char* hand;
        HandValue want;
    };
    const Case cases[] = {
        {"Tc Td 7h 6s Jo", {kOnePair, 10, 0}},  // the joker does not make a straight of a pair
        {"Tc 7d 7h 6s Jo", {kOnePair, 7, 0}},   // nor here
        {"5c 4d 3h 2s Jo", {kStraight, 14, 0}}, // the joker wheel
        {"Ac 5d 4h 3s 2c", {kStraight, 14, 0}}, // the plain wheel
        {"Kc Qd Jh Ts Jo", {kStraight, 15, 0}}, // the joker above a king is the ace
        {"Ac Kd Qh Js Jo", {kStraight, 15, 0}}, // the joker the ten
        {"6c 5d 4h 3s Jo", {kStraight, 7, 0}},  // the joker above the run
        {"9c 7d 6h 5s Jo", {kStraight, 9, 0}},  // the joker in the gap
        {"As 5s 4s 3s 2s", {kFlush, 0, 0}},     // a suited wheel is a flush
        {"As 5s 4s 3s Jo", {kFlush, 0, 0}},     // also with the joker
        {"5s 4s 3s 2s Jo", {kStraightFlush, 14, 0}},
        {"9s 8s 7s 6s Jo", {kStraightFlush, 9, 0}}, // the top real card, joker above it
        {"Jo Ks 9s 5s 2s", {kFlush, 0, 0}},         // joker first: the second suit counts
        {"Jo Ks 9h 5s 2s", {kHighCard, 0, 0}},
        {"Ac Ad Ah As Jo", {kFiveAces, 0, 0}},
        {"Kc Kd Kh Ks Jo", {kFourOfAKind, 13, 0}},
        {"7c 7d 7h Ks Kc", {kFullHouse, 7, 13}},
        {"7c 7d Ah As Jo", {kFullHouse, 14, 7}},
        {"7c 7d 3h 3s Kc", {kTwoPairs, 7, 3}},
        {"7c 7d 7h 3s Kc", {kThreeOfAKind, 7, 0}},
        {"Kc 9d 7h 3s 2c", {kHighCard, 0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Eval(c.hand), c.want) << c.hand;
}

// Player's five at positions 0-4, the low two at 5 and 6.
int HighWins(const std::string& player, const std::string& dealer)
{
    PaiGowServerRecord r = test::Record(player + " 2c 3c", dealer + " 2d 3d");
    return CompareHighHands(r, 5, 6, 5, 6);
}

int LowWins(const std::string& player, const std::string& dealer)
{
    PaiGowServerRecord r = test::Record("2c 3c 4c 5c 7d " + player, "2d 3d 4d 5d 7h " + dealer);
    return CompareLowHands(r, 5, 6, 5, 6);
}

TEST(CompareHands, HighHandEdges)
{
    struct Case {
        const char* player;
        const char* dealer;
        int playerWins;
    };
    const Case cases[] = {
        {"5c 4d 3h 2s Jo", "Kc Qd Jh Ts 9s", 1}, // wheel 14 over king-high 13
        {"5c 4d 3h 2s Jo", "Ac Kd Qh Js Ts", 0}, // loses to ace-high
        {"Ac 5d 4h 3s 2h", "5c 4d 3h 2s Jo", 0}, // equal wheels: dealer
        {"5c 4d 3h 2s Jo", "Ac 5d 4h 3s 2h", 0},
        {"Kc Qd Jh Ts Jo", "Ac Kd Qh Js Ts", 0}, // both 15: dealer
        {"Jo Ks 9s 5s 2s", "Kh Qh 9h 5h 2h", 1}, // the joker counts 14 in a flush
        {"Kh Qh 9h 5h 2h", "Jo Ks 9s 5s 2s", 0},
        {"Ac Ad Ah As Jo", "9s 8s 7s 6s 5s", 1}, // five aces over a straight flush
        {"Kc Kd 9h 5s 2s", "Kh Ks 9c 5d 2d", 0}, // identical kickers: dealer
        {"Kc Kd 9h 6s 2s", "Kh Ks 9c 5d 2d", 1}, // the kicker decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(HighWins(c.player, c.dealer), c.playerWins) << c.player << " vs " << c.dealer;
}

TEST(CompareHands, LowHandEdges)
{
    struct Case {
        const char* player;
        const char* dealer;
        int playerWins;
    };
    const Case cases[] = {
        {"Jo Kc", "Ad Kh", 0},                        // the joker an ace: equal, dealer
        {"Jo Ac", "Kd Kh", 1},                        // a pair of aces
        {"Ad Kh", "Jo Ac", 0}, {"8c 8d", "8h 8s", 0}, // equal pairs: dealer
        {"2c 2d", "Ah Ks", 1},                        // any pair over no pair
        {"Ac 3d", "Ah Qs", 0}, {"Kc Qd", "Kh Js", 1}, // the lower card decides
    };
    for (const auto& c : cases)
        EXPECT_EQ(LowWins(c.player, c.dealer), c.playerWins) << c.player << " vs " << c.dealer;
}

TEST(SettlePaiGow, ResultCodes)
{
    // High: player two pair vs dealer high card. Low: set by the last two cards.
    auto settle = [](const char* playerLow, const char* dealerLow) {
        PaiGowServerRecord r = test::Record(std::string("Kc Kd 9h 9s 2c ") + playerLow,
                                            std::string("Ah Jd 8c 6s 3h ") + dealerLow);
        return SettlePaiGow(r, 5, 6, 5, 6);
    };
    EXPECT_EQ(settle("Ac Qd", "Kh Js"), kPlayerWins);
    EXPECT_EQ(settle("Ac Qd", "As Qc"), kPush); // high won, low tied
    EXPECT_EQ(settle("7c 4d", "Kh Js"), kPush);
    PaiGowServerRecord r = test::Record("Kc 8d 6h 4s 2c 7c 3d", "Kh Kd 9c 9d 3h Qs Jd");
    EXPECT_EQ(SettlePaiGow(r, 5, 6, 5, 6), kDealerWins);
}

TEST(EvaluateFive, AllJokerFreeHandsGiveTheStandardCounts)
{
    int64_t counts[10] = {};
    Five r{}, s{};
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d)
                    for (int e = d + 1; e < 52; ++e) {
                        const int cards[5] = {a, b, c, d, e};
                        for (int i = 0; i < 5; ++i)
                            DecodeCard(cards[i], r[i], s[i]);
                        HandValue v;
                        EvaluateFive(r, s, v);
                        ++counts[v.category];
                    }
    const int64_t want[10] = {1302540, 1098240, 123552, 54912, 10200, 5112, 3744, 624, 36, 0};
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(counts[k], want[k]) << "category " << k;
}

TEST(CheckPlayerSplit, Cases)
{
    struct Case {
        const char* player; // the low two first
        int valid;
    };
    const Case cases[] = {
        {"8c 8d 8h 8s 4c 6d Kh", 1}, // low eights, high eights and three singles
        {"8c 8d 7h 7s 4c 6d Kh", 0}, // high sevens
        {"Ac Kd Ah Qs Tc 9d 8h", 0}, // A-K against A-Q-T-9-8
        {"Ac Kd Ah Ks Qc Jd 9h", 1}, // equal top two
        {"Jo Ac Kd Ks 9c 5d 3h", 0}, // aces low over high kings
        {"Ac Qd Ah Ks 9c 5d 3h", 1}, // high card under A-K
        {"2c 2d 3h 3s 9c 5d 6h", 1}, // two pairs high
        {"Kc 2d Ah 9s 7c 5d 3h", 1}, {"Ac 2d Kh 9s 7c 5d 3h", 0},
    };
    for (const auto& c : cases) {
        PaiGowServerRecord r = test::Record(c.player, "2c 3c 4c 5c 6c 7c 8c");
        EXPECT_EQ(CheckPlayerSplit(0, 1, r), c.valid) << c.player;
    }
    PaiGowServerRecord r = test::Record("Ac Kd Ah Ks Qc Jd 9h", "2c 3c 4c 5c 6c 7c 8c");
    EXPECT_EQ(CheckPlayerSplit(0, 0, r), 0);
    EXPECT_EQ(CheckPlayerSplit(-1, 1, r), 0);
    EXPECT_EQ(CheckPlayerSplit(0, 7, r), 0);
}

} // namespace
} // namespace pg
