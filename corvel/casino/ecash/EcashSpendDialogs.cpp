// Purchase and transfer: one request 102 each, with the purchase PIN and the amount cut to
// the balance. The merchant, the order and the receiving account are shown only.
#include <algorithm>

#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashDialogs.h"
#include "corvel/casino/ecash/EcashIds.h"
#include "corvel/casino/ecash/EcashState.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {
constexpr const char* kMerchants[4] = {"Harbour Lights Gifts", "Corvel Travel Desk", "Quayside Florist",
                                       "Night Market Books"};
constexpr const char* kHiddenMerchantName = "Corvel Gaming Services";
constexpr const char* kOrderNumberText = "100217";
} // namespace

EcashSpendDialog::EcashSpendDialog(UINT templateId, std::string pin)
    : CDialog(templateId, nullptr), pin_(std::move(pin))
{
}

// Sends the smaller of the typed amount and the balance held when OK is pressed. The request
// dialog runs inside this call and reports the outcome itself, so this dialog closes with IDOK
// whether the request was approved, refused or cancelled.
void EcashSpendDialog::OnOK()
{
    CString typed;
    GetDlgItemText(kAmount, typed);
    // A negative balance counts as 0, or the minimum below would send a negative amount. With 2500
    // cents held, a typed 4000 becomes 2500; with -300 held it becomes 0.
    const int64_t balance = std::max<int64_t>(Ecash().balanceCents, 0);
    const int64_t cents = std::min(AmountToCents(static_cast<const char*>(typed)), balance);
    RunEcashRequest(EcashRequest(102, {pin_, std::to_string(cents)}));
    EndDialog(IDOK);
}

EcashPurchaseDialog::EcashPurchaseDialog(std::string pin) : EcashSpendDialog(kPurchaseDialog, std::move(pin))
{
}

BOOL EcashPurchaseDialog::OnInitDialog()
{
    EcashSpendDialog::OnInitDialog();
    if (auto* merchants = static_cast<CComboBox*>(GetDlgItem(kMerchant))) {
        for (const char* m : kMerchants)
            merchants->AddString(m);
        // The list is sorted by its CBS_SORT style, so index 0 is "Corvel Travel Desk", not the
        // first entry of kMerchants.
        merchants->SetCurSel(0);
    }
    SetDlgItemText(kHiddenMerchant, kHiddenMerchantName);
    SetDlgItemText(kOrderNumber, kOrderNumberText);
    return TRUE;
}

EcashTransferDialog::EcashTransferDialog(std::string pin) : EcashSpendDialog(kTransferDialog, std::move(pin))
{
}

} // namespace corvel
