// The cashier's string ids and fixed texts; AddCashierResources (ecash/CashierHooks.h)
// adds the strings and the templates of the pages and of the card registration dialog to
// the casino's table.
#pragma once

#include <string_view>

#include "platform/afx/afx.h"

namespace corvel {

namespace cashier {

// The template in CashierResources.cpp takes its id from this constant; the sheet's page templates
// have theirs written there as numbers.
inline constexpr afx::UINT kCardRegistrationDialog = 192;

// Only strings that code refers to by name are listed; the table holds further ones under bare
// numbers, so check it before choosing a new id.
enum : afx::UINT {
    kStrSheetCaption = 102,
    kStrEcashError = 131,
    kStrEcashMessage = 138,
    kStrNewPin = 211,
    kStrUpdated = 212,
    kStrChangeOfAddress = 292,
    kStrChangeWarning = 293,
    kStrTermsHeading = 1177,
    // First of five consecutive ids. The table writes them out as numbers, so changing this
    // constant alone would not move the strings.
    kStrTermsLabels = 1178, // 1178 to 1182
    kStrPanelFace = 1183,
    kStrDepositCaption = 1194,
    kStrWithdrawCaption = 1195,
    kStrNameInUse = 1199,
};

// Texts the pages show that have no string of their own.
namespace text {
// Shown with OK and Cancel by CardOnlyConfirmed, where only OK counts as yes.
inline constexpr const char* kCardOnly = "If you proceed with this transaction, you will be able to withdraw "
                                         "only the current funds using the original "
                                         "card used to purchase the funds. Proceed?";
inline constexpr const char* kRegisterYourCard = "Please register your credit card";
// The amount goes between the two parts: the first ends in the dollar sign and the second begins
// with the space that follows the number.
inline constexpr std::string_view kDebitQuestion1 = "You have requested that $";
inline constexpr std::string_view kDebitQuestion2 = " be debited from your Visa account and deposited to "
                                                    "your Ecash account. \r\n\r\nAre you sure that you wish "
                                                    "that request processed?";
// WithinWithdrawalLimit appends the whole dollars and a full stop, so the text ends right after
// the dollar sign.
inline constexpr std::string_view kLimitExceeded = "Withdrawal limit exceeded.\r\nYour withdrawal limit is $";
// Ends in a space, unlike the cheque and money order texts below, which end at the # sign.
inline constexpr std::string_view kWireReference =
    "In the Details of Payment field of the Wire Transfer form please specify this reference# ";
inline constexpr std::string_view kChequeReference =
    "In the MEMO field of the cheque and on the back of it please specify this reference #";
inline constexpr std::string_view kMoneyOrderReference =
    "In the MEMO field of the money order please specify this reference #";
inline constexpr const char* kPracticeCard =
    "You are playing in Practice Mode and do not need to register your "
    "credit card to receive casino credits.";
// The spaces at the inner ends of the two parts separate them from what is put between.
inline constexpr std::string_view kCardInUse1 = "You have already assigned ";
inline constexpr std::string_view kCardInUse2 = " to your Ecash account.\r\nYou may either continue to use "
                                                "this card, or may settle this account and replace "
                                                "it with different Credit Card";
} // namespace text

} // namespace cashier
} // namespace corvel
