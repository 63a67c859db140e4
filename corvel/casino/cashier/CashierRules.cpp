/*
 * Turns what a player typed on a cashier page into either a Failure to display or the text of a
 * request. A deposit passes through DepositModified, CheckDeposit and DepositRequest; a withdrawal
 * is checked against the balance, cut by WithdrawalCents and handed to WithdrawalRequest as cents.
 * The request builders check nothing themselves, so the checks have to run first.
 * CheckCardRegistration also rewrites the expiry that CardRegistrationRequest sends, so those two
 * depend on being called in that order. Account state is passed in by the caller and is written
 * here only by RegisterCard.
 */
#include "corvel/casino/cashier/CashierRules.h"

#include <algorithm>
#include <cstdio>

#include "corvel/casino/ecash/EcashState.h"

namespace corvel {

// An empty text passes, since no character objects; a caller that needs input must test for empty
// first, as CheckCardWithdrawal does.
bool AllCharsAllowed(std::string_view text, std::string_view allowed)
{
    return std::all_of(text.begin(), text.end(),
                       [&](char c) { return allowed.find(c) != std::string_view::npos; });
}

// Edits the text in place and keeps the order of what remains: with kDigits, "12-34 5" becomes
// "12345".
void KeepAllowedChars(std::string& text, std::string_view allowed)
{
    std::erase_if(text, [&](char c) { return allowed.find(c) == std::string_view::npos; });
}

namespace cashier {

namespace {

using M = EcashAccountState::Method;

// 20.00 and 5000.00. Both bounds are themselves accepted, because the checks compare with strict
// less-than and greater-than.
constexpr int64_t kMinimumCents = 2000;
constexpr int64_t kDepositMaximumCents = 500000;

// The strings of the checks' messages.
constexpr int kInvalidAmount = 139;

std::string Digits(std::string_view text)
{
    std::string s(text);
    KeepAllowedChars(s, kDigits);
    return s;
}

// Every check of a group is evaluated; the last that fails speaks.
struct LastFailing {
    // A view, copied as a view into the Failure, so the characters must outlive the result. The
    // callers pass string literals, which do.
    std::string_view code;
    std::optional<Failure> failure;
    void Check(bool failed, int stringId, int focus, std::string_view text = {})
    {
        // A later failure overwrites an earlier one and a passing check leaves it standing, so the
        // order of the calls is a ranking with the most important check last.
        if (failed)
            failure = Failure{stringId, text, code, focus};
    }
};

bool Empty(const std::string& s)
{
    return s.empty();
}

} // namespace

const PageInfo& Info(Page page)
{
    // Rows are found by the numeric value of Page, so they must stay in the order of that enum; a
    // page added in the middle needs its row at the same place.
    static const PageInfo info[kPageCount] = {
        {193, 111, 2, kCardDepositCode, M::CardDeposit},
        {186, 107, 18, kWesternUnionCode, M::WesternUnionDeposit},
        {203, 148, 19, kMoneyGramCode, M::MoneyGramDeposit},
        {185, 110, 17, kWireCode, M::WireDeposit},
        {183, 108, 20, kChequeDepositCode, M::ChequeDeposit},
        {187, 109, 16, kMoneyOrderDepositCode, M::MoneyOrderDeposit},
        {174, 124, 18, kPrepaidCode, M::PrepaidCard},
        {179, 121, 14, kCardWithdrawalCode, M::CardWithdrawal},
        {184, 122, 15, kChequeWithdrawalCode, M::ChequeWithdrawal},
        {188, 123, 13, kMoneyOrderWithdrawalCode, M::MoneyOrderWithdrawal},
    };
    return info[static_cast<int>(page)];
}

std::vector<Page> PagesShown(int kind, const EcashAccountState& state, bool practice)
{
    static const std::vector<Page> deposit = {Page::CardDeposit, Page::WesternUnion,  Page::MoneyGram,
                                              Page::Wire,        Page::ChequeDeposit, Page::MoneyOrderDeposit,
                                              Page::Prepaid};
    static const std::vector<Page> withdrawal = {Page::CardWithdrawal, Page::ChequeWithdrawal,
                                                 Page::MoneyOrderWithdrawal};
    std::vector<Page> shown;
    // An unknown kind gives an empty list; without this test the loop below would treat it as a
    // withdrawal.
    if (kind != kDepositKind && kind != kWithdrawalKind)
        return shown;
    for (Page p : kind == kDepositKind ? deposit : withdrawal) {
        if (!state.MethodOffered(Info(p).stateByte) || (p == Page::Prepaid && practice))
            continue;
        shown.push_back(p);
    }
    return shown;
}

const std::vector<Page>& ApplyOrder(int kind)
{
    // Differs from the display order in PagesShown: the wire page runs after the cheque and money
    // order pages here but is shown before them, so the two lists cannot be merged.
    static const std::vector<Page> deposit = {Page::CardDeposit,   Page::WesternUnion,      Page::MoneyGram,
                                              Page::ChequeDeposit, Page::MoneyOrderDeposit, Page::Wire,
                                              Page::Prepaid};
    static const std::vector<Page> withdrawal = {Page::CardWithdrawal, Page::ChequeWithdrawal,
                                                 Page::MoneyOrderWithdrawal};
    // The function returns a reference, so the empty answer for an unknown kind needs an object
    // that outlives the call.
    static const std::vector<Page> none;
    return kind == kDepositKind ? deposit : kind == kWithdrawalKind ? withdrawal : none;
}

std::string ReferenceNumber(std::string_view userId)
{
    // The length test keeps size() - 6 from wrapping around for a short id: "12345678" gives
    // "345678", "1234" stays "1234".
    return std::string(userId.size() > 6 ? userId.substr(userId.size() - 6) : userId);
}

std::string FullName(const UserInfoRecord& info)
{
    return info.Get(UserInfoRecord::FirstName) + " " + info.Get(UserInfoRecord::LastName);
}

std::string DollarText(int64_t cents)
{
    const bool negative = cents < 0;
    // The sign is removed in unsigned arithmetic because negating the lowest int64_t would
    // overflow. The sign is printed separately, so -5 cents reads "-0.05", where plain division
    // would lose the minus.
    const uint64_t m = negative ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s%llu.%02llu", negative ? "-" : "",
                  static_cast<unsigned long long>(m / 100), static_cast<unsigned long long>(m % 100));
    return text;
}

// Tests for presence and, for the MTCN, length. The MTCN and the receive, cheque and branch
// numbers are not looked at again by CheckDeposit, so this is where they are required.
bool DepositModified(Page page, const DepositFields& f)
{
    switch (page) {
    case Page::CardDeposit:
    case Page::Wire:
        return !f.amount.empty();
    case Page::WesternUnion:
        return !f.amount.empty() && f.mtcn.size() == 10;
    case Page::MoneyGram:
        return !f.amount.empty() && !f.receiveNumber.empty();
    case Page::ChequeDeposit:
        return !f.amount.empty() && !f.chequeNumber.empty();
    case Page::MoneyOrderDeposit:
        return !f.amount.empty() && !f.branchNumber.empty();
    case Page::Prepaid:
        return !f.serialNumber.empty() && !f.prepaidPin.empty();
    default:
        return false;
    }
}

// Within a group the amount is checked last where it appears, so a bad amount hides a missing name
// or number until it is corrected. The upper limit applies to Western Union and MoneyGram.
std::optional<Failure> CheckDeposit(Page page, const DepositFields& f)
{
    const int64_t cents = AmountToCents(f.amount);
    switch (page) {
    case Page::CardDeposit: {
        LastFailing c{" 2003-M0251", std::nullopt};
        c.Check(cents < kMinimumCents, kInvalidAmount, ctl::kAmount);
        return c.failure;
    }
    case Page::WesternUnion:
    case Page::MoneyGram: {
        LastFailing c{page == Page::WesternUnion ? " 2003-M0420" : " 2006-M1709", std::nullopt};
        c.Check(cents < kMinimumCents || cents > kDepositMaximumCents, kInvalidAmount, ctl::kAmount);
        return c.failure;
    }
    case Page::Wire: {
        LastFailing c{" 2015-M1363", std::nullopt};
        c.Check(Empty(f.name), 214, ctl::kName);
        c.Check(Empty(f.date), 215, ctl::kTransferDate);
        c.Check(cents < kMinimumCents, kInvalidAmount, ctl::kAmount);
        // The date's form is judged only once the first group passes, so an empty date gets
        // message 215 and not 216, and the second group can carry its own code.
        if (c.failure)
            return c.failure;
        LastFailing d{" 2015-M1376", std::nullopt};
        d.Check(!WireDateValid(f.date), 216, ctl::kTransferDate);
        return d.failure;
    }
    case Page::ChequeDeposit: {
        LastFailing c{" 2003-M0604", std::nullopt};
        c.Check(Empty(f.name), 142, ctl::kName);
        c.Check(Empty(f.accountNumber), 143, ctl::kAccountNumber);
        c.Check(cents < kMinimumCents, kInvalidAmount, ctl::kAmount);
        return c.failure;
    }
    case Page::MoneyOrderDeposit: {
        LastFailing c{" 2015-M1283", std::nullopt};
        c.Check(Empty(f.moneyOrderNumber), 213, ctl::kMoneyOrderNumber);
        c.Check(Empty(f.name), 214, ctl::kName);
        c.Check(cents < kMinimumCents, kInvalidAmount, ctl::kAmount);
        return c.failure;
    }
    case Page::Prepaid: {
        LastFailing c{" 2015-M1391", std::nullopt};
        c.Check(f.serialNumber.size() != 8, 217, ctl::kSerialNumber);
        c.Check(f.prepaidPin.size() != 12, 218, ctl::kPrepaidPin);
        return c.failure;
    }
    default:
        return std::nullopt;
    }
}

// The position of a value is its meaning, and it differs by page: the amount leads for card,
// Western Union and MoneyGram, comes second for cheque and money order, and last for wire. Prepaid
// sends no amount.
std::string DepositRequest(Page page, const DepositFields& f)
{
    const std::string cents = std::to_string(AmountToCents(f.amount));
    switch (page) {
    case Page::CardDeposit:
        return EcashRequest(111, {cents, f.pin});
    case Page::WesternUnion:
        return EcashRequest(103, {cents, f.mtcn, f.name});
    case Page::MoneyGram:
        return EcashRequest(123, {cents, f.receiveNumber, f.name});
    case Page::Wire:
        return EcashRequest(107, {f.name, f.date, cents});
    case Page::ChequeDeposit:
        return EcashRequest(104, {f.name, cents, f.accountNumber, f.chequeNumber, f.teleCheck ? "1" : "0"});
    case Page::MoneyOrderDeposit:
        return EcashRequest(106, {f.name, cents, f.branchNumber, f.moneyOrderNumber});
    case Page::Prepaid:
        return EcashRequest(114, {f.serialNumber, f.prepaidPin});
    default:
        return {};
    }
}

namespace {

// A number as the C library's %d reads it: blanks, a sign, at least one digit; large
// values are clamped (they fail the range checks all the same).
bool ReadNumber(std::string_view s, size_t& i, long& value)
{
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        negative = s[i++] == '-';
    size_t start = i;
    long v = 0;
    // The clamp is applied at every digit, so v * 10 never exceeds ten million and cannot overflow
    // a long, however many digits are typed.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = std::min(v * 10 + (s[i] - '0'), 1000000L);
    value = negative ? -v : v;
    // False when no digit followed the blanks and sign; i has then still moved past them.
    return i > start;
}

} // namespace

bool WireDateValid(std::string_view text)
{
    long n[3];
    size_t i = 0;
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= text.size() || text[i] != '/')
                return false;
            ++i;
        }
        if (!ReadNumber(text, i, n[k]))
            return false;
    }
    long month = n[0], day = n[1], year = n[2];
    // "3/7/49" becomes 2049 and "3/7/96" becomes 1996, while 50 becomes 1950 and fails the last
    // test. Negative years skip both branches and fail there as well.
    if (year >= 0 && year < 50)
        year += 2000;
    else if (year >= 0 && year < 100)
        year += 1900;
    return day >= 1 && day <= 31 && month >= 1 && month <= 12 && year > 1995;
}

std::string WireDateText(int year, int month, int day)
{
    char text[16];
    // The remainders keep each part to two digits so the text fits the buffer. 7 March 2026 gives
    // "03/07/26", a form WireDateValid accepts.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", month % 100, day % 100, year % 100);
    return text;
}

bool CardOnlyWarning(Page page, const EcashAccountState& state)
{
    // Counts how many of the five listed methods have a nonzero state. The card page warns if its
    // own state is 0 while another is in use; other pages warn if the card is at 1 and none of the
    // five is.
    int n = 0;
    for (int m :
         {M::ChequeDeposit, M::MoneyOrderDeposit, M::WireDeposit, M::PrepaidCard, M::WesternUnionDeposit})
        n += state.MethodState(m) != 0;
    const uint8_t card = state.MethodState(M::CardDeposit);
    if (page == Page::CardDeposit)
        return card == 0 && n != 0;
    return card == 1 && n == 0;
}

namespace {

std::optional<Failure> CheckMinimum(std::string_view amount, int64_t balanceCents, std::string_view code)
{
    // A balance under 20.00 lowers the minimum to itself, so a player with 12.50 can still
    // withdraw all of it.
    const int64_t minimum = std::min(kMinimumCents, balanceCents);
    if (AmountToCents(amount) < minimum)
        return Failure{kInvalidAmount, {}, code, ctl::kAmount};
    return std::nullopt;
}

} // namespace

std::optional<Failure> CheckMailedWithdrawal(Page page, const WithdrawalFields& f, int64_t balanceCents)
{
    const bool cheque = page == Page::ChequeWithdrawal;
    LastFailing c{cheque ? " 2006-M1098" : " 2006-M1162", std::nullopt};
    // The checks run from the country up to the name, so with several fields empty the name's
    // message wins; with just city and street empty, the street's (155) is shown.
    c.Check(Empty(f.country), 152, ctl::kCountry);
    c.Check(Empty(f.zip), 153, ctl::kZip);
    c.Check(Empty(f.city), 154, ctl::kCity);
    c.Check(Empty(f.street), 155, ctl::kStreet);
    c.Check(Empty(f.name), 156, ctl::kName);
    if (c.failure)
        return c.failure;
    return CheckMinimum(f.amount, balanceCents, cheque ? " 2006-M1104" : " 2006-M1168");
}

std::optional<Failure> CheckCardWithdrawal(const WithdrawalFields& f, int64_t balanceCents)
{
    // Must come before the character test, which an empty PIN would pass. String number 0 marks a
    // message carried as text.
    if (f.pin.empty())
        return Failure{0, "Please specify your PIN number", " 2006-M0951", ctl::kPin};
    if (!AllCharsAllowed(f.pin, kPinCheckChars))
        return Failure{0, "PIN field must contain digits and letters only", " 2006-M0951", ctl::kPin};
    return CheckMinimum(f.amount, balanceCents, " 2006-M0965");
}

int64_t WithdrawalCents(std::string_view amount, int64_t balanceCents)
{
    // Asking for 50.00 with a balance of 3000 cents yields 3000.
    return std::min(AmountToCents(amount), balanceCents);
}

// Takes the cents already cut to the balance; f.amount still holds the typed figure and is not
// used here.
std::string WithdrawalRequest(Page page, const WithdrawalFields& f, int64_t cents)
{
    const std::string amount = std::to_string(cents);
    if (page == Page::CardWithdrawal)
        return EcashRequest(102, {f.pin, amount});
    return EcashRequest(page == Page::ChequeWithdrawal ? 105 : 108,
                        {f.name, f.street, f.city, f.state, f.zip, f.country, amount, f.pin});
}

bool CardReplacementRefused(const EcashAccountState& state, int64_t balanceCents)
{
    const uint8_t card = state.MethodState(M::CardDeposit);
    // States outside 1 to 3 carry no limit. RegisterCard leaves state 4, so a newly registered
    // card can be replaced at any balance until a card deposit sets the state to 1.
    if (card < 1 || card > 3)
        return false;
    // With no changes so far T is 180 and a balance above 181.00 refuses; from nine changes on T
    // is 0 and the limit is 1.00.
    const int64_t t = std::max(0, (9 - static_cast<int>(state.CardChangeCount())) * 20);
    return balanceCents > (t + 1) * 100;
}

std::optional<Failure> CheckCardRegistration(CardFields& f, Today today)
{
    constexpr std::string_view code = " 2006-M1407";
    LastFailing c{code, std::nullopt};
    // Stored back into the caller's fields, unlike the number, which is reduced in a local copy
    // and left as typed.
    f.expiry = Digits(f.expiry);
    const std::string number = Digits(f.number);
    c.Check(f.name.empty(), 0, ctl::kCardName, "Please specify your Name as it appears on the card");
    const bool expiryShort = f.expiry.size() < 3;
    c.Check(expiryShort, 0, ctl::kExpiry, "Please specify Expire Date as mmyy");
    if (number.empty())
        c.Check(true, 0, ctl::kCardNumber, "Please specify Card Number");
    else
        c.Check(number.size() < 13, 0, ctl::kCardNumber,
                "Credit card number is too short. Please re-enter your card number.");
    if (!expiryShort) {
        // "1/27" arrives as "127" and becomes "0127", so the first two digits are the month.
        if (f.expiry.size() == 3)
            f.expiry.insert(0, "0");
        const int month = std::stoi(f.expiry.substr(0, 2));
        // Read from the end, so "12/2027" gives 27 just as "12/27" does.
        const int yy = std::stoi(f.expiry.substr(f.expiry.size() - 2));
        // Two digits of year: this century unless that lies more than twenty years ahead.
        const int year = 2000 + yy <= today.year + 20 ? 2000 + yy : 1900 + yy;
        // A card is good through its whole expiry month: in March 2026, 0226 has expired and 0326
        // passes. With the window above, 46 means 2046 but 47 means 1947.
        c.Check(year < today.year || (year == today.year && month < today.month), 0, ctl::kExpiry,
                "Your Card has expired!");
        // Comes last so that a month such as 13 is reported as a wrong month even if the date has
        // also passed.
        c.Check(month > 12, 0, ctl::kExpiry, "Please specify month correctly");
    }
    return c.failure;
}

std::string CardRegistrationRequest(const CardFields& f)
{
    // Number, expiry and bank share the first field, joined by commas. The number is reduced to
    // digits again because the check left it as typed; the expiry must already be padded.
    return EcashRequest(110, {Digits(f.number) + "," + Digits(f.expiry) + "," + f.bank, f.name, f.street,
                              f.city, f.state, f.zip, f.country, f.phone});
}

void RegisterCard(EcashAccountState& state, std::string_view cardDigits)
{
    const std::string digits = Digits(cardDigits);
    const std::string tail = digits.size() > 4 ? digits.substr(digits.size() - 4) : digits;
    // The first digit of the number serves as the card type, and 0 stands for no digits. Only the
    // last four digits are handed to the state.
    state.SetCard(digits.empty() ? 0 : static_cast<uint8_t>(digits[0] - '0'), tail);
    state.SetMethodState(M::CardDeposit, 4);
}

} // namespace cashier
} // namespace corvel
