// What the Ecash window opens from its buttons, and the one road of every ecash
// transaction request. The cashier sheet, the card registration and the change of user
// information live in cashier/; the request dialog here in ecash/.
#pragma once

#include <string>

#include "platform/ui/resources.h"

namespace corvel {

struct CasinoSettings;

// The dialogs, strings and pictures of the Ecash window and of the cashier pages, added
// to the casino's table when it is made.
void AddEcashResources(win::ResourceTable& table, const CasinoSettings& settings);
void AddCashierResources(win::ResourceTable& table, const CasinoSettings& settings);

// The cashier sheet with the deposit (kDepositKind) or withdrawal (kWithdrawalKind)
// pages, run modally; the kind is in the ecash state before the sheet is made.
void RunCashierSheet(int kind);
// The card registration dialog, run modally.
void RunCardRegistration();
// The registration form as a change of address, then UPDATE on the ecash connection.
void ChangeUserInformation();

// Sends a transaction request once, waits for its outcome in the request dialog, shows
// the outcome box and stores the new balance. Returns the last answer, or "Connection
// lost" / "Cancelled by user"; empty when no request could start (another one is under
// way or the Ecash window is closed).
std::string RunEcashRequest(const std::string& request);

} // namespace corvel
