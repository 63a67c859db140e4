/*
 * Pins down how an order form is judged before it goes out: how amount text is read, what passes
 * OFFLINE, and which step of the full check stops a form. A row of the full check fills a form,
 * often a complete card or wire form with a small change, sets the limits of its own order type,
 * and compares the verdict's number, text and title, so the text shows which step spoke. A verdict
 * of 1 accepts, -1 refuses with a message, and 0 yields no order and no message.
 */
#include "lumbra/Cash/OrderCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace lumbra::cash {
namespace {

// Digits are needed on both sides of a point, so .5 and 50. are refused, as are the signs, spaces,
// exponents and nan that a plain number parser would take. Zero is refused in either spelling, 0
// or 0.00.
TEST(ReadOrderAmountTest, OnlyPlainDecimalAmountsAboveZero)
{
    const struct {
        const char* text;
        bool accepted;
        double value;
    } cases[] = {
        {"50", true, 50},  {"0.5", true, 0.5}, {"100.25", true, 100.25}, {"0", false, 0},
        {"", false, 0},    {" 50", false, 0},  {"-5", false, 0},         {"nan", false, 0},
        {"inf", false, 0}, {"1e3", false, 0},  {"100abc", false, 0},     {"100,50", false, 0},
        {".5", false, 0},  {"50.", false, 0},  {"0.00", false, 0},       {"+5", false, 0},
    };
    for (const auto& c : cases) {
        auto v = ReadOrderAmount(c.text);
        EXPECT_EQ(v.has_value(), c.accepted) << '"' << c.text << '"';
        if (v && c.accepted) {
            EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
        }
    }
    EXPECT_FALSE(ReadOrderAmount(nullptr));
    // Digits enough to overflow a double are no amount either.
    EXPECT_FALSE(ReadOrderAmount(std::string(400, '9').c_str()));

    OrderForm form;
    CopyText(form.amount, "nan");
    EXPECT_EQ(CheckOfflineOrder(form), 0); // it would have passed every limit as "%lf" reads it
    // The amount alone is filled in, yet 50 passes: this check asks for no card fields.
    CopyText(form.amount, "50");
    EXPECT_EQ(CheckOfflineOrder(form), 1);
}

// One form and its expected verdict. The type picks both the kind of order and the limits row: 0
// is a credit card deposit, 5 a bank draft withdrawal, 6 a wire transfer, and 1 to 4 are pages
// that yield no order.
struct ValidateCase {
    const char* what;
    int type;
    std::function<void(OrderForm&)> edit;
    LimitsRow limits;
    double accountSum;
    int result;
    const char* text;
    const char* title;
};

// Meets the card checks with little to spare: the three-letter name passes where Bo is refused,
// and the date has all four digits.
void CardForm(OrderForm& f)
{
    CopyText(f.amount, "50");
    CopyText(f.expdate, "0102");
    CopyText(f.name, "Bob");
    CopyText(f.cardno, "4111111111111111");
}

// Gives only a SWIFT code as bank code, so rows about ROUTING# or ABA# must empty swift first;
// while it is filled, malformed values in the other two are ignored.
void WireForm(OrderForm& f)
{
    CopyText(f.amount, "50");
    CopyText(f.swift, "DEUTDEFF");
    CopyText(f.accountno, "12345");
    CopyText(f.bankname, "Bank");
    CopyText(f.bankaddress1, "Street 1");
    CopyText(f.banktown, "Town");
    CopyText(f.bankcountry, "Land");
}

// Runs the edit after the full form is in place, so a row's change wins over the default. The edit
// is captured by value, so it can be called long after the expression that made it.
template <typename F> std::function<void(OrderForm&)> Card(F edit)
{
    return [edit](OrderForm& f) {
        CardForm(f);
        edit(f);
    };
}

template <typename F> std::function<void(OrderForm&)> Wire(F edit)
{
    return [edit](OrderForm& f) {
        WireForm(f);
        edit(f);
    };
}

const LimitsRow kNoLimits{};
// Zero means no limit. Slot 1 is the deposit minimum, 20, and slot 2 the maximum, 1000; slots 4
// and 5 play the same part for withdrawals in the next row.
const LimitsRow kDepositLimits{0, 20, 1000, 0, 0, 0};
const LimitsRow kWithdrawLimits{0, 0, 0, 0, 50, 500};

// The order of the steps shows where a form breaks two rules: 1000.01 with no security code is
// told about the maximum of 1000, not about the code. Withdrawals are also held against
// ACCOUNTSUM, so 100.01 from 100 is refused though no limit is set.
TEST(ValidateOrderTest, StepsInOrderWithTheirTexts)
{
    auto same = [](OrderForm&) {};
    const ValidateCase cases[] = {
        {"card within limits", 0, Card(same), kDepositLimits, 0, 1, "", ""},
        {"card below min", 0, Card([](OrderForm& f) { CopyText(f.amount, "10"); }), kDepositLimits, 0, -1,
         "The minimum you can deposit using CreditCard is $20", "Minimum amount"},
        {"card above max", 0, Card([](OrderForm& f) { CopyText(f.amount, "1000.01"); }), kDepositLimits, 0,
         -1, "The maximum you can deposit using CreditCard is $1000", "Maximum amount"},
        {"zero limits take any amount", 0, Card([](OrderForm& f) { CopyText(f.amount, "99"); }), kNoLimits, 0,
         1, "", ""},
        {"amount not a number", 0, Card([](OrderForm& f) { CopyText(f.amount, "nan"); }), kDepositLimits, 0,
         0, "", ""},
        {"exactly securitylimit needs no code", 0, Card([](OrderForm& f) { CopyText(f.amount, "100"); }),
         kNoLimits, 0, 1, "", ""},
        {"a cent over securitylimit, no code", 0, Card([](OrderForm& f) { CopyText(f.amount, "100.01"); }),
         kNoLimits, 0, -1, "In order to deposit more than $100 you must specify your security code.",
         "Maximum amount"},
        {"a cent over, six-character code", 0, Card([](OrderForm& f) {
             CopyText(f.amount, "100.01");
             CopyText(f.securitycode, "123456");
         }),
         kNoLimits, 0, -1, "Please check so the security code is entred correctly.",
         "Malformed security code"},
        {"a cent over, seven-character code", 0, Card([](OrderForm& f) {
             CopyText(f.amount, "100.01");
             CopyText(f.securitycode, "1234567");
         }),
         kNoLimits, 0, 1, "", ""},
        {"expiry missing", 0, Card([](OrderForm& f) { CopyText(f.expdate, "012"); }), kNoLimits, 0, -1,
         "The expiery date is missing (mmyy).\n", "Missing date"},
        {"holder too short", 0, Card([](OrderForm& f) { CopyText(f.name, "Bo"); }), kNoLimits, 0, -1,
         "The cardholders name is missing.\n", "Malformed cardholder data"},
        {"card number of 9 digits", 0, Card([](OrderForm& f) { CopyText(f.cardno, "411111111"); }), kNoLimits,
         0, -1, "The creditcard number is missing.", "Missing credit card nr"},
        {"card number with dashes", 0, Card([](OrderForm& f) { CopyText(f.cardno, "4111-1111-1111-1111"); }),
         kNoLimits, 0, -1, "There should be only digits in the creditcard number.",
         "Malformed creditcard nr"},
        {"card on file skips the card fields", 0, Card([](OrderForm& f) {
             f.cardOnFile = 1;
             CopyText(f.cardno, "x");
             CopyText(f.expdate, "");
         }),
         kNoLimits, 0, 1, "", ""},
        {"bank draft accepted", 5, [](OrderForm& f) { CopyText(f.amount, "60"); }, kWithdrawLimits, 100, 1,
         "", ""},
        {"withdrawal below min", 5, [](OrderForm& f) { CopyText(f.amount, "49"); }, kWithdrawLimits, 100, -1,
         "The minimum you can withdraw using Bank Draft is $50", "Minimum amount"},
        {"withdrawal above max", 6, Wire([](OrderForm& f) { CopyText(f.amount, "501"); }), kWithdrawLimits,
         1000, -1, "The maximum you can withdraw using Wire Transfer is $500", "Maximum amount"},
        {"withdrawal over ACCOUNTSUM", 5, [](OrderForm& f) { CopyText(f.amount, "100.01"); }, kNoLimits, 100,
         -1, "You don't have enough money on your account to withdraw that much", "Error"},
        {"wire with SWIFT ignores ROUTING# and ABA#", 6, Wire([](OrderForm& f) {
             CopyText(f.routing, "12");
             CopyText(f.aba, "x");
         }),
         kNoLimits, 100, 1, "", ""},
        {"ROUTING# of 8 digits", 6, Wire([](OrderForm& f) {
             CopyText(f.swift, "");
             CopyText(f.routing, "12345678");
         }),
         kNoLimits, 100, -1, "The ROUTING# is malformed please check so it's entered correctly", "Error"},
        {"ROUTING# with a letter", 6, Wire([](OrderForm& f) {
             CopyText(f.swift, "");
             CopyText(f.routing, "12345678a");
         }),
         kNoLimits, 100, -1, "The ROUTING# is malformed please check so it's entered correctly", "Error"},
        {"ROUTING# of 9 digits", 6, Wire([](OrderForm& f) {
             CopyText(f.swift, "");
             CopyText(f.routing, "123456789");
         }),
         kNoLimits, 100, 1, "", ""},
        {"ABA# malformed", 6, Wire([](OrderForm& f) {
             CopyText(f.swift, "");
             CopyText(f.aba, "1234567890");
         }),
         kNoLimits, 100, -1, "The ABA# is malformed please check so its entered correctly", "Error"},
        {"no bank code", 6, Wire([](OrderForm& f) { CopyText(f.swift, ""); }), kNoLimits, 100, -1,
         "You must specify a SWIFT-Code (or ROUTING# / ABA# if within USA)", "Error"},
        {"account number empty", 6, Wire([](OrderForm& f) { CopyText(f.accountno, ""); }), kNoLimits, 100, -1,
         "You must specify an account number", "Error"},
        {"account number not digits", 6, Wire([](OrderForm& f) { CopyText(f.accountno, "12-34"); }),
         kNoLimits, 100, -1, "The account number is malformed please check so its entered correctly",
         "Error"},
        {"bank address missing", 6, Wire([](OrderForm& f) { CopyText(f.banktown, ""); }), kNoLimits, 100, -1,
         "You must specify the bank address", "Error"},
        {"instruction page 1", 1, [](OrderForm& f) { CopyText(f.amount, "50"); }, kNoLimits, 0, 0, "", ""},
        {"instruction page 2", 2, [](OrderForm& f) { CopyText(f.amount, "50"); }, kNoLimits, 0, 0, "", ""},
        {"instruction page 3", 3, [](OrderForm& f) { CopyText(f.amount, "50"); }, kNoLimits, 0, 0, "", ""},
        {"instruction page 4", 4, [](OrderForm& f) { CopyText(f.amount, "50"); }, kNoLimits, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        // Fresh state and client in each round, so no field filled by one row reaches the next.
        CashierState state;
        state.orderForm.type = c.type;
        c.edit(state.orderForm);
        state.orderLimits[c.type] = c.limits;
        CashierClient client;
        client.ACCOUNTSUM = c.accountSum;
        // Puts 100 and 100.01 on either side of the limit: the first needs no code, the second
        // fails with none or with six characters and passes with seven.
        client.securitylimit = 100;
        OrderVerdict v = ValidateOrder(state, client);
        EXPECT_EQ(v.result, c.result) << c.what;
        EXPECT_EQ(v.text, c.text) << c.what;
        EXPECT_EQ(v.title, c.title) << c.what;
    }
}

// The second argument caps how many characters are read. With 0 as the third, 123abc passes at 3
// because the scan stops there; with 1 the text must end there too. Empty text passes, so a caller
// that needs a value has to test for that itself.
TEST(IsAllDigitsTest, UpToTheEndOrTheMaximum)
{
    EXPECT_EQ(IsAllDigits("123", 30, 0), 1);
    EXPECT_EQ(IsAllDigits("12a", 30, 0), 0);
    EXPECT_EQ(IsAllDigits("123abc", 3, 0), 1);
    EXPECT_EQ(IsAllDigits("123abc", 3, 1), 0);
    EXPECT_EQ(IsAllDigits("", 30, 0), 1);
}

} // namespace
} // namespace lumbra::cash
