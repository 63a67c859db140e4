// The statement and balance summary answers as the window shows them, the legend from
// the string table, and the statement headings' font height.
#include <gtest/gtest.h>

#include <cstdio>

#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/ecash/EcashAnswers.h"
#include "corvel/casino/ecash/StatementViews.h"

using namespace corvel;

namespace {

std::string Row(const char* date, const char* op, long cents, char type)
{
    char row[40];
    std::snprintf(row, sizeof row, "%-6.6s%-12.12s%10ld%c", date, op, cents, type);
    return row;
}

std::string Head(const char* count, long opening)
{
    char head[32];
    std::snprintf(head, sizeof head, "MONE413%3.3s%10ld", count, opening);
    return head;
}

TEST(EcashAnswers, StatementRows)
{
    auto t = ReadStatement(Head("  3", 10000) + Row("052397", "CCW123456789", 2550, 'D') +
                           Row("052497", "001ROULETTE", 1000, 'W') + Row("052597", "TRA", 50, ' '));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->count, 3);
    ASSERT_EQ(t->rows.size(), 3u);
    const StatementTable::Row expected[3] = {{"05/23/97", "CCW  123456789", "", "25.50", "125.50"},
                                             {"05/24/97", "001  ROULETTE ", "10.00", "", "115.50"},
                                             {"05/25/97", "TRA           ", "0.50", "", "115.00"}};
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(t->rows[static_cast<size_t>(r)], expected[r]) << r;
}

TEST(EcashAnswers, LongAndShortStatements)
{
    // 70 rows: the last 50 shown, the balance running over all 70.
    std::string answer = Head(" 70", 100000);
    long balance = 100000;
    for (int k = 1; k <= 70; ++k) {
        const bool deposit = k % 3 == 0;
        answer += Row("010198", "CCD", k * 10, deposit ? 'D' : 'W');
        balance += deposit ? k * 10 : -k * 10;
    }
    auto t = ReadStatement(answer);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 70);
    ASSERT_EQ(t->rows.size(), 50u);
    EXPECT_EQ(t->rows.front()[StatementTable::Deposits], "2.10"); // row 21
    char last[32];
    std::snprintf(last, sizeof last, "%ld.%02ld", balance / 100, balance % 100);
    EXPECT_EQ(t->rows.back()[StatementTable::Balance], last);

    // A count beyond the rows present is cut to them; rows of any bytes are read.
    std::string odd = Head("999", 0) + Row("\x01\x02", "\xff", 5, 'D') + "short";
    t = ReadStatement(odd);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 1);
    EXPECT_EQ(t->rows[0][StatementTable::Balance], "0.05");

    // Count 0 carries a message; no MONE413 is nothing.
    t = ReadStatement(Head("  0", 0) + "Unable to produce statement in Practice mode");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->message, "Unable to produce statement in Practice mode");
    EXPECT_FALSE(ReadStatement("NO statement"));
    t = ReadStatement("MONE413");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->count, 0);
    EXPECT_EQ(t->message, "");
}

TEST(EcashAnswers, Summary)
{
    auto s = ReadSummary("MONE414     12523     50000     14900     20000");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->refused);
    EXPECT_EQ(s->balance, "125.23");
    EXPECT_EQ(s->deposits, "500.00");
    EXPECT_EQ(s->withdrawals, "149.00");
    EXPECT_EQ(s->depositLimit, "200.00");

    s = ReadSummary("MONE414          "
                    "       700");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->balance, "0.00");
    EXPECT_EQ(s->deposits, "7.00");
    EXPECT_EQ(s->withdrawals, "0.00");
    EXPECT_EQ(s->depositLimit, "0.00");

    s = ReadSummary("MONE414     12523*Summary not available %s");
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->refused);
    EXPECT_EQ(s->message, "Summary not available %s");
    EXPECT_FALSE(ReadSummary("ABORT"));
}

TEST(EcashAnswers, HeadingHeights)
{
    for (auto [width, height] : {std::pair{542, 16}, {418, 12}, {600, 16}, {508, 14}, {509, 15}, {0, 0}})
        EXPECT_EQ(HeadingHeight(width), height) << width;
}

TEST(EcashAnswers, LegendHasItsEmptyRows)
{
    InstallCasinoResources(CasinoSettings{});
    const auto rows = LegendRows();
    ASSERT_EQ(rows.size(), 54u);
    int empty = 0;
    for (const auto& [code, text] : rows)
        empty += code.empty() && text.empty();
    EXPECT_EQ(empty, 6);
    EXPECT_EQ(rows[0].first, "CCW");
    EXPECT_EQ(rows[0].second, " Credit Card Withdraw ");
    EXPECT_EQ(rows[46].second, " Pai Gow Poker Game Result");
    EXPECT_EQ(rows.back().first, "021");
}

} // namespace
