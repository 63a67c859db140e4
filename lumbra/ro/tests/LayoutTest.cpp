/*
 * Checks the roulette tables and BetSpotCovers against CoveredNumbers, a second description of the
 * layout, and against rows written out here. Bets have the ids 32 to 185 and results run from 0 to
 * 37, with 37 standing for 00; tables are indexed by one or the other. Win lists are read through
 * WinListOf, which cuts a row at its closing 0. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "lumbra/ro/layout.h"
#include "lumbra/ro/server/RouletteTables.h"
#include "lumbra/ro/tests/IndependentLayout.h"

namespace lumbra::ro {
namespace {

// Gives the ids in table order up to the first 0. No bet has id 0, so it can close a row.
std::vector<int> WinListOf(int result)
{
    std::vector<int> ids;
    for (int32_t id : RouletteWinLists[result]) {
        if (id == 0)
            break;
        ids.push_back(id);
    }
    return ids;
}

TEST(RouletteLayout, CoveredNumbersFollowTheLayoutTable)
{
    for (int id = 0; id < kSpotCount; ++id) {
        // Ids 0 to 31 are not bets, so the formula must cover no result for them.
        std::set<int> want = id >= 32 ? testing::CoveredNumbers(id) : std::set<int>{};
        std::set<int> got;
        for (int r = 0; r < kResultCount; ++r)
            if (BetSpotCovers(id, r))
                got.insert(r);
        EXPECT_EQ(got, want) << "id " << id;
    }
}

TEST(RouletteLayout, PayoutsFollowHowManyNumbersASpotCovers)
{
    // 36 over the numbers covered, less the stake, on a 36-number game; the five-number
    // bet alone pays short of that (6, not 36/5 - 1).
    for (int id = 0; id < kSpotCount; ++id) {
        // A straight gives 36 / 1 - 1 = 35, a pair 17, a dozen 2 and red 1. Ids below 32 keep 0.
        int want = 0;
        if (id == kFiveNumberSpot)
            want = 6;
        else if (id >= 32)
            want = 36 / static_cast<int>(testing::CoveredNumbers(id).size()) - 1;
        EXPECT_EQ(RoulettePayouts[id], want) << "id " << id;
    }
}

TEST(RouletteLayout, WinListsHoldExactlyTheCoveringSpots)
{
    for (int r = 0; r < kResultCount; ++r) {
        std::vector<int> list = WinListOf(r);
        // The longest rows belong to numbers inside the middle column: 5 has 12 inside spots and 5
        // outside ones.
        EXPECT_LE(list.size(), 17u) << r;
        // The last slot must be 0 even in the longest row, or a reader that stops at 0 would run
        // past the end.
        EXPECT_EQ(RouletteWinLists[r][kWinListSlots - 1], 0) << r;
        std::set<int> got(list.begin(), list.end()), want;
        // Turning the list into a set hides a repeated id, which would pay a bet twice, so the
        // sizes are compared first.
        EXPECT_EQ(got.size(), list.size()) << "repeated id for " << r;
        for (int id = 32; id <= 185; ++id)
            if (testing::CoveredNumbers(id).count(r))
                want.insert(id);
        EXPECT_EQ(got, want) << "result " << r;
    }
}

TEST(RouletteLayout, WinListOrderOfTheTellingRows)
{
    struct Row {
        int result;
        std::vector<int> ids;
    };
    // The set comparison cannot see order, so these rows pin it. The order is not ascending: for
    // 1, spot 39 comes before 37.
    const Row rows[] = {
        {0, {182, 183, 185}},
        {1, {32, 33, 38, 39, 37, 43, 185, 176, 173, 180, 178, 170}},
        {3, {35, 36, 37, 41, 42, 43, 185, 176, 173, 180, 178, 172}},
        {5, {39, 40, 41, 45, 46, 47, 51, 52, 53, 43, 49, 55, 176, 173, 180, 178, 171}},
        {34, {158, 159, 164, 165, 163, 169, 181, 175, 177, 178, 170}},
        {37, {183, 184, 185}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(WinListOf(row.result), row.ids) << row.result;
}

TEST(RouletteLayout, WheelPositionsAreThePocketsOfTheWheel)
{
    // The wheel read pocket by pocket; 37 is 00.
    const int wheel[] = {0,  26, 3,  35, 12, 28, 7,  29, 18, 22, 9,  31, 14, 20, 1,  33, 16, 24, 5,
                         37, 10, 23, 8,  30, 11, 36, 13, 27, 6,  34, 17, 25, 2,  21, 4,  19, 15, 32};
    // Turns the table round, from pocket by result to result by pocket; -1 marks a pocket not yet
    // taken. Result 26, for instance, has position 1 and must land in byPocket[1].
    std::vector<int> byPocket(kResultCount, -1);
    for (int r = 0; r < kResultCount; ++r) {
        int pocket = RouletteWheelPositions[r];
        // These stop the test at a bad position before it is used as an index.
        ASSERT_GE(pocket, 0);
        ASSERT_LT(pocket, kResultCount);
        EXPECT_EQ(byPocket[pocket], -1) << "pocket " << pocket << " twice";
        byPocket[pocket] = r;
    }
    EXPECT_EQ(byPocket, std::vector<int>(std::begin(wheel), std::end(wheel)));
}

TEST(RouletteLayout, ChipDrawOrderHoldsEverySpotOnceThenZero)
{
    // 154 spots from 32 to 185 and the closing 0.
    ASSERT_EQ(RouletteChipDrawOrder.size(), 155u);
    EXPECT_EQ(RouletteChipDrawOrder.back(), 0);
    // A multiset keeps repeats, and the closing 0 is left out. With 154 entries and each spot
    // found once, no other id has room.
    std::multiset<int> seen(RouletteChipDrawOrder.begin(), RouletteChipDrawOrder.end() - 1);
    for (int id = 32; id <= 185; ++id)
        EXPECT_EQ(seen.count(id), 1u) << id;
    // Only the two ends of the order are pinned; between them the test asks just that each spot is
    // there.
    const std::vector<int> head = {185, 184, 37, 36, 43, 183, 35, 42, 49, 182, 34, 41, 48,
                                   55,  33,  40, 47, 54, 61,  32, 39, 46, 53,  60, 67, 38};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), RouletteChipDrawOrder.begin()));
    const std::vector<int> tail = {164, 172, 171, 170, 173, 176, 177, 178, 174, 179, 180, 175, 181, 0};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), RouletteChipDrawOrder.end() - tail.size()));
}

TEST(RouletteLayout, NamesAndWavesAgreeWithRedAndEven)
{
    for (int n = 1; n <= 36; ++n) {
        bool red = testing::CoveredNumbers(kRedSpot).count(n) > 0;
        bool even = testing::CoveredNumbers(kEvenSpot).count(n) > 0;
        std::string name = std::to_string(n) + (red ? " RED" : " BLACK") + (even ? " EVEN" : " ODD");
        EXPECT_EQ(RouletteNumberNames[n], name);
        EXPECT_STREQ(RouletteAnnouncerWaves[n][0].data(), ("../wav/" + std::to_string(n) + ".wav").c_str());
        EXPECT_STREQ(RouletteAnnouncerWaves[n][1].data(), red ? "../wav/red.wav" : "../wav/black.wav");
        EXPECT_STREQ(RouletteAnnouncerWaves[n][2].data(), even ? "../wav/even.wav" : "../wav/odd.wav");
    }
    EXPECT_STREQ(RouletteNumberNames[0], "0 ZERO");
    EXPECT_STREQ(RouletteNumberNames[37], "00 DOUBLE ZERO");
    EXPECT_STREQ(RouletteAnnouncerWaves[0][0].data(), "../wav/zero.wav");
    EXPECT_STREQ(RouletteAnnouncerWaves[37][0].data(), "../wav/duzero.wav");
    // Zero and double zero have no colour or parity to announce, so only their first wave is set.
    for (int r : {0, 37})
        for (int i : {1, 2})
            EXPECT_STREQ(RouletteAnnouncerWaves[r][i].data(), "") << r;
    // 14 is the length of "00 DOUBLE ZERO", the longest name.
    for (const char* name : RouletteNumberNames)
        EXPECT_LE(std::string(name).size(), 14u) << name;
}

TEST(RouletteLayout, StraightSpotOfEachResult)
{
    for (int r = 0; r < kResultCount; ++r) {
        int id = RouletteStraightSpot(r);
        // Comparing with a set of one number also rejects a spot that covers the result along with
        // others.
        EXPECT_EQ(testing::CoveredNumbers(id), std::set<int>{r}) << r;
    }
}

TEST(RouletteLayout, SpotPositionsKeepTheTellingRowsAndFitThePicture)
{
    using layout::RouletteSpotPositions;
    for (const layout::TellingSpot& s : layout::kTellingSpots) {
        // The listed points must match exactly, while the mapping need only come within 4 pixels
        // of them.
        EXPECT_EQ(RouletteSpotPositions[s.id], s.point) << s.id;
        // The mapping the table art is drawn with passes close to every telling point.
        layout::ScreenPoint p = layout::MapLayout(layout::SpotGrid(s.id));
        EXPECT_LT(std::hypot(p.x - s.point.x, p.y - s.point.y), 4.0) << s.id;
    }
    for (int id = 0; id < 32; ++id)
        EXPECT_EQ(RouletteSpotPositions[id], (layout::SpotPoint{0, 0})) << id;
    std::set<std::pair<int, int>> seen;
    for (int id = 32; id <= 185; ++id) {
        layout::SpotPoint p = RouletteSpotPositions[id];
        EXPECT_TRUE(p.x >= 0 && p.x < layout::kTableW && p.y >= 0 && p.y < layout::kTableH) << id;
        // insert reports false for a point already present; two spots sharing one would draw their
        // chips on top of each other.
        EXPECT_TRUE(seen.insert({p.x, p.y}).second) << "point of " << id << " taken twice";
    }
}

} // namespace
} // namespace lumbra::ro
