// The withdrawal pages: by cheque, by money order and by credit card.
#include "corvel/casino/cashier/CashierPages.h"
#include "corvel/casino/ecash/EcashState.h"

namespace corvel {

using namespace afx;
using namespace cashier;
using A = LabelAlign;

// Serves both the cheque and the money order; Which() later tells the checks and the request which
// one it is.
MailedWithdrawalPage::MailedWithdrawalPage(cashier::Page page) : CashierPage(page)
{
    // Each row ties a control to a member of f_ by its address, so the rows are valid only as long
    // as this page object.
    fields_ = {{ctl::kName, 26, {}, &f_.name},
               {ctl::kStreet, 50, {}, &f_.street},
               {ctl::kCity, 30, {}, &f_.city},
               {ctl::kState, 16, {}, &f_.state},
               {ctl::kZip, 10, {}, &f_.zip},
               {ctl::kCountry, 20, {}, &f_.country},
               {ctl::kPin, 6, kDigits, &f_.pin, kNoModified},
               {ctl::kAmount, 6, kAmountChars, &f_.amount}};
    labels_ = {{1118, A::Left},  {1121, A::Right}, {1115, A::Right}, {1114, A::Right},  {1113, A::Right},
               {1120, A::Right}, {1117, A::Right}, {1116, A::Right}, {1148, A::Wrapped}};
}

void MailedWithdrawalPage::Fill()
{
    using R = UserInfoRecord;
    const UserInfoRecord& u = Ecash().userInfo;
    // The form starts from the user record, but Send works with f_ and does not write back to that
    // record.
    f_.name = FullName(u);
    f_.street = u.Get(R::Street);
    f_.city = u.Get(R::City);
    f_.state = u.Get(R::State);
    f_.zip = u.Get(R::Zip);
    f_.country = u.Get(R::Country);
    const uint8_t card = Ecash().account.MethodState(EcashAccountState::CardDeposit);
    // Card deposit states 1 to 3 lock the amount field; 0, 4 and above leave it open.
    if (card >= 1 && card <= 3)
        if (CWnd* amount = GetDlgItem(ctl::kAmount))
            amount->EnableWindow(FALSE);
}

// The balance is read once, so the check and the conversion work from the same figure. The limit
// is tested on the converted cents, and a failure at either step returns false before any request
// goes out.
bool MailedWithdrawalPage::Send()
{
    const int64_t balance = Ecash().balanceCents;
    if (Fails(CheckMailedWithdrawal(Which(), f_, balance)))
        return false;
    const int64_t cents = WithdrawalCents(f_.amount, balance);
    if (!WithinWithdrawalLimit(cents))
        return false;
    Request(WithdrawalRequest(Which(), f_, cents));
    return true;
}

CCrediCardWith::CCrediCardWith() : CashierPage(Page::CardWithdrawal)
{
    fields_ = {{ctl::kPin, 6, kDigits, &f_.pin, kKeepCaret | kNoModified}, {ctl::kAmount, 6, {}, &f_.amount}};
    labels_ = {{1119, A::Left}, {1117, A::Right}, {1112, A::Right}, {1120, A::Right}, {1148, A::Wrapped}};
}

void CCrediCardWith::Fill()
{
    // Only the card is shown here; the PIN and the amount are left for the player to enter.
    ShowCard(ctl::kCardType, ctl::kCardNumberDisplay);
}

// The same steps as for the mailed withdrawals, with the page fixed and the card's own check.
bool CCrediCardWith::Send()
{
    const int64_t balance = Ecash().balanceCents;
    if (Fails(CheckCardWithdrawal(f_, balance)))
        return false;
    const int64_t cents = WithdrawalCents(f_.amount, balance);
    if (!WithinWithdrawalLimit(cents))
        return false;
    Request(WithdrawalRequest(Page::CardWithdrawal, f_, cents));
    return true;
}

} // namespace corvel
