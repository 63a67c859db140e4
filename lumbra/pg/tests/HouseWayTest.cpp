#include <gtest/gtest.h>

#include <map>
#include <random>

#include "lumbra/pg/server/HouseWay.h"
#include "lumbra/pg/server/Settlement.h"
#include "lumbra/pg/tests/Cards.h"

namespace pg {
namespace {

struct Dealt {
    Seven cards, ranks, suits;
};

Dealt Deal(const std::string& text)
{
    Dealt d;
    d.cards = test::SevenCards(text);
    test::Decode(d.cards, d.ranks, d.suits);
    return d;
}

// The low cards as the house way gives them: X (at `second`), then Y (at `first`).
std::string Low(const std::string& hand)
{
    Dealt d = Deal(hand);
    int way = HouseWay(d.ranks, d.suits);
    std::istringstream in(hand);
    std::vector<std::string> names;
    for (std::string c; in >> c;)
        names.push_back(c);
    return names.at(way / 10) + " " + names.at(way % 10);
}

struct Case {
    const char* hand;
    const char* low; // X then Y
};

void Check(std::initializer_list<Case> cases)
{
    for (const auto& c : cases)
        EXPECT_EQ(Low(c.hand), c.low) << c.hand;
}

TEST(HouseWay, EdgeCasesOfTheRules)
{
    Check({
        {"Ac Kd Th 7s 5c 4d 2h", "Kd 7s"}, // third card a ten, fourth below 9
        {"Ac Kd Jh 7s 5c 4d 2h", "Kd Jh"},
        {"Jo Kd Th 7s 5c 4d 2h", "Kd 7s"}, // the joker is the ace
        {"9c 9d 7h 7s Ac 5d 3h", "Ac 5d"}, // nines and sevens stay with A-5
        {"9c 9d 7h 7s Kc Qd 2h", "7h 7s"}, // with K-Q the sevens go low
        {"Kc Kd 5h 5s Ac Qd 3h", "Ac Qd"}, // kings and fives stay
        {"Kc Kd 4h 4s Ac Qd 3h", "4h 4s"}, // kings and fours split
        {"6c 6d 6h 2s 2c Ad Jh", "Ad Jh"}, // full house kept, ace and jack low
        {"6c 6d 6h 2s 2c Ad Th", "2s 2c"}, // below the threshold the pair goes low
        {"9c 9d 9h 9s Qc Jd 2h", "9c 9d"}, // four nines split
        {"9c 9d 9h 9s Kc 3d 2h", "Kc 3d"}, // with K-3 they stay
        {"Ac Ad Ah As Jo 9d 7h", "Ac Ad"}, // five aces: two real aces
        {"Tc 9d 8h 7s 6c 5d 4h", "Tc 9d"}, // seven-card straight
        {"Ac 2d 3h 4s 5c Kd Qh", "Kd Qh"}, // the wheel stays high
    });
}

TEST(HouseWay, PatternBoundaries)
{
    Check({
        // two pairs at rows of the table
        {"3c 3d 2h 2s Jc Td 5h", "Jc Td"}, // 3/2: J with 10 stays
        {"3c 3d 2h 2s Jc 9d 5h", "2h 2s"}, // 3/2: J with 9 splits
        {"4c 4d 2h 2s Qc 5d 3h", "Qc 5d"}, // 4/2: Q with 5 stays
        {"9c 9d 7h 7s Ac 2d 4h", "Ac 4h"}, // 9/7: A with 4 stays
        {"Tc Td 8h 8s Ac Jd 3h", "Ac Jd"}, // 10/8: A with J stays
        {"Tc Td 8h 8s Ac 9d 3h", "8h 8s"}, // 10/8: A with 9 splits
        {"Jc Jd Th Ts Ac Kd 3h", "Ac Kd"}, // J/10: A with K stays
        {"Jc Jd Th Ts Ac Qd 3h", "Th Ts"}, // J/10: A with Q splits
        {"Kc Kd 6h 6s Ac Qd 3h", "6h 6s"}, // K/6: no row, splits
        {"Ac Ad Kh Ks Qc Jd 3h", "Kh Ks"}, // aces and kings: no row
        // four of a kind
        {"Kc Kd Kh Ks Ac Qd 3h", "Ac Qd"}, // kings stay with A-Q
        {"Kc Kd Kh Ks Ac Jd 3h", "Kc Kd"},
        {"Qc Qd Qh Qs Ac Td 3h", "Ac Td"},
        {"Qc Qd Qh Qs Ac 9d 3h", "Qc Qd"},
        {"Jc Jd Jh Js Ac 3d 2h", "Ac 3d"},
        {"Tc Td Th Ts Kc Qd 3h", "Kc Qd"},
        {"Tc Td Th Ts Kc Jd 3h", "Tc Td"},
        {"8c 8d 8h 8s Qc Jd 3h", "Qc Jd"},
        {"8c 8d 8h 8s Qc Td 3h", "8c 8d"},
        {"7c 7d 7h 7s Qc 3d 2h", "Qc 3d"},
        {"6c 6d 6h 6s 5c 3d 2h", "5c 3d"}, // sixes never split
        // full-house thresholds
        {"2c 2d 2h 3s 3c Ad Th", "Ad Th"}, // 2/3: 10
        {"2c 2d 2h 3s 3c Ad 9h", "3s 3c"},
        {"4c 4d 4h 6s 6c Ad Kh", "Ad Kh"}, // 4/6: K
        {"4c 4d 4h 6s 6c Ad Qh", "6s 6c"},
        {"Qc Qd Qh 2s 2c Ad Jh", "Ad Jh"}, // Q/2: J
        {"Kc Kd Kh 5s 5c Ad Qh", "5s 5c"}, // K/5: not listed
        {"Ac Ad Ah 3s 3c Kd Qh", "3s 3c"}, // aces: never
        // the other classes
        {"Kc Kd Kh 9s 7c 5d 3h", "Kc 9s"}, // three kings, highest single below J
        {"Ac Ad Ah 9s 7c 5d 3h", "Ac 9s"}, // three aces
        {"7c 7d 7h 9s Qc 5d 3h", "Qc 9s"}, // other threes: the singles
        {"Kc Kd 9h 9s 4c 4d Ah", "Kc Kd"}, // three pairs: the highest
        {"Jo Ad 9h 9s 4c 4d 6h", "Jo Ad"}, // the ace pair made with the joker
        {"8c 8d 8h 5s 5c 5d Ah", "8c 8d"}, // two threes
        {"Ac Ad Ah As 4c 4d 9h", "Ac Ad"}, // four aces, pair of 4s
        {"Ac Ad Ah As 6c 6d 9h", "6c 6d"},
        {"Kc Kd Kh Ks 9c 9d 9h", "Kc Kd"}, // four two above the three
        {"Tc Td Th Ts 9c 9d 9h", "9c 9d"},
        {"Ac Ad Ah 3s 3c 2d 2h", "Ac Ad"}, // three aces over 3s and 2s
        {"Kc Kd Kh 3s 3c 2d 2h", "3s 3c"},
        {"Jo Ac Ad As 9c 9d 4h", "9c 9d"}, // five aces and a pair
    });
}

TEST(HouseWay, StraightRules)
{
    Check({
        {"Kc 9d 8h 7s 6c 5d 2h", "Kc 2h"}, // L = 5: H then E
        {"Kc 9d 8h 7s 6c 5d 4h", "Kc 9d"}, // L = 6: H is s0, then s1
        {"Tc 9d 8h 7s 6c 5d 4h", "Tc 9d"}, // L = 7
        {"Kc 9d 8h Jo 6c 5d 2h", "Kc 2h"}, // L = 5 with the joker in the gap
        {"2c 9d 8h 7s 6c 5d Jo", "2c Jo"}, // L = 6, joker at the end: H then the joker
        {"9c 8d 7h 6s 5c 4d Jo", "9c Jo"}, // L = 7, joker at the end
        {"Tc 9d 8h 7s 6c 4d Jo", "Jo 4d"}, // L = 7, joker in a gap under five in a row
        {"9c 9d 8h 7s 6c 5d Kh", "Kh 9d"}, // pair, L = 5: H then E (the second 9 is outside)
        {"Ac Kd Qh Js Tc Td 4h", "Ac Kd"}, // ace-high run, pair of tens: the two top singles
    });
}

TEST(HouseWay, FlushRules)
{
    Check({
        {"Ks 9s 7s 4s 2s Qh 3d", "Qh 3d"}, // C = 5: the off-suit cards
        {"Ks 9s 7s 4s 2s 3s Qh", "Qh Ks"}, // C = 6: off-suit, then s0
        {"Ks Js 9s 7s 4s 3s 2s", "Ks Js"}, // C = 7: s0, s1
        {"Ks 9s 7s 4s Jo Qh 3d", "Qh 3d"}, // C = 5 with the joker
        {"Ks 9s 7s 4s 2s Jo Qh", "Jo Qh"}, // C = 6: the two cards not of the suit
        {"Ks Js 9s 7s 3s 2s Jo", "Ks Jo"}, // C = 7: s0, then the joker
        {"9s 9h 7s 4s 2s Ks 3d", "9h 3d"}, // one pair, one suited: the flush or the pair
        {"9s 9h 7s 4s 2s As Jd", "9h Jd"}, // A with W = 7 keeps no pair: the flush stays
    });
}

TEST(HouseWay, StraightAndFlushRules)
{
    Check({
        {"9s 8h 7s 6s 5d Ks 2s", "Ks 2s"}, // straight's low K-2 beats the flush's 8-5
        {"9s 8h 7s 6s 5d 3s 2s", "8h 5d"}, // 3-2 is too low: the flush's
    });
}

// Three aces made with the joker, where the rules as written would put a pair of aces
// over a broken straight or flush.
TEST(HouseWay, MendedThreeAcesWithTheJoker)
{
    Check({
        {"Qd Ad Kd As Jo 7h Js", "As 7h"}, // straight: the run's outside cards
        {"As Ks Jo Ah 4s 2s Ts", "Ah Ks"}, // six suited: the off-suit ace and the king
        {"Ah 7h 3h Ac 2h 5s Jo", "Ac 5s"}, // wheel and flush: the off-suit cards
    });
}

TEST(HouseWay, RandomHandsGiveValidSplits)
{
    std::mt19937 gen(20240611);
    std::map<std::string, int> failures;
    int failed = 0;
    for (int n = 0; n < 100000; ++n) {
        Seven cards{};
        bool used[kCardCount] = {};
        for (auto& c : cards) {
            do
                c = static_cast<int32_t>(gen() % kCardCount);
            while (used[c]);
            used[c] = true;
        }
        Seven ranks{}, suits{};
        test::Decode(cards, ranks, suits);
        int way = HouseWayRule(ranks, suits);
        int first = way % 10, second = way / 10;
        bool ok = way >= 0 && first != second && first < 7 && second < 7 &&
                  IsValidSplit(ranks, suits, first, second);
        if (!ok && failed++ < 20) {
            std::string h;
            for (int32_t c : cards)
                h += std::to_string(c) + " ";
            ADD_FAILURE() << "hand " << h << "way " << way;
        }
        int full = HouseWay(ranks, suits);
        ASSERT_NE(full % 10, full / 10);
        ASSERT_TRUE(IsValidSplit(ranks, suits, full % 10, full / 10));
    }
    EXPECT_EQ(failed, 0);
}

TEST(TwoPairSplitRule, Rows)
{
    struct Row {
        int hi, lo, a, b, want;
    };
    const Row rows[] = {
        {3, 2, 12, 4, 0},    {3, 2, 11, 10, 0},   {3, 2, 11, 9, 1},
        {4, 2, 13, 3, 0},    {4, 2, 12, 5, 0},    {4, 2, 12, 4, 1},
        {4, 3, 12, 6, 0},    {4, 3, 12, 5, 1},    {5, 4, 12, 11, 0},
        {5, 4, 12, 10, 1},   {6, 3, 13, 4, 0},    {6, 3, 13, 2, 1},
        {6, 3, 12, 11, 1},   {7, 6, 13, 12, 0},   {7, 6, 13, 10, 1},
        {8, 6, 13, 12, 0},   {8, 6, 13, 11, 1},   {9, 8, 14, 3, 0},
        {9, 8, 14, 2, 1},    {9, 8, 13, 12, 1},   {10, 7, 14, 6, 0},
        {10, 7, 14, 5, 1},   {11, 10, 14, 13, 0}, {11, 10, 14, 12, 1},
        {12, 9, 14, 13, 0},  {12, 9, 14, 12, 1},  {13, 5, 14, 12, 0},
        {13, 5, 14, 13, 1},  {13, 6, 14, 12, 1},  {14, 13, 12, 11, 1},
        {12, 10, 14, 13, 1}, {5, 3, 1, 2, 0}, // a joker single counts as an ace
    };
    for (const auto& r : rows)
        EXPECT_EQ(TwoPairSplitRule(r.hi, r.lo, r.a, r.b), r.want)
            << r.hi << "/" << r.lo << " " << r.a << "," << r.b;
}

} // namespace
} // namespace pg
