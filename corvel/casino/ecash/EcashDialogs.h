// The Ecash window's dialogs: purchase and transfer (both spend with request 102), the
// balance summary, and the statement it leads to.
#pragma once

#include <string>

#include "platform/afx/afx.h"

namespace corvel {

// The purchase and the transfer: OK sends "MONE102" with the purchase PIN and the typed
// amount cut to the balance through the request dialog; Cancel sends nothing.
class EcashSpendDialog : public afx::CDialog {
public:
    EcashSpendDialog(afx::UINT templateId, std::string pin);
    void OnOK() override;

private:
    std::string pin_;
};

class EcashPurchaseDialog : public EcashSpendDialog {
public:
    explicit EcashPurchaseDialog(std::string pin);
    afx::BOOL OnInitDialog() override;
};

class EcashTransferDialog : public EcashSpendDialog {
public:
    explicit EcashTransferDialog(std::string pin);
};

// MONE118 read into four texts; the results are 100 (current statement), 99 (monthly
// statement) and IDCANCEL (Cancel, a refusal, or no summary in the answer).
class BalanceSummaryDialog : public afx::CDialog {
public:
    BalanceSummaryDialog();
    void DoDataExchange(afx::CDataExchange* dx) override;
    afx::BOOL OnInitDialog() override;

    afx::CString balanceText, depositLimitText, depositsText, withdrawalsText;

protected:
    DECLARE_MESSAGE_MAP()
    void OnMonthly() { EndDialog(99); }
    void OnCurrent() { EndDialog(100); }
};

// The statement for the summary's result: 100 the current one (MONE117), 99 the monthly
// one (MONE119), anything else nothing. The owner takes its boxes.
void ShowStatement(int choice, afx::CWnd* owner);

} // namespace corvel
