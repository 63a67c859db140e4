// The program-wide ecash state: its loads from the answers, the button and statement
// state rules around one cent, and one request at a time on the connection.
#include <gtest/gtest.h>

#include "corvel/casino/ecash/EcashState.h"

using namespace corvel;

namespace {

// Builds a 29-byte answer: the limit in bytes 17 to 26, the statement state in 27 and the message
// flag in 28, all else zero. limit must be exactly ten characters, since another length would
// resize the string and shift the two bytes behind it.
std::string State(uint8_t statement, uint8_t messageFlag, const char* limit = "     12345")
{
    std::string s(29, '\0');
    s.replace(17, 10, limit);
    s[27] = static_cast<char>(statement);
    s[28] = static_cast<char>(messageFlag);
    return s;
}

TEST(EcashState, LoadsFromAnswers)
{
    EcashState e;
    e.withdrawalLimitCents = 7;
    // One byte short of the 29 is refused, and the 7 set above must survive the refused load.
    EXPECT_FALSE(e.LoadAccount(State(2, 0).substr(0, 28)));
    EXPECT_EQ(e.withdrawalLimitCents, 7);
    ASSERT_TRUE(e.LoadAccount(State(2, 1) + "Hello"));
    EXPECT_EQ(e.withdrawalLimitCents, 12345);
    EXPECT_EQ(e.account.StatementState(), 2);
    EXPECT_TRUE(e.account.HasMessage());
    EXPECT_EQ(EcashAccountState::Message(State(2, 1) + "Hello"), "Hello");
    EXPECT_EQ(EcashAccountState::Message(State(2, 1)), "");
    EXPECT_FALSE(e.practice);

    // Practice must replace what the answer left behind: the state goes from 2 back to 0 and the
    // limit from 12345 to 50000.
    e.LoadPractice();
    EXPECT_TRUE(e.practice);
    EXPECT_EQ(e.withdrawalLimitCents, 50000);
    EXPECT_EQ(e.account.StatementState(), 0);
    EXPECT_EQ(e.userInfo.Bytes(), std::string(258, '\0'));

    // Only the digits at the start count, so "1999 more" gives 1999, and a text without any gives
    // 0.
    for (auto [answer, cents] : {std::pair{"8000", 8000}, {"1999 more", 1999}, {"abc", 0}, {"", 0}}) {
        e.LoadBalance(answer);
        EXPECT_EQ(e.balanceCents, cents) << answer;
    }
}

TEST(EcashState, PaymentTextsKeepTheBuiltInRest)
{
    std::array<std::string, PaymentTexts::kCount> details;
    for (int i = 0; i < PaymentTexts::kCount; ++i)
        details[i] = "d" + std::to_string(i);
    EcashState e;
    // The literal is split before "four" because f is a hex digit: joined, the escape would read
    // on as \x19f. Three texts end with the \x19 byte and the fourth does not, so only texts 0 to
    // 2 are replaced.
    const std::string answer = std::string("one\x19two\x19three\x19") + "four without an end";
    e.LoadPaymentTexts(details, answer);
    EXPECT_EQ(e.paymentTexts.Text(0), "one");
    EXPECT_EQ(e.paymentTexts.Text(2), "three");
    EXPECT_EQ(e.paymentTexts.Text(3), "c/o d3");
    EXPECT_EQ(e.paymentTexts.Text(14), "State: d14");
    // Without an answer all texts are built anew from the details, so the "one" loaded before must
    // not linger.
    e.LoadPaymentTexts(details, std::nullopt);
    EXPECT_EQ(e.paymentTexts.Text(0), "Pay to: d0");
}

TEST(EcashState, CentRulesAndStatementStates)
{
    EcashState e;
    const struct {
        int64_t cents;
        bool open, afterWithdrawal, afterDeposit;
    } buttons[] = {
        {0, false, false, false}, {1, true, true, false}, {2, true, true, true}, {-5, false, false, false}};
    // One cent separates the rules: a balance of 1 allows a withdrawal on opening and after a
    // withdrawal, but after a deposit it takes 2.
    for (auto b : buttons) {
        e.balanceCents = b.cents;
        EXPECT_EQ(e.WithdrawOnOpen(), b.open) << b.cents;
        EXPECT_EQ(e.WithdrawAfterWithdrawal(), b.afterWithdrawal) << b.cents;
        EXPECT_EQ(e.WithdrawAfterDeposit(), b.afterDeposit) << b.cents;
    }

    // A changed balance turns state 0 into 3 and 1 into 2, and leaves 2, 3 and 4 alone. The
    // summary then turns every state but 0 into 1. afterSummary therefore starts from afterSheet:
    // 0 with a change goes to 3, then to 1.
    const struct {
        uint8_t before;
        bool changed;
        uint8_t afterSheet, afterSummary;
    } states[] = {{0, true, 3, 1},  {1, true, 2, 1},  {2, true, 2, 1}, {3, true, 3, 1},
                  {0, false, 0, 0}, {1, false, 1, 1}, {4, true, 4, 1}};
    for (auto s : states) {
        e.account.SetStatementState(s.before);
        e.balanceCents = 1999;
        EXPECT_EQ(e.AfterSheet(s.changed ? 2000 : 1999), s.changed);
        EXPECT_EQ(e.account.StatementState(), s.afterSheet) << int{s.before};
        e.AfterSummary();
        EXPECT_EQ(e.account.StatementState(), s.afterSummary) << int{s.before};
    }

    e.practice = false;
    e.account.SetStatementState(1);
    EXPECT_FALSE(e.SummaryOnOpen());
    e.account.SetStatementState(2);
    EXPECT_TRUE(e.SummaryOnOpen());
}

TEST(EcashState, DollarTextIsExact)
{
    // INT64_MIN has no positive counterpart in int64_t, so its row fails if the sign is dropped by
    // plain negation. The rows 5 and -150 check the padding zero and the place of the sign.
    for (auto [cents, text] : {std::pair<int64_t, const char*>{1999, "19.99"},
                               {0, "0.00"},
                               {5, "0.05"},
                               {-150, "-1.50"},
                               {INT64_MAX, "92233720368547758.07"},
                               {INT64_MIN, "-92233720368547758.08"}})
        EXPECT_EQ(EcashState::DollarText(cents), text);
}

TEST(EcashState, OneRequestAtATime)
{
    EcashState e;
    EXPECT_EQ(e.Ask("MONE118"), std::nullopt); // no connection
    EXPECT_FALSE(e.Busy());

    CFileAccount account("", "bob");
    CLocalEcashServer server(&account);
    MessageProcessor p("/NAME:bob /STLNE");
    ASSERT_EQ(p.Init(0, "", 0), 1);
    p.localServer = &server;
    e.connection = &p;
    auto summary = e.Ask("MONE118");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->substr(0, 7), "MONE414");
    {
        // Only the first holder owns the connection. The inner request, Ask and Tell are all
        // turned away, and Busy afterwards shows that none of them released the outer hold.
        // Leaving the block releases it.
        EcashState::Request outer(e);
        EXPECT_TRUE(outer.Held());
        EXPECT_TRUE(e.Busy());
        EcashState::Request inner(e);
        EXPECT_FALSE(inner.Held());
        EXPECT_EQ(e.Ask("MONE118"), std::nullopt);
        EXPECT_FALSE(e.Tell("MONE199"));
        EXPECT_TRUE(e.Busy());
    }
    EXPECT_FALSE(e.Busy());
    EXPECT_TRUE(e.Tell("MONE199"));
}

} // namespace
