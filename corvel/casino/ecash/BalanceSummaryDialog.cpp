/*
 * Asks for the account summary as the dialog opens and shows its four amounts, or closes at once
 * when there is nothing to show. The texts go from the answer into the members, and from there
 * through DoDataExchange to the controls.
 */
#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/ecash/EcashAnswers.h"
#include "corvel/casino/ecash/EcashDialogs.h"
#include "corvel/casino/ecash/EcashIds.h"
#include "corvel/casino/ecash/EcashState.h"

namespace corvel {

using namespace afx;
using namespace res;

BEGIN_MESSAGE_MAP(BalanceSummaryDialog, CDialog)
ON_BN_CLICKED(kMonthlyStatement, OnMonthly)
ON_BN_CLICKED(kCurrentStatement, OnCurrent)
END_MESSAGE_MAP()

BalanceSummaryDialog::BalanceSummaryDialog() : CDialog(kSummaryDialog, nullptr) {}

void BalanceSummaryDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, kSummaryBalance, balanceText);
    DDX_Text(dx, kSummaryDepositLimit, depositLimitText);
    DDX_Text(dx, kSummaryDeposits, depositsText);
    DDX_Text(dx, kSummaryWithdrawals, withdrawalsText);
}

BOOL BalanceSummaryDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // A missing answer is read as an empty text, so ReadSummary alone decides what counts as a
    // summary.
    const std::optional<SummaryTexts> s = ReadSummary(Ecash().Ask("MONE118").value_or(std::string()));
    if (!s) {
        // Ending the dialog during its initialisation closes it before it appears.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    if (s->refused) {
        win::MessageBox(m_hWnd, s->message.c_str(), "Ecash Message 2016-M1859", MB_OK | MB_ICONERROR);
        EndDialog(IDCANCEL);
        return TRUE;
    }
    balanceText = s->balance.c_str();
    depositsText = s->deposits.c_str();
    withdrawalsText = s->withdrawals.c_str();
    depositLimitText = s->depositLimit.c_str();
    // The base class has already run the exchange with the members still unset, so it has to run
    // again to show the amounts.
    UpdateData(FALSE);
    return TRUE;
}

} // namespace corvel
