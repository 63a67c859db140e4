/*
 * Judges a filled order form and answers with a verdict, changing neither the form nor the client.
 * ValidateOrder reads the amount, holds it against the limits of the type's direction, then hands
 * card and wire orders to CheckCard and CheckWire. The first test that fails decides, so the order
 * of the tests is also the order in which the player meets the messages. OFFLINE orders go through
 * CheckOfflineOrder, which shares only the amount rule.
 */
#include "lumbra/Cash/OrderCheck.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lumbra/Cash/Format.h"

namespace lumbra::cash {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

OrderVerdict Refuse(std::string text, const char* title)
{
    return {kOrderRefused, std::move(text), title};
}

// A bank code of exactly 9 characters, all digits.
template <std::size_t N> bool NineDigits(const TextField<N>& code)
{
    return TextLength(code) == 9 && IsAllDigits(code.data(), 9, 0);
}

// One bank code is enough, looked for in the order SWIFT, ROUTING#, ABA#. A SWIFT code present
// means the other two are not examined.
OrderVerdict CheckWire(const OrderForm& form)
{
    if (TextLength(form.swift) == 0) {
        if (TextLength(form.routing) != 0) {
            if (!NineDigits(form.routing))
                return Refuse("The ROUTING# is malformed please check so it's entered correctly", "Error");
        } else if (TextLength(form.aba) != 0) {
            if (!NineDigits(form.aba))
                return Refuse("The ABA# is malformed please check so its entered correctly", "Error");
        } else {
            return Refuse("You must specify a SWIFT-Code (or ROUTING# / ABA# if within USA)", "Error");
        }
    }
    if (TextLength(form.accountno) == 0)
        return Refuse("You must specify an account number", "Error");
    if (!IsAllDigits(form.accountno.data(), form.accountno.size(), 0))
        return Refuse("The account number is malformed please check so its entered correctly", "Error");
    if (TextLength(form.bankname) == 0 || TextLength(form.bankaddress1) == 0 ||
        TextLength(form.banktown) == 0 || TextLength(form.bankcountry) == 0)
        return Refuse("You must specify the bank address", "Error");
    return {kOrderAccepted, {}, {}};
}

OrderVerdict CheckCard(const OrderForm& form, double amount, double securitylimit)
{
    // Strictly above: with a limit of 100, an order for 100 passes without a code and one for 101
    // needs 7 characters. Only the length is judged here.
    if (amount > securitylimit) {
        if (TextLength(form.securitycode) == 0)
            return Refuse(Format("In order to deposit more than $%.0f you must specify your security code.",
                                 securitylimit),
                          "Maximum amount");
        if (TextLength(form.securitycode) != 7)
            return Refuse("Please check so the security code is entred correctly.",
                          "Malformed security code");
    }
    // With a card on file the card fields are not examined.
    if (!form.cardOnFile) {
        if (TextLength(form.expdate) != 4)
            return Refuse("The expiery date is missing (mmyy).\n", "Missing date");
        if (TextLength(form.name) < 3)
            return Refuse("The cardholders name is missing.\n", "Malformed cardholder data");
        if (TextLength(form.cardno) < 10)
            return Refuse("The creditcard number is missing.", "Missing credit card nr");
        if (!IsAllDigits(form.cardno.data(), 30, 0))
            return Refuse("There should be only digits in the creditcard number.", "Malformed creditcard nr");
    }
    return {kOrderAccepted, {}, {}};
}

} // namespace

std::optional<double> ReadOrderAmount(const char* text)
{
    if (!text)
        return std::nullopt;
    // The scan fixes the form before strtod, which alone would also take "-5", " 5", "1e3" or
    // "inf". For "12.50" it stops at 2, sets fraction to 3 and ends at 5 on the NUL. "12." fails
    // because i still equals fraction, and ".5" because no digit leads.
    std::size_t i = 0;
    while (IsDigit(text[i]))
        ++i;
    if (i == 0)
        return std::nullopt;
    if (text[i] == '.') {
        std::size_t fraction = ++i;
        while (IsDigit(text[i]))
            ++i;
        if (i == fraction)
            return std::nullopt;
    }
    if (text[i] != '\0')
        return std::nullopt;
    double value = std::strtod(text, nullptr);
    // "0.00" has the right form but is dropped here, as is a run of digits so long that strtod
    // gives infinity.
    if (!std::isfinite(value) || value <= 0.0)
        return std::nullopt;
    return value;
}

int CheckOfflineOrder(const OrderForm& form)
{
    return ReadOrderAmount(form.amount.data()) ? 1 : 0;
}

OrderVerdict ValidateOrder(const CashierState& cashier, const CashierClient& client)
{
    const OrderForm& form = cashier.orderForm;
    // Must precede the table lookups below, which use the type as an index.
    if (form.type < 0 || form.type >= kOrderTypeCount)
        return {};
    std::optional<double> read = ReadOrderAmount(form.amount.data());
    if (!read)
        return {};
    double amount = *read;
    const LimitsRow& limits = cashier.orderLimits[form.type];
    const char* title = cashier.orderTypes[form.type].title.c_str();

    if (!IsWithdrawType(form.type)) {
        if (amount < limits[kMinDeposit])
            return Refuse(Format("The minimum you can deposit using %s is $%.0f", title, limits[kMinDeposit]),
                          "Minimum amount");
        // A maximum of 0 means no upper limit: with minimum 20 and maximum 0, 5 is refused and
        // 5000 passes.
        if (limits[kMaxDeposit] != 0.0 && amount > limits[kMaxDeposit])
            return Refuse(Format("The maximum you can deposit using %s is $%.0f", title, limits[kMaxDeposit]),
                          "Maximum amount");
    } else {
        if (amount < limits[kMinWithdraw])
            return Refuse(
                Format("The minimum you can withdraw using %s is $%.0f", title, limits[kMinWithdraw]),
                "Minimum amount");
        if (limits[kMaxWithdraw] != 0.0 && amount > limits[kMaxWithdraw])
            return Refuse(
                Format("The maximum you can withdraw using %s is $%.0f", title, limits[kMaxWithdraw]),
                "Maximum amount");
        // The whole balance may be withdrawn. This comes after the limits, so an amount that
        // breaks both gets the limit message.
        if (amount > client.ACCOUNTSUM)
            return Refuse("You don't have enough money on your account to withdraw that much", "Error");
    }
    switch (form.type) {
    case kCreditCardType:
        return CheckCard(form, amount, client.securitylimit);
    case kBankDraftWithdrawType:
        return {kOrderAccepted, {}, {}};
    case kWireWithdrawType:
        return CheckWire(form);
    default:
        return {}; // the deposit instruction pages make no order
    }
}

} // namespace lumbra::cash
