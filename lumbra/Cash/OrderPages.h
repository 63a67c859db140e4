// The seven pages of the order dialog: the text items of each (into the OrderTypeTable's
// page items) and the ids of the controls the pages make. The texts that are the casino
// operator's own (its postal address, banks, Western Union receiver, web pointers) and the
// introductions and steps in the cashier's wording are strings of the string table.
#pragma once

#include <functional>
#include <string>

#include "lumbra/Cash/OrderTypes.h"
#include "platform/kernel/types.h"

namespace lumbra::cash {

// Controls of the pages (106, 109 and 110 are the ids the pages have always had).
inline constexpr int kIdPin = 106;
inline constexpr int kIdBankList = 109;
inline constexpr int kIdRequestCode = 110;
inline constexpr int kIdAmount = 1200;
inline constexpr int kIdCardType = 1201;
inline constexpr int kIdExpDate = 1202;
inline constexpr int kIdCardNo = 1203;
inline constexpr int kIdHolder = 1204;
inline constexpr int kIdSecurityCode = 1205;
inline constexpr int kIdBankCode = 1210;
inline constexpr int kIdSwift = 1211;
inline constexpr int kIdRouting = 1212;
inline constexpr int kIdAba = 1213;
inline constexpr int kIdAccountNo = 1214;
inline constexpr int kIdAccountName = 1215;
inline constexpr int kIdBankName = 1216;
inline constexpr int kIdBankAddress1 = 1217; // 2 and 3 follow
inline constexpr int kIdBankZip = 1220;
inline constexpr int kIdBankTown = 1221;
inline constexpr int kIdBankState = 1222;
inline constexpr int kIdBankCountry = 1223;

// The dialog's own controls.
inline constexpr int kIdTabs = 1024;
inline constexpr int kIdHelp = 9;

// Strings of the cashier's table.
enum CashierString : win::UINT {
    kStrCardIntro = 2001,
    kStrWireStep1 = 2002,
    kStrWireStep2 = 2003,
    kStrQuickPayIntro = 2004,
    kStrQuickPayStep3 = 2005,
    kStrMoneyTransferStep1 = 2006,
    kStrMoneyTransferStep3 = 2007,
    kStrPostalAddress = 2101,
    kStrBankList = 2102,
    kStrQuickPayReceiver = 2103,
};

// The text of a string id (the program's string table).
using StringLoader = std::function<std::string(win::UINT id)>;

// Every page's items, in drawing order (x, y from the page rectangle, style 1 normal or
// 2 bold); the role texts come from `load`.
void FillPageItems(OrderTypeTable& table, const StringLoader& load);

// The IMPORTANT text shown when the player asks for a new security code.
extern const char* const kSecurityCodeWarning;

} // namespace lumbra::cash
