// The card registration dialog "Register/change Credit Card" (192).
#pragma once

#include "corvel/casino/cashier/CashierRules.h"
#include "platform/afx/afx.h"

namespace corvel {

class CardRegistrationDialog : public afx::CDialog {
public:
    explicit CardRegistrationDialog(afx::CWnd* parent = nullptr);
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}

protected:
    DECLARE_MESSAGE_MAP()
    void OnApplyButton();
    void OnChange();
    void OnNumberChange();
    // The current-card box, the name and the address from the ecash state.
    void FillAgain();
    cashier::CardFields ReadFields();
    bool updating_ = false;
};

} // namespace corvel
