// The cashier sheet "ECASH OPERATIONS": one page per payment method the account offers
// for the operation kind and, on its right, the terms panel with the player's name, the
// ecash balance and the terms of the page in front.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "corvel/casino/cashier/CashierPages.h"
#include "corvel/casino/cashier/TermsText.h"
#include "platform/afx/afx.h"

namespace corvel {

class CMainCash;

class TermsPanel : public afx::CWnd {
public:
    // TERMS.TXT of the data folder.
    explicit TermsPanel(CMainCash& sheet);
    std::array<cashier::TermsRecord, cashier::kTermsRecords> records;
    std::vector<int> methods; // the method code of each page the sheet shows, in order
    // The record of the page in front (null when none).
    const cashier::TermsRecord* FrontRecord() const;

protected:
    DECLARE_MESSAGE_MAP()
    void OnPaint();
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }

private:
    CMainCash& sheet_;
};

class CMainCash : public afx::CPropertySheet {
public:
    // The ten pages; those the account offers for `kind` are added.
    explicit CMainCash(int kind, afx::CWnd* parent = nullptr);
    ~CMainCash() override;
    afx::BOOL OnInitDialog() override;
    // Redraws the panel at once (the balance may have changed, or the page in front).
    void RedrawPanel();
    CashierPage& PageOf(cashier::Page page) { return *pages_[static_cast<size_t>(page)]; }
    int Kind() const { return kind_; }
    TermsPanel panel;

    // Apply: the pages in the order of the kind, stopping at the first that refuses.
    bool ApplyInOrder();

protected:
    DECLARE_MESSAGE_MAP()
    void OnApplyNow() { ApplyInOrder(); }
    void OnHelpCommand();
    void OnPaint();

private:
    int kind_;
    std::array<std::unique_ptr<CashierPage>, cashier::kPageCount> pages_;
};

} // namespace corvel
