/*
 * Checks how a finished deal changes the totals and how those totals are laid out on the score
 * sheet. ScoreDeal reads the piles, marriages, contract and flags from the GameState and appends a
 * row to totals and marks. BuildScoreSheet turns such rows into cells with positions. Holders 7, 8
 * and 9 are the piles of players 1, 2 and 3, and a ScoreRow lists the players in that order. The
 * sheet puts the human first instead.
 */
#include <gtest/gtest.h>

#include "games/thousand/Rules.h"
#include "games/thousand/tests/Helpers.h"

namespace thousand {
namespace {

using namespace test;

TEST(ScoreDeal, RoundsPilePointsHalvesUp)
{
    const std::pair<int, int> cases[] = {{0, 0},   {4, 0},   {5, 10},  {14, 10},
                                         {15, 20}, {44, 40}, {45, 50}, {120, 120}};
    for (auto [in, out] : cases)
        EXPECT_EQ(RoundPilePoints(in), out) << in;
}

// One deal scored from previous totals: the declarer's pile, marriages, the contract.
struct DealCase {
    const char* name;
    ScoreRow previous;
    int declarer, contract, blind;
    std::vector<std::pair<int, std::vector<int>>> piles;
    // The player who declared the marriage in each suit, hearts first and then diamonds, with 0
    // for none.
    std::array<int, 4> owners;
    ScoreRow expect;
};

TEST(ScoreDeal, ContractsBarrelAndBlind)
{
    // The first pile named holds every card not named elsewhere.
    const DealCase cases[] = {
        {"declarer at 880 making 120 lands on 990",
         {880, 0, 0},
         1,
         120,
         0,
         {{7, {}}},
         {0, 0, 0, 0},
         {990, 0, 0}},
        {"declarer at 900 making 120 reaches 1020",
         {900, 0, 0},
         1,
         120,
         0,
         {{7, {}}},
         {0, 0, 0, 0},
         {1020, 0, 0}},
        {"declarer at 950 failing 100 drops to 850",
         {950, 0, 0},
         1,
         100,
         0,
         {{8, {}}},
         {0, 0, 0, 0},
         {850, 120, 0}},
        {"a defender takes its rounded pile",
         {0, 0, 0},
         1,
         100,
         0,
         {{7, {}}, {9, {H(Jack), H(Nine), H(King)}}},
         {0, 0, 0, 0},
         {100, 0, 10}},
        {"blind 120 made is 240 and a defender's marriage doubles",
         {0, 0, 0},
         1,
         120,
         1,
         {{7, {}}},
         {1, 2, 0, 0},
         {240, 160, 0}},
        {"a defender at 920 scores nothing",
         {0, 920, 100},
         1,
         100,
         0,
         {{7, {}}, {8, {H(Ace), D(Ace)}}, {9, {C(Ace), S(Ace)}}},
         {1, 2, 0, 0},
         {100, 920, 120}},
    };
    for (const DealCase& c : cases) {
        // All 24 cards start in the first pile and the loop moves the named ones away, so every
        // card is counted exactly once.
        GameState g = Holding(c.piles.front().first, {});
        for (const auto& [holder, cards] : c.piles)
            Give(g, holder, cards);
        g.totals[0] = c.previous;
        g.declarer = c.declarer;
        g.contract = c.contract;
        g.blind = c.blind;
        g.marriageOwner = c.owners;
        ScoreDeal(g);
        EXPECT_EQ(g.rowCount, 1) << c.name;
        EXPECT_EQ(g.totals[1], c.expect) << c.name;
        EXPECT_EQ(g.blind, 0) << c.name;
    }
}

TEST(ScoreDeal, ThreeUnchangedTotalsCost100AndTheCountStartsAgain)
{
    GameState g = Holding(7, {});
    g.declarer = 1;
    g.contract = 100;
    std::vector<int> second;
    // The same cards are scored again and again. Player 2 takes nothing, so the third deal costs
    // 100. The count then starts afresh, and the next penalty comes only with the sixth deal.
    for (int deal = 0; deal < 6; ++deal) {
        ScoreDeal(g);
        second.push_back(g.CurrentTotal(2));
    }
    EXPECT_EQ(second, (std::vector<int>{0, 0, -100, -100, -100, -200}));
    EXPECT_EQ(g.CurrentTotal(1), 600);
}

TEST(ScoreDeal, SurrenderBonusCapAndBarrel)
{
    struct Case {
        const char* name;
        int rows;
        ScoreRow previous;
        int blind;
        ScoreRow expect;
    };
    // Each opponent below 900 gets 60, or 120 when the deal was blind, and one at 900 or more gets
    // nothing. In the blind case 880 + 120 would be 1000 and is held at 990.
    const Case cases[] = {
        {"first deal of a game", 0, {0, 0, 0}, 0, {0, 60, 60}},
        {"below and above 900", 1, {500, 400, 920}, 0, {500, 460, 920}},
        {"blind: 120, never above 990", 1, {500, 880, 300}, 1, {500, 990, 420}},
        {"the first deal after loading 500 adds to it", 1, {500, 500, 500}, 0, {500, 560, 560}},
    };
    for (const Case& c : cases) {
        GameState g = Holding(1, {});
        g.totals.assign(static_cast<size_t>(c.rows) + 1, c.previous);
        g.marks.assign(static_cast<size_t>(c.rows) + 1, ScoreRow{});
        g.rowCount = c.rows;
        // One short of the penalty: if the surrender counted as an unchanged deal, player 1 would
        // lose 100 here.
        g.unchanged[1] = 2;
        g.declarer = 1;
        g.surrendered[1] = 1;
        g.blind = c.blind;
        ScoreDeal(g);
        EXPECT_EQ(g.totals.back(), c.expect) << c.name;
        EXPECT_EQ(g.marks.back(), (ScoreRow{kSurrenderMark, 0, 0})) << c.name;
        EXPECT_EQ(g.unchanged[1], 0) << c.name << ": a surrender never counts as unchanged";
        EXPECT_EQ(g.surrendered[1], 0) << c.name;
    }
}

TEST(ScoreSheet, RowsColumnsAndSigns)
{
    GameState g;
    // Rows 1..5 after the deal; the sheet of deal 5 shows deals 2..5 (R before = 4).
    g.totals = {{0, 0, 0}, {10, 0, 0}, {10, 50, 0}, {10, 150, -150}, {-60, 150, 120}, {-200, 150, 1000}};
    g.marks.assign(6, ScoreRow{});
    g.marks[5] = {0, kSurrenderMark, 0};
    g.rowCount = 5;
    ScoreSheet s = BuildScoreSheet(g, 4);
    EXPECT_EQ(s.pictureX, 216);
    EXPECT_EQ(s.pictureY, 126);
    ASSERT_EQ(s.rows.size(), 4u);
    EXPECT_EQ(s.rows[0].deal, 2);
    EXPECT_EQ(s.rows[0].y, 239);
    // Rows are 22 apart, so the fourth one lies at 239 + 3 x 22 = 305.
    EXPECT_EQ(s.rows[3].y, 305);
    struct Cell {
        int row, column;
        ScoreCell::Kind kind;
        int value, x;
    };
    // Columns read human, player 1, player 2.
    const Cell cells[] = {
        {0, 0, ScoreCell::Dash, 0, 235},     {0, 1, ScoreCell::Dash, 0, 305},
        {0, 2, ScoreCell::Total, 50, 390},   {1, 0, ScoreCell::Total, -150, 219},
        {1, 2, ScoreCell::Total, 150, 384},  {2, 0, ScoreCell::Total, 120, 224},
        {2, 1, ScoreCell::Total, -60, 294},  {3, 0, ScoreCell::Total, 1000, 224},
        {3, 1, ScoreCell::Total, -200, 289}, {3, 2, ScoreCell::SurrenderSign, 0, 390},
    };
    for (const Cell& c : cells) {
        const ScoreCell& got = s.rows[static_cast<size_t>(c.row)].cells[static_cast<size_t>(c.column)];
        EXPECT_EQ(got.kind, c.kind) << c.row << "/" << c.column;
        EXPECT_EQ(got.x, c.x) << c.row << "/" << c.column;
        // Dashes and surrender signs carry no total, so the value is compared only for cells that
        // show one.
        if (c.kind == ScoreCell::Total) {
            EXPECT_EQ(got.value, c.value) << c.row << "/" << c.column;
        }
    }
    // Value bands of the x table, including 0 and 1..99 of the first deal.
    EXPECT_EQ(ScoreColumnX(1, 0), 305);
    EXPECT_EQ(ScoreColumnX(1, 99), 300);
    EXPECT_EQ(ScoreColumnX(2, -99), 384);
    // Wider numbers start further left: the third digit moves the start from 384 to 379.
    EXPECT_EQ(ScoreColumnX(2, -100), 379);
    // The second argument is the row count before the deal. The sheet shows up to four deals
    // ending with the new one, so 0 gives one row and 2 gives three.
    EXPECT_EQ(BuildScoreSheet(g, 0).rows.size(), 1u);
    EXPECT_EQ(BuildScoreSheet(g, 2).rows.size(), 3u);
}

} // namespace
} // namespace thousand
