// The cashier sheet's pages: what every page shares (its fields with their limits and
// filters, the edit and apply steps, the background picture and the painted labels), the
// seven deposit pages and the three withdrawal pages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "corvel/casino/cashier/CashierRules.h"
#include "corvel/casino/cashier/TermsText.h"
#include "corvel/casino/pictures/DibBitmap.h"
#include "platform/afx/afx.h"

namespace corvel {

class CMainCash;

class CashierPage : public afx::CPropertyPage {
public:
    explicit CashierPage(cashier::Page page);
    ~CashierPage() override;
    cashier::Page Which() const { return page_; }
    const cashier::PageInfo& Info() const { return cashier::Info(page_); }

    afx::BOOL OnInitDialog() override;
    afx::BOOL OnSetActive() override;
    // The shared apply step: unmodified pages pass; else the checks, the request, the
    // panel redrawn, the amount (or PIN) emptied and the flag cleared.
    afx::BOOL OnApply() override;
    // The background picture; made on first need.
    void LoadPicture();
    std::unique_ptr<CDibBitmap> picture;

protected:
    DECLARE_MESSAGE_MAP()
    enum FieldFlag : unsigned {
        kCapitals = 1,   // typed letters become capitals
        kKeepCaret = 2,  // removing characters keeps the caret in its place
        kRestored = 4,   // any edit beeps and writes the reference number back
        kNoModified = 8, // the field's edits leave the modified flag alone
    };
    struct Field {
        int id;
        int limit;
        std::string_view allowed; // empty: every character
        std::string* text;
        unsigned flags = 0;
    };
    struct Label {
        int id;
        cashier::LabelAlign align;
    };
    std::vector<Field> fields_;
    std::vector<Label> labels_;

    // Initial values of the members and the label texts the page sets.
    virtual void Fill() {}
    // The page's modified rule over its members.
    virtual bool ModifiedNow() const = 0;
    // Before the shared edit step of a field (the credit card page's register box).
    virtual void BeforeEdit(int) {}
    // The checks, questions and request; false keeps the sheet open.
    virtual bool Send() = 0;
    // What a request empties.
    virtual void Emptied() = 0;

    // Shows a failed check under "Ecash Message" + its code, focus on its field.
    void ShowFailure(const cashier::Failure& f);
    bool Fails(const std::optional<cashier::Failure>& f);
    // The card-only question when the rule asks it; false on Cancel.
    bool CardOnlyConfirmed();
    std::string Request(const std::string& text);

    void ReadFields();
    void WriteFields();
    void EditChanged(int id);
    afx::BOOL OnCommand(afx::WPARAM wParam, afx::LPARAM lParam) override;
    void OnPaint();
    afx::BOOL OnEraseBkgnd(afx::CDC* dc);
    // Display controls filled from the card data and the user information.
    void ShowCard(int typeId, int numberId);
    void ShowAddress();
    std::string reference_;
    std::string sender_; // the sender's account number: the reference, restored after any edit
    bool updating_ = false;

private:
    cashier::Page page_;
    bool pictureTried_ = false;
};

// Deposit pages.

class CCCDepo : public CashierPage {
public:
    CCCDepo();

protected:
    DECLARE_MESSAGE_MAP()
    void Fill() override;
    bool ModifiedNow() const override { return !f_.amount.empty(); }
    void BeforeEdit(int id) override;
    bool Send() override;
    void Emptied() override { f_.amount.clear(); }
    void OnRegisterCard();
    void OnChangeAddress();
    cashier::DepositFields f_;
};

// The Western Union, MoneyGram, wire, cheque, money order and prepaid card pages: one
// class over the rules of their page.
class DepositPage : public CashierPage {
public:
    explicit DepositPage(cashier::Page page);

protected:
    void Fill() override;
    bool ModifiedNow() const override { return cashier::DepositModified(Which(), f_); }
    bool Send() override;
    void Emptied() override;
    cashier::DepositFields f_;
};

using CWesternDepo = DepositPage;
using CMoneyGramDepo = DepositPage;
using CWireDepo = DepositPage;
using CChequeDepo = DepositPage;
using CMoneyOrderDepo = DepositPage;
using CPrepaidCard = DepositPage;

// Withdrawal pages: by cheque and by money order (the address and the amount), and by
// credit card.
class MailedWithdrawalPage : public CashierPage {
public:
    explicit MailedWithdrawalPage(cashier::Page page);

protected:
    void Fill() override;
    bool ModifiedNow() const override { return !f_.amount.empty(); }
    bool Send() override;
    void Emptied() override { f_.amount.clear(); }
    cashier::WithdrawalFields f_;
};
using CChequeWith = MailedWithdrawalPage;
using CMoneyOrderWith = MailedWithdrawalPage;

class CCrediCardWith : public CashierPage {
public:
    CCrediCardWith();

protected:
    void Fill() override;
    bool ModifiedNow() const override { return true; }
    bool Send() override;
    void Emptied() override { f_.amount.clear(); }
    cashier::WithdrawalFields f_;
};

// Whether the withdrawal amount and the limit let the request go; shows the limit box.
bool WithinWithdrawalLimit(int64_t cents);

} // namespace corvel
