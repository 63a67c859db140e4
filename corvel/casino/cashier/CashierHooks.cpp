// What the Ecash window opens from its buttons: the cashier sheet and the card
// registration (the change of user information is in ChangeUserInformation.cpp).
#include "corvel/casino/ecash/CashierHooks.h"

#include "corvel/casino/cashier/CardRegistration.h"
#include "corvel/casino/cashier/MainCash.h"
#include "corvel/casino/ecash/EcashState.h"

namespace corvel {

void RunCashierSheet(int kind)
{
    EcashState& e = Ecash();
    e.operationKind = kind;
    CMainCash sheet(kind);
    e.currentSheet = &sheet;
    sheet.DoModal();
    e.currentSheet = nullptr;
}

void RunCardRegistration()
{
    CardRegistrationDialog dialog;
    dialog.DoModal();
}

} // namespace corvel
