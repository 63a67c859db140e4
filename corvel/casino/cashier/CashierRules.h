// What the cashier sheet's pages and the card registration decide, without windows: the
// typing filters, the pages a sheet shows and the order Apply runs them in, the texts the
// pages display, every page's checks (the last failing one speaks) and request text.
// Amounts are whole cents; today's date comes in as a parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "corvel/casino/wire/EcashTexts.h"
#include "corvel/casino/wire/UserInfoRecord.h"

namespace corvel {

// The typing filters of every edit field.
bool AllCharsAllowed(std::string_view text, std::string_view allowed);
void KeepAllowedChars(std::string& text, std::string_view allowed);

namespace cashier {

inline constexpr std::string_view kAmountChars = ".0123456789";
inline constexpr std::string_view kDigits = "0123456789";
inline constexpr std::string_view kCapitalsAndDigits = "QWERTYUIOPASDFGHJKLZXCVBNM0123456789";
inline constexpr std::string_view kCardNumberChars = " -0123456789";
inline constexpr std::string_view kPinCheckChars = "0123456789QWERTYUIOPASDFGHJKLZXCVBNM";

// Method codes: the panel's list and the blocks of TERMS.TXT.
enum MethodCode {
    kCardDepositCode = 0,
    kCardWithdrawalCode = 1,
    kChequeDepositCode = 2,
    kChequeWithdrawalCode = 3,
    kWesternUnionCode = 4,
    kWireCode = 5,
    kMoneyOrderDepositCode = 6,
    kPrepaidCode = 7,
    kMoneyOrderWithdrawalCode = 8,
    kMoneyGramCode = 9,
    kMethodCodes = 10
};

// The ten pages, in the order the sheet constructs them.
enum class Page {
    CardDeposit,
    WesternUnion,
    MoneyGram,
    Wire,
    ChequeDeposit,
    MoneyOrderDeposit,
    Prepaid,
    CardWithdrawal,
    ChequeWithdrawal,
    MoneyOrderWithdrawal
};
inline constexpr int kPageCount = 10;

struct PageInfo {
    int dialog;
    int help;
    int picture;
    int method;    // MethodCode
    int stateByte; // EcashAccountState::Method
};
const PageInfo& Info(Page page);

// The pages a sheet of `kind` (kDepositKind or kWithdrawalKind of the ecash state) shows, in order: those
// whose state byte is not 2; the prepaid page only online.
std::vector<Page> PagesShown(int kind, const EcashAccountState& state, bool practice);
// The order the sheet's Apply runs the pages of `kind` in.
const std::vector<Page>& ApplyOrder(int kind);

// The last six characters of the user id; a shorter id whole.
std::string ReferenceNumber(std::string_view userId);
// First name, one blank, last name.
std::string FullName(const UserInfoRecord& info);
// "12.50" for 1250 cents.
std::string DollarText(int64_t cents);

// A failed check: the message (a string of the table, or the text itself when the
// string has no number), its caption's code and the control that gets the focus.
struct Failure {
    int stringId = 0;
    std::string_view text;
    std::string_view code;
    int focus = 0;
    bool operator==(const Failure&) const = default;
};

// Controls of the pages.
namespace ctl {
inline constexpr int kAmount = 1077, kPin = 1096, kName = 1081, kMtcn = 1057, kSenderAccount = 1078,
                     kReceiveNumber = 1160, kTransferDate = 1016, kChequeNumber = 1099, kAccountNumber = 1100,
                     kTeleCheck = 1163, kBranchNumber = 1106, kMoneyOrderNumber = 1107, kSerialNumber = 1107,
                     kPrepaidPin = 1108, kCardType = 1105, kCardNumberDisplay = 1083, kStreet = 1028,
                     kCity = 1014, kState = 1015, kZip = 1016, kCountry = 1017, kRegisterCard = 1031,
                     kChangeAddress = 1102;
// The card registration dialog.
inline constexpr int kCardTypeBox = 1078, kCardNumber = 1083, kBank = 1080, kExpiry = 1061, kCardName = 1081,
                     kBankPhone = 1084, kCurrentType = 1103, kCurrentNumber = 1104, kRegisterApply = 1101;
} // namespace ctl

// The fields a page sends (what the player typed, after the filters).
struct DepositFields {
    std::string amount = {}, pin = {}, name = {}, mtcn = {}, receiveNumber = {}, date = {}, chequeNumber = {},
                accountNumber = {}, branchNumber = {}, moneyOrderNumber = {}, serialNumber = {},
                prepaidPin = {};
    bool teleCheck = false;
};

// Whether the page has enough input to send (its modified rule).
bool DepositModified(Page page, const DepositFields& f);
// The checks of a deposit page's apply step; nullopt when they all pass.
std::optional<Failure> CheckDeposit(Page page, const DepositFields& f);
// The request text of a deposit page.
std::string DepositRequest(Page page, const DepositFields& f);

// The wire transfer date: three numbers separated by "/" (month, day, year), the year
// below 50 in 2000 onwards, below 100 in 1900 onwards; valid from 1996.
bool WireDateValid(std::string_view text);
// Today as the wire page shows it: "%02d/%02d/%02d" of month, day and year mod 100.
std::string WireDateText(int year, int month, int day);

// Whether a deposit page asks the card-only question first.
bool CardOnlyWarning(Page page, const EcashAccountState& state);

// The withdrawal pages.
struct WithdrawalFields {
    std::string name = {}, street = {}, city = {}, state = {}, zip = {}, country = {}, pin = {}, amount = {};
};
// Cheque and money order: the address checks (the last empty one speaks), then the
// amount's minimum (20.00, or the balance below that).
std::optional<Failure> CheckMailedWithdrawal(Page page, const WithdrawalFields& f, int64_t balanceCents);
// Credit card: the PIN (the first failing check speaks), then the minimum.
std::optional<Failure> CheckCardWithdrawal(const WithdrawalFields& f, int64_t balanceCents);
// The amount sent: cut to the balance.
int64_t WithdrawalCents(std::string_view amount, int64_t balanceCents);
// The request text of a withdrawal page for `cents`.
std::string WithdrawalRequest(Page page, const WithdrawalFields& f, int64_t cents);

// Card registration.
struct Today {
    int year;  // full, 2026
    int month; // 1 to 12
};
struct CardFields {
    std::string number, bank, expiry, name, street, city, state, zip, country, phone;
};
// The card in use cannot be replaced while the balance is above T + 1 dollars,
// T = (9 - changes) x 20 dollars, at least 0.
bool CardReplacementRefused(const EcashAccountState& state, int64_t balanceCents);
// The checks of Apply, all evaluated; the last failing speaks. The expiry in `f` is
// reduced to its digits and padded to four by the checks, as the request sends it.
std::optional<Failure> CheckCardRegistration(CardFields& f, Today today);
// "MONE110": number "," expiry "," bank, then name, address and telephone.
std::string CardRegistrationRequest(const CardFields& f);
// After an approved registration: the tail, the type digit and the state byte 4.
void RegisterCard(EcashAccountState& state, std::string_view cardDigits);

} // namespace cashier
} // namespace corvel
