// Spots, returns, the betting limits and the geometry of the layout.
#include "corvel/vetrel/rules/BetBoard.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <vector>

using namespace vetrel;

namespace {

// Written out by hand so that the IsRed test has a list to compare with that does not come from
// the code under test.
std::vector<int> Reds()
{
    return {1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36};
}

// Expected returns of one dollar (times stake) on a spot: numbers and their credit.
struct ReturnCase {
    int spot;
    int stake;
    std::vector<int> numbers;
    // Credit for the whole stake, not per dollar: 2 dollars on split 59 give 2 x 18 = 36 on each
    // of its numbers.
    int perNumber;
};

// Both ends are included: Range(1, 34, 3) gives the twelve numbers 1, 4, ... 34 of a column.
std::vector<int> Range(int from, int to, int step = 1)
{
    std::vector<int> v;
    for (int n = from; n <= to; n += step)
        v.push_back(n);
    return v;
}

TEST(BetBoard, ReturnsPerKind)
{
    const std::vector<int> blacks{2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35};
    const ReturnCase cases[] = {
        {7, 1, {7}, 36},
        {37, 1, {1, 2, 4, 5}, 9},
        {59, 2, {1, 2}, 36},
        {83, 1, {1, 4}, 18},
        {116, 1, {1, 2, 3}, 12},
        {129, 1, {1, 2, 3, 4, 5, 6}, 6},
        {140, 1, Range(1, 34, 3), 3},
        {145, 1, Range(25, 36), 3},
        {146, 1, Range(1, 18), 2},
        {147, 1, Range(2, 36, 2), 2},
        {148, 1, Reds(), 2},
        {149, 1, blacks, 2},
        {150, 1, Range(1, 35, 2), 2},
        {151, 1, Range(19, 36), 2},
        {152, 1, {0}, 36},
        {153, 1, {37}, 36},
        {154, 5, {0, 37}, 90},
    };
    for (const ReturnCase& c : cases) {
        // A fresh board for each case, so the returns come from this one spot and every number not
        // listed must stay 0.
        BetBoard b;
        b.PlaceChip(c.spot, c.stake);
        b.ComputeReturns();
        std::array<int32_t, kNumbers> expected{};
        for (int n : c.numbers)
            expected[n] = c.perNumber;
        EXPECT_EQ(b.returns, expected) << "spot " << c.spot;
        EXPECT_EQ(b.fiveBet, 0);
    }
    // The five-number bet is kept out of the per-number returns: its stake of 5 appears in fiveBet
    // and the array stays all zero. ClearReturns has to reset that separate field too.
    BetBoard five;
    five.PlaceChip(128, 5);
    five.ComputeReturns();
    EXPECT_EQ(five.returns, (std::array<int32_t, kNumbers>{}));
    EXPECT_EQ(five.fiveBet, 5);
    five.ClearReturns();
    EXPECT_EQ(five.fiveBet, 0);
}

// The layout listed by rows (r: 3r+1..3r+3) and columns, independent of the spot formulas.
std::set<std::set<int>> IndependentLayout()
{
    // Sets of sets ignore the order of numbers and drop repeats, so the comparison with the spot
    // table depends only on which numbers each bet covers.
    std::set<std::set<int>> bets;
    auto num = [](int row, int col) { return 3 * row + col + 1; };
    for (int r = 0; r < 12; ++r) {
        bets.insert({num(r, 0), num(r, 1), num(r, 2)});
        for (int c = 0; c < 3; ++c) {
            bets.insert({num(r, c)});
            // The last column has no right neighbour. Without this guard num(0, 2) and num(0, 3)
            // would make a split of 3 and 4, which lie in different rows. The row guard below
            // likewise keeps bets from running past 36.
            if (c < 2)
                bets.insert({num(r, c), num(r, c + 1)});
            if (r < 11)
                bets.insert({num(r, c), num(r + 1, c)});
            if (c < 2 && r < 11)
                bets.insert({num(r, c), num(r, c + 1), num(r + 1, c), num(r + 1, c + 1)});
        }
        if (r < 11) {
            std::set<int> six;
            for (int c = 0; c < 3; ++c)
                six.insert({num(r, c), num(r + 1, c)});
            bets.insert(six);
        }
    }
    return bets;
}

TEST(BetBoard, EverySpotReturnsThirtySixTimesItsStakeAndMatchesTheLayout)
{
    std::set<std::set<int>> inside = IndependentLayout();
    std::set<std::set<int>> found;
    for (int s = 1; s <= kSpots; ++s) {
        // This spot credits nothing to the returns, so neither the sum nor the covered set would
        // mean anything for it.
        if (s == kFiveNumberSpot)
            continue;
        BetBoard b;
        b.PlaceChip(s, 3);
        b.ComputeReturns();
        // The sum is the same however many numbers are covered: 3 dollars give a straight number
        // 108 once, and a dozen 9 on each of 12 numbers, again 108.
        EXPECT_EQ(std::accumulate(b.returns.begin(), b.returns.end(), 0), 36 * 3) << s;
        std::set<int> covered;
        for (int n = 0; n < kNumbers; ++n)
            if (b.returns[n] != 0)
                covered.insert(n);
        // The spots above 139 are columns, dozens, even chances and the zeros, which
        // IndependentLayout does not list.
        if (s <= 139)
            found.insert(covered);
    }
    EXPECT_EQ(found, inside); // 36 + 22 + 24 + 33 + 12 + 11 distinct inside bets
    // Spots 1 to 139 without the five-number spot are 138. A smaller set would mean that two spots
    // cover the same numbers.
    EXPECT_EQ(found.size(), 138u);
}

TEST(BetBoard, ExactReturnOfEveryBet)
{
    // Over the 38 numbers a standard bet returns 36 per dollar: 36/38 = 18/19.
    for (int s = 1; s <= kSpots; ++s) {
        const TableSpot& t = SpotTable()[s];
        int64_t back = 0;
        for (int n = 0; n < kNumbers; ++n) {
            if (s == kFiveNumberSpot)
                back += t.Covers(n) ? 7 : 0;
            else
                back += t.Covers(n) ? t.multiplier : 0;
        }
        // Both fractions are compared by cross-multiplication, which keeps the test in whole
        // numbers. A standard bet has back = 36, and 36 x 19 = 684 = 18 x 38.
        if (s == kFiveNumberSpot)
            EXPECT_EQ(back * 38, 35 * 38) << "five-number: 35/38"; // 5 numbers x 7 = 35
        else
            EXPECT_EQ(back * 19, 18 * 38) << s;
    }
}

TEST(BetBoard, IsRedTable)
{
    const std::vector<int> list = Reds();
    std::set<int> reds(list.begin(), list.end());
    // Starts and ends one step outside the wheel's numbers, so -1 and 38 also have to give 0.
    for (int n = -1; n <= 38; ++n)
        EXPECT_EQ(IsRed(n), reds.count(n) ? 1 : 0) << n;
}

struct Limits : ::testing::Test {
    BetBoard board;
    ChipTray tray;
    // The chip value in hand as the tray's stacks would give it.
    void Hand(int32_t v)
    {
        // Moves the difference between hand and stacks, which keeps chips = balance - total -
        // current. Going from 1 to 95 in hand takes 94 off the stacks. It must run before current
        // is overwritten.
        tray.chips += tray.current - v;
        tray.current = v;
    }
    void SetUp() override
    {
        tray.minChip = 1;
        tray.maxBet = 100;
        // Set after the limits, because the tray puts the smallest chip in the hand when it takes
        // a balance.
        tray.SetBalance(1000);
    }
};

TEST_F(Limits, TotalAgainstTheMaximum)
{
    Hand(95);
    ASSERT_EQ(board.TryPlaceChip(tray, 7), BetOutcome::Placed);
    EXPECT_EQ(tray.total, 95);
    // 95 already staked plus 10 makes 105, over the maximum of 100. A refusal must leave the
    // spot's stake at 0. The 5 tried next reaches exactly 100, which is still allowed.
    Hand(10);
    EXPECT_EQ(board.TryPlaceChip(tray, 8), BetOutcome::Refused);
    EXPECT_EQ(board.stakes[8], 0);
    Hand(5);
    EXPECT_EQ(board.TryPlaceChip(tray, 8), BetOutcome::Placed);
    EXPECT_EQ(tray.total, 100);
    EXPECT_EQ(tray.chips, tray.balance - tray.total - tray.current);
    // Taking the stake off gives its 95 back to the stacks, so the total falls to 5 and the tray's
    // balance equation holds again.
    board.RemoveStake(tray, 7);
    EXPECT_EQ(tray.total, 5);
    EXPECT_EQ(tray.chips, tray.balance - tray.total - tray.current);
}

TEST_F(Limits, RepeatLast)
{
    EXPECT_EQ(board.TryRepeatLast(tray), BetOutcome::Placed); // Space right after the login
    EXPECT_EQ(tray.total, 0);
    Hand(60);
    board.TryPlaceChip(tray, 7);
    // Ending the spin remembers the stakes as the last bet and clears the board.
    board.EndSpin(true);
    EXPECT_EQ(board.lastTotal, 60);
    EXPECT_EQ(board.stakes[7], 0);
    // EndSpin is not given the tray, so the test settles it itself: nothing staked, and the
    // balance down by the lost 60.
    tray.total = 0;
    tray.SetBalance(940);
    board.EndSpin(true); // a spin without a bet keeps the last one
    EXPECT_EQ(board.lastTotal, 60);
    EXPECT_EQ(board.TryRepeatLast(tray), BetOutcome::Placed);
    EXPECT_EQ(board.stakes[7], 60);
    EXPECT_EQ(tray.total, 60);
    EXPECT_EQ(board.TryRepeatLast(tray), BetOutcome::Refused); // 120 over 100
    EXPECT_EQ(board.stakes[7], 60);
}

TEST(Geometry, SpotPointsKeysAndOrder)
{
    BetBoard b;
    struct P {
        int spot, x, y;
    };
    for (P p : {P{1, 244, 213}, P{36, 573, 307}, P{152, 233, 194}, P{154, 258, 181}}) {
        EXPECT_EQ(b.Spot(p.spot).x, p.x) << p.spot;
        EXPECT_EQ(b.Spot(p.spot).y, p.y) << p.spot;
    }
    // Distinct keys for all 155 entries, spot 0 included, are what lets the draw order below be
    // checked as strictly increasing.
    std::set<int> keys;
    for (int s = 0; s <= kSpots; ++s)
        keys.insert(b.Spot(s).key);
    EXPECT_EQ(keys.size(), size_t(kSpots + 1));
    EXPECT_EQ(b.DrawOrder()[0], 0);
    for (int i = 1; i <= kSpots; ++i)
        EXPECT_LT(b.Spot(b.DrawOrder()[i - 1]).key, b.Spot(b.DrawOrder()[i]).key);
    // The marker stands 13 pixels above the spot of the number. Numbers 0 and 37 are not spots of
    // the same index; they map to spots 152 and 153.
    EXPECT_EQ(b.MarkerPoint(1).x, 244);
    EXPECT_EQ(b.MarkerPoint(1).y, 213 - 13);
    EXPECT_EQ(b.MarkerPoint(0).y, b.Spot(152).y - 13);
    EXPECT_EQ(b.MarkerPoint(37).x, b.Spot(153).x);
}

TEST(Geometry, HitTest)
{
    BetBoard b;
    EXPECT_EQ(b.SpotAt(244, 213), 1);
    // The reach is exclusive: 12 pixels away still hits and 13 no longer does.
    EXPECT_EQ(b.SpotAt(244 + 12, 213), 1);
    EXPECT_NE(b.SpotAt(244 + 13, 213), 1);
    EXPECT_EQ(b.SpotAt(-100, -100), 0);
    // Radii by spot group, probed straight below each point (no lower spot lies there
    // for these).
    struct R {
        int spot, radius;
    };
    for (R r : {R{143, 13}, R{144, 40}, R{151, 40}, R{152, 25}}) {
        const ScreenSpot& p = b.Spot(r.spot);
        bool insideHits = false;
        // One hit within the radius is enough, since a lower-numbered spot may take some of the
        // probed points. The check after the loop steps exactly one radius to the right, where the
        // spot must no longer answer.
        for (int d = 0; d < r.radius; ++d)
            insideHits = b.SpotAt(p.x, p.y + d) == r.spot || insideHits;
        EXPECT_TRUE(insideHits) << r.spot;
        EXPECT_NE(b.SpotAt(p.x + r.radius, p.y), r.spot) << r.spot;
        // The first spot matching wins; a point at its own spot answers that spot unless
        // a lower-numbered spot is also in reach.
        int at = b.SpotAt(p.x, p.y);
        EXPECT_LE(at, r.spot);
    }
}

} // namespace
