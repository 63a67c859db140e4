// The cashier pages' decisions: filters, pages shown, checks (the last failing speaks),
// requests, the withdrawal minimum, cut and limit, the card registration, the card-only
// warning, TERMS.TXT, the wrapping and the write-back of the change of user information.
#include <gtest/gtest.h>

#include "corvel/casino/cashier/CashierRules.h"
#include "corvel/casino/cashier/TermsText.h"
#include "corvel/casino/cashier/UserInfoChange.h"
#include "corvel/casino/ecash/EcashState.h"

namespace corvel::cashier {
namespace {

using M = EcashAccountState::Method;

// Methods left out keep the byte of a fresh state, which PagesShown treats as offered; a byte of 2
// takes the page away.
EcashAccountState State(std::initializer_list<std::pair<int, uint8_t>> bytes)
{
    EcashAccountState s;
    for (auto [m, v] : bytes)
        s.SetMethodState(m, v);
    return s;
}

// The request with its separators and terminator made visible.
std::string Shown(std::string text)
{
    for (char& c : text)
        c = c == kFieldSeparator ? '|' : c == kRequestTerminator ? '$' : c;
    return text;
}

TEST(CashierRules, Filters)
{
    // An empty text passes, so a required field needs a check of its own for emptiness.
    EXPECT_TRUE(AllCharsAllowed("", kDigits));
    EXPECT_TRUE(AllCharsAllowed("12.50", kAmountChars));
    EXPECT_FALSE(AllCharsAllowed("12a", kAmountChars));
    std::string s = "1a2-b.3";
    // Edits the string in place and keeps the order of what remains.
    KeepAllowedChars(s, kAmountChars);
    EXPECT_EQ(s, "12.3");
    // The explicit length keeps the zero byte in. The filter has to go on past it and cope with a
    // byte above 127.
    std::string bytes("4\0\xff 5", 5);
    KeepAllowedChars(bytes, kDigits);
    EXPECT_EQ(bytes, "45");
}

TEST(CashierRules, PagesShownAndApplyOrder)
{
    // Turns pages into their dialog ids, so that a failed comparison prints readable numbers.
    auto names = [](std::vector<Page> pages) {
        std::vector<int> dialogs;
        for (Page p : pages)
            dialogs.push_back(Info(p).dialog);
        return dialogs;
    };
    const EcashAccountState all;
    EXPECT_EQ(names(PagesShown(kDepositKind, all, false)),
              (std::vector<int>{193, 186, 203, 185, 183, 187, 174}));
    EXPECT_EQ(names(PagesShown(kWithdrawalKind, all, false)), (std::vector<int>{179, 184, 188}));
    // Western Union not offered: six pages; in practice mode the prepaid card goes too.
    const EcashAccountState noWestern = State({{M::WesternUnionDeposit, 2}});
    EXPECT_EQ(names(PagesShown(kDepositKind, noWestern, false)),
              (std::vector<int>{193, 203, 185, 183, 187, 174}));
    EXPECT_EQ(names(PagesShown(kDepositKind, noWestern, true)), (std::vector<int>{193, 203, 185, 183, 187}));
    // With the card page gone the next one, 186, moves to the front.
    EXPECT_EQ(names(PagesShown(kDepositKind, State({{M::CardDeposit, 2}}), false)).front(), 186);
    EXPECT_EQ(names(PagesShown(kWithdrawalKind, State({{M::ChequeWithdrawal, 2}}), false)),
              (std::vector<int>{179, 188}));
    // A kind that is neither deposit nor withdrawal gives an empty list rather than a failure.
    EXPECT_TRUE(PagesShown(7, all, false).empty());
    // Same seven pages as shown, but 185 moves from fourth place to sixth, so code that applies
    // pages must not reuse the display order.
    EXPECT_EQ(names(ApplyOrder(kDepositKind)), (std::vector<int>{193, 186, 203, 183, 187, 185, 174}));
    EXPECT_EQ(names(ApplyOrder(kWithdrawalKind)), (std::vector<int>{179, 184, 188}));
    // Method codes follow the terms file, not the state bytes.
    EXPECT_EQ(Info(Page::WesternUnion).method, 4);
    EXPECT_EQ(Info(Page::MoneyGram).method, 9);
    EXPECT_EQ(Info(Page::MoneyOrderWithdrawal).method, 8);
}

TEST(CashierRules, CardTextsAndReference)
{
    EcashAccountState s;
    EXPECT_EQ(s.CardTypeName(), "NONE");
    // Blanks and hyphens in the typed number are accepted; the masked form is regrouped from the
    // digits and shows the first one and the last four.
    RegisterCard(s, "4111 1111-1111 4321");
    EXPECT_EQ(s.CardTypeName(), "Visa");
    EXPECT_EQ(s.MaskedCardNumber(), "4*** **** **** 4321");
    // 4 marks a card registered in this session, which CardReplacementLimit relies on below.
    EXPECT_EQ(s.MethodState(M::CardDeposit), 4);
    // The last six characters are kept, and a shorter text is returned whole.
    EXPECT_EQ(ReferenceNumber("1234567890123"), "890123");
    EXPECT_EQ(ReferenceNumber("12345"), "12345");
    EXPECT_EQ(ReferenceNumber(""), "");
}

// One row of the deposit table; an empty failure means the page accepts the fields.
struct DepositCase {
    Page page;
    DepositFields f;
    std::optional<Failure> failure;
};

// Leaves the text empty, so it can only match failures that name their message by string id.
Failure F(int id, std::string_view code, int focus)
{
    return Failure{id, {}, code, focus};
}

TEST(CashierRules, DepositChecksTheLastFailingSpeaks)
{
    DepositFields wire{.amount = "50", .name = "Ann Lee", .date = "05/31/97"};
    // Takes the fields by value, so each row changes its own copy and the valid wire stays intact
    // for the next.
    auto with = [](DepositFields f, auto change) {
        change(f);
        return f;
    };
    // The minimum is 20.00 and the Western Union limit 5000.00, and 19.999 passes because it is
    // rounded to cents first. Where two checks fail, the later one's id is expected: a wire
    // without name and date gives 215 instead of 214, and one without date but with amount 10
    // gives 139. A prepaid card of 7 and 11 characters gives the PIN's 218, and with 12 in the PIN
    // the serial number's 217 comes through.
    const DepositCase cases[] = {
        {Page::CardDeposit, {.amount = "19.99"}, F(139, " 2003-M0251", 1077)},
        {Page::CardDeposit, {.amount = "20"}, std::nullopt},
        {Page::WesternUnion, {.amount = "5000"}, std::nullopt},
        {Page::WesternUnion, {.amount = "5001"}, F(139, " 2003-M0420", 1077)},
        {Page::WesternUnion, {.amount = "19.999"}, std::nullopt}, // 20.00 after rounding
        {Page::MoneyGram, {.amount = "5000.01"}, F(139, " 2006-M1709", 1077)},
        {Page::Wire, wire, std::nullopt},
        {Page::Wire, with(wire, [](auto& f) { f.name.clear(); }), F(214, " 2015-M1363", 1081)},
        {Page::Wire, with(wire, [](auto& f) { f.name.clear(), f.date.clear(); }),
         F(215, " 2015-M1363", 1016)},
        {Page::Wire, with(wire, [](auto& f) { f.date.clear(), f.amount = "10"; }),
         F(139, " 2015-M1363", 1077)},
        {Page::Wire, with(wire, [](auto& f) { f.date = "13/01/99"; }), F(216, " 2015-M1376", 1016)},
        {Page::ChequeDeposit, {.amount = "10"}, F(139, " 2003-M0604", 1077)},
        {Page::ChequeDeposit, {.amount = "20", .name = "A"}, F(143, " 2003-M0604", 1100)},
        {Page::ChequeDeposit, {.amount = "20", .accountNumber = "9"}, F(142, " 2003-M0604", 1081)},
        {Page::MoneyOrderDeposit, {.amount = "25", .name = "A"}, F(213, " 2015-M1283", 1107)},
        {Page::MoneyOrderDeposit, {.amount = "25", .moneyOrderNumber = "7"}, F(214, " 2015-M1283", 1081)},
        {Page::Prepaid,
         {.serialNumber = "1234567", .prepaidPin = "12345678901"},
         F(218, " 2015-M1391", 1108)},
        {Page::Prepaid,
         {.serialNumber = "1234567", .prepaidPin = "123456789012"},
         F(217, " 2015-M1391", 1107)},
        {Page::Prepaid, {.serialNumber = "12345678", .prepaidPin = "123456789012"}, std::nullopt},
    };
    // Dialog id and amount in the message tell which row failed.
    for (const DepositCase& c : cases)
        EXPECT_EQ(CheckDeposit(c.page, c.f), c.failure) << Info(c.page).dialog << " " << c.f.amount;
}

// Decides whether a page has been filled in far enough to count, which is separate from whether
// its values are valid.
TEST(CashierRules, DepositModifiedRules)
{
    EXPECT_FALSE(DepositModified(Page::CardDeposit, {}));
    // An amount of 1 counts although CheckDeposit would refuse it as too small.
    EXPECT_TRUE(DepositModified(Page::CardDeposit, {.amount = "1"}));
    // The amount alone does not count here: nine digits in the second field are still too few, ten
    // are enough.
    EXPECT_FALSE(DepositModified(Page::WesternUnion, {.amount = "20", .mtcn = "123456789"}));
    EXPECT_TRUE(DepositModified(Page::WesternUnion, {.amount = "20", .mtcn = "1234567890"}));
    EXPECT_FALSE(DepositModified(Page::MoneyGram, {.amount = "20"}));
    EXPECT_TRUE(DepositModified(Page::MoneyGram, {.amount = "20", .receiveNumber = "A1"}));
    EXPECT_TRUE(DepositModified(Page::Wire, {.amount = "20"}));
    // An amount needs company on this page; the cheque number is enough. On the wire page above
    // the amount stands alone.
    EXPECT_FALSE(DepositModified(Page::ChequeDeposit, {.amount = "20"}));
    EXPECT_TRUE(DepositModified(Page::ChequeDeposit, {.amount = "20", .chequeNumber = "1"}));
    EXPECT_TRUE(DepositModified(Page::MoneyOrderDeposit, {.amount = "20", .branchNumber = "1"}));
    // This page has no amount, and the serial number without the PIN does not count.
    EXPECT_FALSE(DepositModified(Page::Prepaid, {.serialNumber = "1"}));
    EXPECT_TRUE(DepositModified(Page::Prepaid, {.serialNumber = "1", .prepaidPin = "2"}));
}

TEST(CashierRules, DepositRequests)
{
    // One full set of fields serves every page, so each request also shows that it leaves out what
    // belongs to the others. 12.345 is rounded to 1235 cents.
    const DepositFields f{.amount = "12.345",
                          .pin = "77",
                          .name = "Ann Lee",
                          .mtcn = "1234567890",
                          .receiveNumber = "AB12",
                          .date = "05/31/97",
                          .chequeNumber = "101",
                          .accountNumber = "55-1",
                          .branchNumber = "88",
                          .moneyOrderNumber = "9",
                          .serialNumber = "12345678",
                          .prepaidPin = "123456789012",
                          .teleCheck = true};
    // The code is always three digits after MONE and no separator follows it: MONE1111235 is
    // MONE111 and then 1235 cents.
    EXPECT_EQ(Shown(DepositRequest(Page::CardDeposit, f)), "MONE1111235|77$");
    EXPECT_EQ(Shown(DepositRequest(Page::WesternUnion, f)), "MONE1031235|1234567890|Ann Lee$");
    EXPECT_EQ(Shown(DepositRequest(Page::MoneyGram, f)), "MONE1231235|AB12|Ann Lee$");
    EXPECT_EQ(Shown(DepositRequest(Page::Wire, f)), "MONE107Ann Lee|05/31/97|1235$");
    // The last field is the teleCheck flag as 1 or 0.
    EXPECT_EQ(Shown(DepositRequest(Page::ChequeDeposit, f)), "MONE104Ann Lee|1235|55-1|101|1$");
    EXPECT_EQ(Shown(DepositRequest(Page::MoneyOrderDeposit, f)), "MONE106Ann Lee|1235|88|9$");
    EXPECT_EQ(Shown(DepositRequest(Page::Prepaid, f)), "MONE11412345678|123456789012$");
    // Empty fields keep their separators, so the position of each value in the request stays
    // fixed.
    EXPECT_EQ(Shown(DepositRequest(Page::ChequeDeposit, {.amount = "20"})), "MONE104|2000|||0$");
}

TEST(CashierRules, WireDateRule)
{
    // Two-digit years are placed in a century: 97 is 1997 and 03 is 2003. 1996 is the first year
    // accepted, in two digits or four, so 95 and 1995 both fail. Month and day must be in range,
    // and all three parts must be there as numbers; 5/31 and 05/31/ both lack the year.
    const std::pair<const char*, bool> cases[] = {
        {"05/31/97", true},
        {"13/01/99", false},
        {"05/32/99", false},
        {"05/31/95", false},
        {"05/31/03", true},
        {"5/31", false},
        {"", false},
        {"00/10/99", false},
        {"05/31/1996", true},
        {"05/31/1995", false},
        {"05/00/97", false},
        {"a/b/c", false},
        {"05/31/", false},
        {"05//97", false},
        {"05/31/99999999999999999999", true}, // clamped: a year far ahead
    };
    for (auto [text, valid] : cases)
        EXPECT_EQ(WireDateValid(text), valid) << text;
    // The arguments run year, month, day while the text runs month, day, year, each in two digits.
    EXPECT_EQ(WireDateText(2026, 12, 7), "12/07/26");
    EXPECT_EQ(WireDateText(2003, 5, 31), "05/31/03");
}

TEST(CashierRules, CardOnlyWarning)
{
    // Card byte 1, other deposit bytes 0: the other pages ask.
    const EcashAccountState cardOnly = State({{M::CardDeposit, 1}});
    // The warning is for a page that departs from the method used so far; the card page itself
    // stays silent in the same state.
    EXPECT_TRUE(CardOnlyWarning(Page::WesternUnion, cardOnly));
    EXPECT_FALSE(CardOnlyWarning(Page::CardDeposit, cardOnly));
    // Card byte 0 and a cheque deposit: the card page asks.
    const EcashAccountState cheque = State({{M::ChequeDeposit, 1}});
    EXPECT_TRUE(CardOnlyWarning(Page::CardDeposit, cheque));
    EXPECT_FALSE(CardOnlyWarning(Page::ChequeDeposit, cheque));
    // MoneyGram takes no part in the count.
    EXPECT_FALSE(CardOnlyWarning(Page::CardDeposit, State({{M::MoneyGramDeposit, 1}})));
    // The prepaid byte counts as a second method in use, so the state is no longer card only.
    EXPECT_FALSE(CardOnlyWarning(Page::Wire, State({{M::CardDeposit, 1}, {M::PrepaidCard, 3}})));
    // A fresh state has no earlier method to depart from.
    EXPECT_FALSE(CardOnlyWarning(Page::CardDeposit, EcashAccountState{}));
}

TEST(CashierRules, WithdrawalMinimumCutAndRequest)
{
    // The seventh value is the PIN. The amount comes last and is left empty here, because each
    // case fills it in.
    const WithdrawalFields address{"Ann Lee", "1 Main St",     "Springfield", "IL",
                                   "62701",   "United States", "123456",      ""};
    // Balance and sent are in cents, the amount is the text as typed in dollars. For a refused row
    // sent is only a filler.
    struct Case {
        int64_t balance;
        const char* amount;
        bool refused;
        int64_t sent;
    };
    // The minimum is 2000 cents or the whole balance if that is less. With 1250 in the account
    // 12.50 passes and 5 is refused; with 1999 only 19.99 passes and 19.98 does not. More than the
    // balance is cut to it, so 400 dollars from 30000 cents sends 30000. An empty amount on an
    // empty balance passes as 0.
    const Case cases[] = {
        {15000, "19.99", true, 0},    {15000, "20", false, 2000},
        {1250, "12.50", false, 1250}, {1250, "5", true, 0},
        {30000, "400", false, 30000}, {1999, "19.99", false, 1999},
        {1999, "19.98", true, 0},     {0, "", false, 0},
    };
    for (const Case& c : cases) {
        WithdrawalFields f = address;
        f.amount = c.amount;
        // The two mailed pages share their rules and differ only in the code of the failure.
        for (Page p : {Page::ChequeWithdrawal, Page::MoneyOrderWithdrawal}) {
            auto fail = CheckMailedWithdrawal(p, f, c.balance);
            EXPECT_EQ(fail.has_value(), c.refused) << c.balance << " " << c.amount;
            if (fail) {
                EXPECT_EQ(*fail, F(139, p == Page::ChequeWithdrawal ? " 2006-M1104" : " 2006-M1168", 1077));
            }
        }
        // The card page has a check function of its own but must reach the same verdict on each
        // row.
        auto card = CheckCardWithdrawal(f, c.balance);
        EXPECT_EQ(card.has_value(), c.refused);
        if (!c.refused) {
            EXPECT_EQ(WithdrawalCents(f.amount, c.balance), c.sent);
        }
    }
    WithdrawalFields f = address;
    // The request takes the cents ready made, so the caller runs WithdrawalCents first. The PIN
    // ends the mailed request but leads the card request.
    EXPECT_EQ(Shown(WithdrawalRequest(Page::ChequeWithdrawal, f, 2000)),
              "MONE105Ann Lee|1 Main St|Springfield|IL|62701|United States|2000|123456$");
    EXPECT_EQ(Shown(WithdrawalRequest(Page::MoneyOrderWithdrawal, f, 5)).substr(0, 7), "MONE108");
    EXPECT_EQ(Shown(WithdrawalRequest(Page::CardWithdrawal, f, 2000)), "MONE102123456|2000$");
}

TEST(CashierRules, WithdrawalAddressAndPinChecks)
{
    // The amount of 10 is below the minimum as well, yet an address message is expected, so the
    // address checks have the last word over the amount.
    WithdrawalFields f{"", "1 Main St", "Springfield", "IL", "62701", "", "", "10"};
    // Country and name empty: the name's message, the last in the order.
    EXPECT_EQ(CheckMailedWithdrawal(Page::ChequeWithdrawal, f, 100000), F(156, " 2006-M1098", 1081));
    f.name = "Ann";
    // With the name filled in, the country's message comes through, again ahead of the amount's.
    EXPECT_EQ(CheckMailedWithdrawal(Page::MoneyOrderWithdrawal, f, 100000), F(152, " 2006-M1162", 1017));
    f.country = "Canada";
    f.zip.clear();
    f.street.clear();
    EXPECT_EQ(CheckMailedWithdrawal(Page::ChequeWithdrawal, f, 100000)->stringId, 155);
    // The card page: the PIN speaks first, even beside an invalid amount.
    WithdrawalFields card{.pin = "", .amount = "1"};
    auto fail = CheckCardWithdrawal(card, 100000);
    ASSERT_TRUE(fail);
    EXPECT_EQ(fail->text, "Please specify your PIN number");
    EXPECT_EQ(fail->focus, 1096);
    EXPECT_EQ(fail->code, " 2006-M0951");
    // A small letter is refused and 12A4 below passes, so only capitals count as letters.
    card.pin = "12a4";
    EXPECT_EQ(CheckCardWithdrawal(card, 100000)->text, "PIN field must contain digits and letters only");
    card.pin = "12A4";
    // Once the PIN passes, the amount of 1 is finally reported.
    EXPECT_EQ(*CheckCardWithdrawal(card, 100000), F(139, " 2006-M0965", 1077));
}

TEST(CashierRules, CardRegistrationChecks)
{
    // A fixed month, so the expiry cases do not depend on the day the test runs.
    const Today today{2026, 12};
    const CardFields good{"4111 1111 1111 1111", "Bank", "0130", "Ann Lee", "", "", "", "", "", ""};
    struct Case {
        const char* number;
        const char* expiry;
        const char* name;
        const char* message; // nullptr: passes
        int focus;
        // What the check leaves in the expiry field: it rewrites an accepted entry as four digits,
        // so 7/29 becomes 0729.
        const char* sentExpiry;
    };
    // Here the first failing check speaks, unlike on the deposit pages: without number and name
    // the number is reported. A card is good through its month, so with today at 12/2026 an entry
    // of 1226 passes and 1126 has expired. 99 is read as 1999, 01 as 2001 and 45 as 2045. Three
    // digits are read as a one-digit month, so 199 is January 1999. Twelve digits are too short
    // for a number and thirteen are enough.
    const Case cases[] = {
        {"4111111111111111", "1299", "Ann", "Your Card has expired!", 1061, nullptr},
        {"4111111111111111", "0130", "Ann", nullptr, 0, "0130"},
        {"4111111111111111", "1330", "Ann", "Please specify month correctly", 1061, nullptr},
        {"4111111111111111", "199", "Ann", "Your Card has expired!", 1061, nullptr},
        {"4111111111111111", "7/29", "Ann", nullptr, 0, "0729"},
        {"4111111111111111", "1226", "Ann", nullptr, 0, "1226"}, // this month
        {"4111111111111111", "1126", "Ann", "Your Card has expired!", 1061, nullptr},
        {"4111111111111111", "0101", "Ann", "Your Card has expired!", 1061, nullptr}, // 2001
        {"4111111111111111", "1245", "Ann", nullptr, 0, "1245"},                      // 2045 runs on
        {"411111111111", "1230", "Ann", "Credit card number is too short. Please re-enter your card number.",
         1083, nullptr},
        {"4111 1111 1111 1", "1230", "Ann", nullptr, 0, "1230"},
        {"", "", "Ann", "Please specify Card Number", 1083, nullptr},
        {"4111111111111111", "12", "Ann", "Please specify Expire Date as mmyy", 1061, nullptr},
        {"4111111111111111", "1230", "", "Please specify your Name as it appears on the card", 1081, nullptr},
        {"", "1230", "", "Please specify Card Number", 1083, nullptr},
    };
    for (const Case& c : cases) {
        // A new copy for each row, because the check changes the fields it is given.
        CardFields f = good;
        f.number = c.number;
        f.expiry = c.expiry;
        f.name = c.name;
        auto fail = CheckCardRegistration(f, today);
        if (!c.message) {
            EXPECT_FALSE(fail) << c.number << " " << c.expiry << ": " << (fail ? fail->text : "");
            EXPECT_EQ(f.expiry, c.sentExpiry);
            continue;
        }
        ASSERT_TRUE(fail) << c.number << " " << c.expiry;
        EXPECT_EQ(fail->text, c.message) << c.number << " " << c.expiry;
        EXPECT_EQ(fail->focus, c.focus);
        EXPECT_EQ(fail->code, " 2006-M1407");
    }
    CardFields f = good;
    f.bank.clear();
    f.phone = "416-555-0100";
    ASSERT_FALSE(CheckCardRegistration(f, today));
    const std::string request = CardRegistrationRequest(f);
    // The number is sent without its blanks. Number, expiry and bank share the first field,
    // divided by commas, and the empty address fields still get their separators.
    EXPECT_EQ(Shown(request), "MONE1104111111111111111,0130,|Ann Lee||||||416-555-0100$");
    // The comma before the bank stays even when the bank is empty.
    EXPECT_EQ(std::count(request.begin(), request.begin() + request.find(kFieldSeparator), ','), 2);
}

TEST(CashierRules, CardReplacementLimit)
{
    EcashAccountState s = State({{M::CardDeposit, 1}});
    // Works on a copy of the raw bytes, so each change below takes effect only with the next Load.
    std::string bytes(s.Bytes().begin(), s.Bytes().end());
    bytes[10] = 7; // T = 40 dollars
    ASSERT_TRUE(s.Load(bytes));
    // The limit is T plus 100 cents: 4000 + 100 = 4100 still passes and one cent more is refused.
    EXPECT_FALSE(CardReplacementRefused(s, 4100));
    EXPECT_TRUE(CardReplacementRefused(s, 4101));
    bytes[10] = 12; // T below 0 counts as 0
    ASSERT_TRUE(s.Load(bytes));
    // With T taken as 0 just the 100 cents remain.
    EXPECT_FALSE(CardReplacementRefused(s, 100));
    EXPECT_TRUE(CardReplacementRefused(s, 101));
    // Byte 0 is the card deposit's own state, set to 1 at the top of the test.
    bytes[0] = 4; // a registration of this session: no refusal
    ASSERT_TRUE(s.Load(bytes));
    EXPECT_FALSE(CardReplacementRefused(s, 1000000));
}

TEST(TermsText, Blocks)
{
    std::string file;
    // Ten blocks, each a heading and five texts. Odd blocks end their text lines with LF and even
    // ones with CR LF, so both endings are read from one file.
    for (int b = 0; b < 10; ++b) {
        file += "Method " + std::to_string(b) + "\r\n";
        for (int t = 0; t < 5; ++t)
            file += "b" + std::to_string(b) + "t" + std::to_string(t) + (b % 2 ? "\n" : "\r\n");
    }
    auto records = ReadTerms(file);
    EXPECT_EQ(records[4].texts[0], "b4t0"); // Western Union's block, the fifth
    EXPECT_EQ(records[9].texts[4], "b9t4");
    EXPECT_EQ(records[3].texts[2], "b3t2");
    // More than ten blocks: the rest is not read.
    EXPECT_EQ(ReadTerms(file + file)[0].texts[0], "b0t0");
    // An unended last line keeps its last letter; a short file leaves the rest empty.
    auto shortFile = ReadTerms("T\nTime\nCharge\nMax\nMin\nNote\nT2\nOnly");
    // The heading is skipped, so the sixth line is the fifth text; the next line, T2, already
    // heads the second block.
    EXPECT_EQ(shortFile[0].texts[4], "Note");
    EXPECT_EQ(shortFile[1].texts[0], "Only");
    EXPECT_EQ(shortFile[1].texts[1], "");
    EXPECT_EQ(shortFile[2].texts[0], "");
    // A line over the limit is cut; its rest does not become the next line.
    auto longLine = ReadTerms("T\n" + std::string(3500, 'x') + "\nCharge\n");
    EXPECT_EQ(longLine[0].texts[0].size(), kTermsLineLimit);
    EXPECT_EQ(longLine[0].texts[1], "Charge");
    EXPECT_EQ(ReadTerms("")[0].texts[0], "");
    // A lone CR inside a line stays; only the line end goes.
    EXPECT_EQ(ReadTerms("T\na\rb\r\n")[0].texts[0], "a\rb");
}

// Every character 10 pixels wide, lines 20 high.
const TextMetrics kFixed{[](int, std::string_view s) { return static_cast<int>(s.size()) * 10; },
                         [](int) { return 20; }};

TEST(TermsText, Wrapping)
{
    // The blank belongs to the word before it, so the pieces joined together give the text back
    // unchanged.
    EXPECT_EQ(NextWord("ab cd", false), "ab ");
    EXPECT_EQ(NextWord("abcd", false), "abcd");
    // Under the Japanese set a double-byte character from the third byte on starts a word.
    EXPECT_EQ(NextWord("ab\x82\xa0 x", true), "ab");
    // At the start of the text the double-byte character is a word by itself, both bytes together.
    EXPECT_EQ(NextWord("\x82\xa0\x82\xa2", true), "\x82\xa0");
    // Without the Japanese set the same bytes count as ordinary letters and only the blank ends
    // the word.
    EXPECT_EQ(NextWord("ab\x82\xa0 x", false), "ab\x82\xa0 ");
    EXPECT_EQ(NextWord("abc \x82\xa0", true), "abc ");

    std::vector<TextRun> runs;
    // Lines below x 100: "aaa bbb " is 80 wide from 0, "ccc" goes on at x 10.
    Point end = WrapInto(runs, "aaa bbb ccc", 0, 0, {0, 0}, 10, 100, kFixed, false);
    // The first two words take 80 pixels and the third would reach 110, past the edge at 100.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (TextRun{0, 0, 0, 0, "aaa bbb "}));
    EXPECT_EQ(runs[1], (TextRun{0, 0, 10, 20, "ccc"}));
    // The end point is where the next text would go on: 10 plus three characters of 10.
    EXPECT_EQ(end.x, 40);
    EXPECT_EQ(end.y, 20);
    // A word wider than a line is drawn alone, past the edge; the text goes on below.
    runs.clear();
    WrapInto(runs, "a wwwwwwwwwwww b", 0, 0, {0, 0}, 0, 100, kFixed, false);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "a ");
    EXPECT_EQ(runs[1], (TextRun{0, 0, 0, 20, "wwwwwwwwwwww "}));
    EXPECT_EQ(runs[2], (TextRun{0, 0, 0, 40, "b"}));
    // An empty text draws nothing and leaves the point.
    runs.clear();
    end = WrapInto(runs, "", 0, 0, {30, 40}, 0, 100, kFixed, false);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(end.x, 30);
    EXPECT_EQ(end.y, 40);
}

TEST(TermsText, PanelAndLabels)
{
    TermsRecord r;
    r.texts = {"1 day", "", "5000 dollars a day", "20", "none"};
    PanelText t{"ann",
                "$12.50",
                "Transaction term summary",
                {"Time ", "Charge ", "Maximum ", "Minimum ", "Note:"},
                &r};
    // The fixed metrics make each position a sum that can be done by hand: 10 per character, 20
    // per line.
    auto runs = LayoutTermsPanel(t, 235, kFixed, false);
    ASSERT_GE(runs.size(), 6u);
    EXPECT_EQ(runs[0], (TextRun{kNameFont, 0, 0, 0, "User: "}));
    // x is 60 because the label before it has six characters.
    EXPECT_EQ(runs[1], (TextRun{kNameFont, 1, 60, 0, "ann"}));
    EXPECT_EQ(runs[3], (TextRun{kNameFont, 1, 90, 25, "$12.50"}));
    // The heading wraps at 235 and goes on at x 10.
    EXPECT_EQ(runs[4], (TextRun{kLabelFont, 0, 0, 55, "Transaction term "}));
    // 170 pixels are used and this word needs 70 more, which makes 240.
    EXPECT_EQ(runs[5], (TextRun{kLabelFont, 0, 10, 75, "summary"}));
    // Each label a new line, 4 pixels lower, its text after it in the text font.
    EXPECT_EQ(runs[6], (TextRun{kLabelFont, 0, 0, 99, "Time "}));
    // Starts right after the five characters of its label. y is 99 because the heading's last line
    // at 75 is followed by 20 for the line and 4 for the gap.
    EXPECT_EQ(runs[7], (TextRun{kTextFont, 0, 50, 99, "1 day"}));
    EXPECT_EQ(runs[8], (TextRun{kLabelFont, 0, 0, 123, "Charge "}));
    // A label without a text still ends its line.
    EXPECT_EQ(runs[9], (TextRun{kLabelFont, 0, 0, 147, "Maximum "}));
    EXPECT_EQ(runs[10], (TextRun{kTextFont, 0, 80, 147, "5000 dollars a "}));
    // Label and text reach 230, so the last word wraps within the same entry, with no extra 4
    // pixels: 147 + 20 = 167.
    EXPECT_EQ(runs[11], (TextRun{kTextFont, 0, 10, 167, "day"}));
    // The next label counts from the wrapped line: 167 + 24.
    EXPECT_EQ(runs[12].y, 191);

    // The height stops growing at 16; a smaller argument gives a smaller font.
    EXPECT_EQ(LabelFontHeight(420), 16);
    EXPECT_EQ(LabelFontHeight(600), 16);
    EXPECT_EQ(LabelFontHeight(300), 11);
    EXPECT_TRUE(LabelFontItalic(16));
    EXPECT_FALSE(LabelFontItalic(14));

    std::vector<TextRun> labels;
    // All four calls append to the same list, so the indexes below run on from one label to the
    // next.
    LayoutLabel(labels, "abc", LabelAlign::Left, {10, 5, 110, 15}, kFixed, false);
    LayoutLabel(labels, "abc", LabelAlign::Right, {10, 5, 110, 15}, kFixed, false);
    LayoutLabel(labels, "abc", LabelAlign::Centred, {10, 5, 110, 15}, kFixed, false);
    LayoutLabel(labels, "abcd efgh", LabelAlign::Wrapped, {10, 5, 90, 45}, kFixed, false);
    ASSERT_EQ(labels.size(), 5u);
    EXPECT_EQ(labels[0].x, 10);
    // The text is 30 wide: set right it starts at 110 - 30 = 80, centred at 10 + (100 - 30) / 2 =
    // 45.
    EXPECT_EQ(labels[1].x, 80);
    EXPECT_EQ(labels[2].x, 45);
    // The box is 80 wide and both words need 90, so the second goes to the next line, at the left
    // edge without an indent.
    EXPECT_EQ(labels[3], (TextRun{0, 0, 10, 5, "abcd "}));
    EXPECT_EQ(labels[4], (TextRun{0, 0, 10, 25, "efgh"}));
}

TEST(UserInfoChange, WriteBack)
{
    using R = UserInfoRecord;
    UserInfo info{"Ann",           "Lee", "11/01/63", "1 Main Street",   "Springfield",  "IL", "62701",
                  "United States", "ann", "pw",       "ann@example.com", "416-555-0100", ""};
    // The record as it was before the change; WriteBack starts from its bytes and ClosingString
    // compares against it.
    const UserInfoRecord stored = R::Build(info);
    // Unchanged: the same bytes.
    EXPECT_EQ(WriteBack(stored, info, "ann", "pw"), stored);
    // A shorter street keeps the old bytes after its zero byte; the record is 258 bytes.
    UserInfo shorter = info;
    shorter.street = "2 Elm";
    const UserInfoRecord moved = WriteBack(stored, shorter, "ann", "pw");
    const std::string bytes = moved.Bytes();
    // The street starts at byte 50. The new text and its zero byte cover six bytes, the old "1
    // Main", so " Street" and its zero byte are still there from 56 on.
    EXPECT_EQ(bytes.substr(50, 6), std::string("2 Elm\0", 6));
    EXPECT_EQ(bytes.substr(56, 8), std::string(" Street\0", 8));
    // 7 characters of command and the 258 bytes of the record.
    EXPECT_EQ(UpdateMessage(moved).size(), 265u);
    EXPECT_EQ(UpdateMessage(moved).substr(0, 7), "UPDATE ");
    EXPECT_EQ(ClosingString(stored, moved), 211);
    // E-mail only: 212; a country entry ending in blanks is kept without them.
    UserInfo mail = info;
    mail.email = "lee@example.com";
    mail.country = "United States   ";
    const UserInfoRecord mailed = WriteBack(stored, mail, "ann", "pw");
    EXPECT_EQ(mailed.Get(R::Country), "United States");
    // The trimmed country equals the stored one, so only the e-mail counts as changed.
    EXPECT_EQ(ClosingString(stored, mailed), 212);
    UserInfo city = info;
    city.city = "Shelbyville";
    // A change of city gives the same closing text as a change of street.
    EXPECT_EQ(ClosingString(stored, WriteBack(stored, city, "ann", "pw")), 211);
    // A 12-character telephone fills its field without a zero byte; the next follows.
    UserInfo phone = info;
    phone.homePhone = "416-555-0199";
    phone.daytimePhone = "905";
    const std::string p = WriteBack(stored, phone, "ann", "pw").Bytes();
    // The home phone starts at 234 and is 12 wide, so the daytime phone follows directly at 246.
    EXPECT_EQ(p.substr(234, 15), "416-555-0199905");
    // The user name and password in their widths.
    const UserInfoRecord named = WriteBack(stored, info, "anne12345678", "longpassword");
    // Longer entries are cut to what the field returns, 9 characters for the user name and 7 for
    // the password.
    EXPECT_EQ(named.Get(R::UserName), "anne12345");
    EXPECT_EQ(named.Get(R::Password), "longpas");
}

} // namespace
} // namespace corvel::cashier
