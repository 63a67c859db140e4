// Provisional: the cashier sheet, the card registration and the change of user
// information open nothing until the cashier pages are in.
#include "corvel/casino/ecash/CashierHooks.h"

namespace corvel {

void AddCashierResources(win::ResourceTable&, const CasinoSettings&) {}
void RunCashierSheet(int) {}
void RunCardRegistration() {}
void ChangeUserInformation() {}

} // namespace corvel
