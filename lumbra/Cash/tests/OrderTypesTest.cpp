/*
 * Exercises the parser that turns an order-type answer into limit rows, and the texts built from
 * those rows. The parsing tests go through Parsed, which holds one answer in a message channel and
 * keeps the table, the limits and the result. The text tests fill the limits by hand, so they do
 * not depend on the parser. The last test needs only a single limits row, from which the marked
 * fields of a text are filled in.
 */
#include "lumbra/Cash/OrderTypes.h"

#include <gtest/gtest.h>

#include <string>

#include "HeldAnswer.h"

namespace lumbra::cash {
namespace {

// Table and limits are initialised before the constructor body runs, so each parse starts from the
// defaults and zeroed limits.
struct Parsed {
    OrderTypeTable table = DefaultOrderTypes();
    OrderLimits limits{};
    int result = 0;
    explicit Parsed(const char* answer)
    {
        MessageChannel channel;
        HoldAnswer(channel, answer);
        result = ParseOrderTypeInfo(table, limits, channel);
    }
};

TEST(ParseOrderTypeInfoTest, GroupsSetTheirTypeAndSharedKeysReachTheLaterRow)
{
    // The creditcard group writes row 0 although its key is in capitals here. The group nosuchkey
    // selects no row, so its mindeposit=1 is dropped and row 1 keeps the 30 of the bankdraft group
    // before it.
    Parsed p("command=GETORDERTYPEINFO&answer=ok&mindeposit=7&type=CREDITCARD&mindeposit=20&maxdeposit=1000"
             "&note=x&type=bankdraft&mindeposit=30&minwithdraw=50&type=nosuchkey&maxwithdraw=99&mindeposit=1"
             "&type=wiretransfer&maxwithdraw=3000");
    ASSERT_EQ(p.result, 1);
    EXPECT_EQ(p.limits[0][kMinDeposit], 20); // the limit before any type is skipped
    EXPECT_EQ(p.limits[0][kMaxDeposit], 1000);
    EXPECT_EQ(p.limits[1][kMinDeposit], 30);
    EXPECT_EQ(p.limits[1][kMinWithdraw], 50);
    EXPECT_EQ(p.limits[5], p.limits[1]); // "bankdraft" reaches the bank-draft withdrawal
    EXPECT_EQ(p.limits[5][kMinWithdraw], 50);
    EXPECT_EQ(p.limits[6][kMaxWithdraw], 3000);
    for (int t : {3, 4}) // the unknown group set nothing anywhere
        EXPECT_EQ(p.limits[t], LimitsRow{}) << t;
    // Rows 2 and 6 share the wiretransfer key, so one maxwithdraw=3000 lands in both.
    EXPECT_EQ(p.limits[2][kMaxWithdraw], 3000);
}

TEST(ParseOrderTypeInfoTest, ALimitThatIsNotOneFiniteNumberFails)
{
    // The C number readers accept nan and inf, so a conversion that succeeds is not enough.
    for (const char* bad : {"abc", "nan", "inf", ""}) {
        std::string answer = "command=GETORDERTYPEINFO&answer=ok&type=creditcard&mindeposit=";
        answer += bad;
        EXPECT_EQ(Parsed(answer.c_str()).result, 0) << bad;
    }
    // Unread while no type is selected.
    EXPECT_EQ(Parsed("command=GETORDERTYPEINFO&answer=ok&mindeposit=abc&type=zzz&maxdeposit=nan").result, 1);
}

TEST(LimitTextsTest, OfflineTextsAndServiceCharges)
{
    OrderTypeTable table = DefaultOrderTypes();
    BuildLimitTexts(table, OrderLimits{});
    for (const auto& row : table)
        EXPECT_STREQ(row.limitsText.data(), "No minimum amount is set.No maximum amount is set.")
            << row.title;
    EXPECT_EQ(table[0].serviceText, "None");
    EXPECT_EQ(table[2].serviceText, "None, except the local bank fee for wire transfer.");
    EXPECT_EQ(table[5].serviceText, "None USD");
    EXPECT_EQ(table[3].serviceText,
              "WU charges $15 USD for transfers up to $3000 USD, and $25 USD between $3001-$5000.");
}

TEST(LimitTextsTest, OnlineSentencesJoinWithoutABlank)
{
    OrderTypeTable table = DefaultOrderTypes();
    OrderLimits limits{};
    // A row is two triples, deposit then withdrawal, each holding service charge, minimum and
    // maximum. Row 0 takes its texts from the first triple, row 5 from the second.
    limits[0] = {2.5, 20, 1000, 0, 0, 0};
    limits[5] = {0, 0, 0, 10, 50, 500};
    BuildLimitTexts(table, limits);
    EXPECT_STREQ(table[0].limitsText.data(),
                 "The minimum amount is $20 USD.The maximum amount is $1000 USD per 30 days.");
    EXPECT_STREQ(table[5].limitsText.data(),
                 "The minimum amount is $50 USD.The maximum amount is $500 USD per 30 "
                 "days. This does not include the deposited amount.");
    EXPECT_EQ(table[0].serviceText, "$2"); // "%.0f" rounds half to even
    EXPECT_EQ(table[5].serviceText, "$10 USD");
}

TEST(LimitTextsTest, HugeLimitsStayBoundedAndStopTheBuild)
{
    OrderTypeTable table = DefaultOrderTypes();
    OrderLimits limits{};
    // Written out without an exponent, 1e300 has 301 digits, so three such amounts overrun the
    // text field.
    limits[1] = {1e300, 1e300, 1e300, 0, 0, 0};
    BuildLimitTexts(table, limits);
    EXPECT_EQ(table[1].limitsText.back(), '\0');
    EXPECT_EQ(TextLength(table[1].limitsText), kLimitTextSize - 1);
    EXPECT_EQ(table[0].serviceText, "None");
    EXPECT_EQ(TextLength(table[2].limitsText), 0u); // the build stopped at type 1
    TextField<kLimitTextSize> text{};
    // The result tells a text that fits (1) from one that was cut (0).
    EXPECT_EQ(FormatLimitText(text, limits[0], 0), 1);
    EXPECT_EQ(FormatLimitText(text, limits[1], 1), 0);
}

TEST(ExpandOrderTextTest, FieldsAreTheSingleByteMark)
{
    // Deposit minimum 20 and maximum 1000; the withdrawal maximum of 0 expands to None.
    LimitsRow row{0, 20, 1000, 0, 50, 0};
    const std::string mark(1, kFieldMark);
    EXPECT_EQ(ExpandOrderText(
                  mark + "mindep" + mark + "-" + mark + "maxdep" + mark + "/" + mark + "maxwith" + mark, row),
              "$20-$1000/None");
    // An unknown field and a lone mark are kept as they are; the UTF-8 form is no mark.
    EXPECT_EQ(ExpandOrderText(mark + "other" + mark + " " + mark, row), mark + "other" + mark + " " + mark);
    EXPECT_EQ(ExpandOrderText("\xC2\xA4mindep\xC2\xA4", row), "\xC2\xA4mindep\xC2\xA4");
    bool tooBig = false;
    // Longer than kOrderTextMax, so the text is cut to exactly that size and the optional flag
    // reports it.
    std::string big(1500, 'x');
    EXPECT_EQ(ExpandOrderText(big, row, &tooBig).size(), kOrderTextMax);
    EXPECT_TRUE(tooBig);
}

} // namespace
} // namespace lumbra::cash
