// The bet message and the login and spin answers.
#include "corvel/vetrel/rules/TableTexts.h"

#include <gtest/gtest.h>

using namespace vetrel;

namespace {

TEST(TableTexts, BetMessage)
{
    BetBoard b;
    // One dollar on a straight number returns 36, while the five-number spot appears as its plain
    // stake on a line of its own after the numbers.
    b.PlaceChip(17, 1);
    b.PlaceChip(128, 5);
    b.ComputeReturns();
    EXPECT_EQ(BetMessage(b), "Bet:\r\n17 36\r\nFive Bet: 5\r\nEnd Bet.\r\n");
    BetBoard empty;
    empty.ComputeReturns();
    EXPECT_EQ(BetMessage(empty), "Bet:\r\nEnd Bet.\r\n");
    // The split of the zeros credits 18 to each, and 00 is written as 37. No five-number line
    // appears when that stake is 0.
    BetBoard zeros;
    zeros.PlaceChip(154, 1);
    zeros.ComputeReturns();
    EXPECT_EQ(BetMessage(zeros), "Bet:\r\n0 18\r\n37 18\r\nEnd Bet.\r\n");
}

TEST(TableTexts, LoginAnswers)
{
    struct Case {
        const char* answer;
        bool ok;
        LoginValues v;
    };
    // Text before "OK" and after the third number is ignored, and a negative balance is accepted.
    // A missing number, letters in place of one, or a value beyond 32 bits refuses the whole
    // answer.
    const Case cases[] = {
        {"OK,$ 1000,5,100", true, {1000, 5, 100}},
        {"OK,$ 1000,5,100          ", true, {1000, 5, 100}},
        {"xxOK,$ -3,1,2", true, {-3, 1, 2}},
        {"NO,$ 1000,5,100", false, {}},
        {"OK,$ 1000,5", false, {}},
        {"OK,$ 1000", false, {}},
        {"OK", false, {}},
        {"OK,$ 99999999999,5,100", false, {}},
        {"OK,$ abc,5,100", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::optional<LoginValues> v = ParseLoginAnswer(c.answer);
        ASSERT_EQ(v.has_value(), c.ok) << c.answer;
        // The expected values of refused answers are only placeholders and are not compared.
        if (v) {
            EXPECT_EQ(v->balance, c.v.balance);
            EXPECT_EQ(v->tableMin, c.v.tableMin);
            EXPECT_EQ(v->tableMax, c.v.tableMax);
        }
    }
}

TEST(TableTexts, SpinAnswers)
{
    struct Case {
        const char* answer;
        int result;
        int32_t win;
    };
    // The pair -1 and -999 marks a refused answer. 2147483647 is the largest win accepted and one
    // more is refused. Unlike the login answer, the prefix must stand at the very start, so a
    // leading blank fails.
    const Case cases[] = {
        {"Win: 17 36\r\n", 17, 36},
        {"Win: 0 0", 0, 0},
        {"Win: 37 72\r\n     ", 37, 72},
        {"Win: 38 0\r\n", -1, -999},
        {"Win: -1 0\r\n", -1, -999},
        {"Win: 5 -36\r\n", -1, -999},
        {"Win: 5 2147483648\r\n", -1, -999},
        {"Win: 5 2147483647\r\n", 5, 2147483647},
        {"Win: x 3", -1, -999},
        {"Win: 5 3x", -1, -999},
        {"Win:5 3", -1, -999},
        {"Win: 5", -1, -999},
        {"Win: 5 ", -1, -999},
        {"OK,$ 1000,5,100", -1, -999},
        {" Win: 1 2", -1, -999},
    };
    for (const Case& c : cases) {
        // A refused answer becomes the default SpinValues, which lets accepted and refused cases
        // share the same two checks.
        SpinValues v = ParseSpinAnswer(c.answer).value_or(SpinValues{});
        EXPECT_EQ(v.result, c.result) << c.answer;
        EXPECT_EQ(v.win, c.win) << c.answer;
    }
}

} // namespace
