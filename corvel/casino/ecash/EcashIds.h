// Resource ids of the Ecash window, its dialogs and their strings.
#pragma once

#include "platform/afx/afx.h"

namespace corvel::res {

inline constexpr afx::UINT kEcashRequestDialog = 178;
inline constexpr afx::UINT kEcashWindowDialog = 191;
inline constexpr afx::UINT kStatementDialog = 195;
inline constexpr afx::UINT kTransferDialog = 198;
inline constexpr afx::UINT kPurchaseDialog = 199;
inline constexpr afx::UINT kSummaryDialog = 202;

// The request dialog.
inline constexpr int kRequestStatus = 1094, kRequestProgress = 1095;
// Purchase and transfer.
inline constexpr int kMerchant = 1039, kHiddenMerchant = 1142, kOrderNumber = 1055, kAmount = 1077,
                     kToAccount = 1100;
// The balance summary and its results.
inline constexpr int kSummaryBalance = 1155, kSummaryDeposits = 1156, kSummaryWithdrawals = 1157,
                     kSummaryDepositLimit = 1158, kCurrentStatement = 1031, kMonthlyStatement = 1154;
// What the summary dialog ends with, not control ids. BalanceSummaryDialog passes the same numbers
// to EndDialog as literals, so a change here has to be made there too.
inline constexpr int kCurrentStatementResult = 100, kMonthlyStatementResult = 99;
// The statement.
inline constexpr int kPrint = 3, kPrintCodes = 4, kStatementPlace = 1139, kCodesPlace = 1140,
                     kStatementView = 4097;
// In the order of StatementTable's columns, with the heading of the codes last. The ids do not run
// on evenly, and 1142 is also kHiddenMerchant, which works because the two controls sit in
// different dialogs.
inline constexpr int kStatementHeadings[6] = {1137, 1138, 1142, 1143, 1144, 1141};

// Strings and dialogs are kept in separate lists, so 198 and 199 can each name both a dialog and a
// string.
enum : afx::UINT {
    kStrEcashOperations = 102,
    kStrEcashError = 131,
    kStrEcashMessage = 138,
    kStrEcashPractice = 180,
    kStrNoEcashServer = 198,
    kStrNoEcashInfo = 199,
    kStrStatementUser = 235,
    kStrLegendFirst = 236,
    kStrLegendLast = 289,
    kStrFontFace = 1183,
};

} // namespace corvel::res
