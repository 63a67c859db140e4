/*
 * Runs the dialog that registers a payment card for the ecash account. On opening it either shows
 * a message and closes, in practice mode or when the present card may not be replaced, or sets up
 * the fields and fills them from the shared Ecash() state. Apply checks the input locally, sends
 * the request, and records the card only if the answer is an approval. The updating_ flag is set
 * while the code itself writes to the fields, so that OnNumberChange() reacts only to the user.
 */
#include "corvel/casino/cashier/CardRegistration.h"

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/cashier/CashierResources.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashState.h"
#include "platform/media/playsound.h"

namespace corvel {

using namespace afx;
using namespace cashier;

namespace {

std::string ControlText(CWnd* dialog, int id)
{
    CString t;
    dialog->GetDlgItemText(id, t);
    return static_cast<const char*>(t);
}

} // namespace

BEGIN_MESSAGE_MAP(CardRegistrationDialog, CDialog)
ON_BN_CLICKED(ctl::kRegisterApply, OnApplyButton)
ON_BN_CLICKED(ctl::kChangeAddress, OnChange)
ON_EN_CHANGE(ctl::kCardNumber, OnNumberChange)
END_MESSAGE_MAP()

CardRegistrationDialog::CardRegistrationDialog(CWnd* parent) : CDialog(kCardRegistrationDialog, parent) {}

// Both refusals return right after EndDialog(), because that call only marks the dialog as
// finished and the code below would still run.
BOOL CardRegistrationDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    EcashState& e = Ecash();
    if (e.practice) {
        CasinoBox(nullptr, text::kPracticeCard, kStrEcashMessage, " 2009-M0156", MB_OK | MB_ICONINFORMATION);
        EndDialog(IDOK);
        return TRUE;
    }
    if (CardReplacementRefused(e.account, e.balanceCents)) {
        // Type 0 is shown as "Other" in the message instead of the name the account gives.
        const uint8_t type = e.account.CardType();
        const std::string name = type == 0 ? "Other" : e.account.CardTypeName();
        const std::string message = std::string(text::kCardInUse1) + name + " #" +
                                    e.account.MaskedCardNumber() + std::string(text::kCardInUse2);
        CasinoBox(m_hWnd, message.c_str(), kStrEcashMessage, " 2007-M1326", MB_OK | MB_ICONWARNING);
        EndDialog(IDOK);
        return TRUE;
    }
    // EM_LIMITTEXT limits what the user types or pastes, not what SetDlgItemText() writes, so
    // FillAgain() can still put in a longer name.
    const std::pair<int, int> limits[] = {{ctl::kCardNumber, 19},
                                          {ctl::kBank, 20},
                                          {ctl::kExpiry, 5},
                                          {ctl::kCardName, 26},
                                          {ctl::kBankPhone, 12}};
    for (auto [id, limit] : limits)
        SendDlgItemMessage(id, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    if (auto* box = static_cast<CComboBox*>(GetDlgItem(ctl::kCardTypeBox))) {
        for (const char* name : {"Visa", "MasterCard", "American Express", "Other"})
            box->AddString(name);
        box->SetCurSel(0);
    }
    FillAgain();
    return TRUE;
}

// Shows the card on record and the name and address from the user information. The number, bank,
// expiry and phone being typed are left alone, but edits to the name or address are overwritten.
void CardRegistrationDialog::FillAgain()
{
    using R = UserInfoRecord;
    const EcashState& e = Ecash();
    updating_ = true;
    SetDlgItemText(ctl::kCurrentType, e.account.CardTypeName().c_str());
    SetDlgItemText(ctl::kCurrentNumber, e.account.MaskedCardNumber().c_str());
    SetDlgItemText(ctl::kCardName, FullName(e.userInfo).c_str());
    const std::pair<int, R::Index> rows[] = {{ctl::kStreet, R::Street},
                                             {ctl::kCity, R::City},
                                             {ctl::kState, R::State},
                                             {ctl::kZip, R::Zip},
                                             {ctl::kCountry, R::Country}};
    for (auto [id, field] : rows)
        SetDlgItemText(id, e.userInfo.Get(field).c_str());
    updating_ = false;
}

CardFields CardRegistrationDialog::ReadFields()
{
    CardFields f;
    f.number = ControlText(this, ctl::kCardNumber);
    f.bank = ControlText(this, ctl::kBank);
    f.expiry = ControlText(this, ctl::kExpiry);
    f.name = ControlText(this, ctl::kCardName);
    f.street = ControlText(this, ctl::kStreet);
    f.city = ControlText(this, ctl::kCity);
    f.state = ControlText(this, ctl::kState);
    f.zip = ControlText(this, ctl::kZip);
    f.country = ControlText(this, ctl::kCountry);
    f.phone = ControlText(this, ctl::kBankPhone);
    return f;
}

// Removes characters that are not allowed as soon as they appear, whether typed or pasted. When
// nothing has to go, it returns without touching the text, so the caret stays where the user put
// it.
void CardRegistrationDialog::OnNumberChange()
{
    if (updating_)
        return;
    std::string number = ControlText(this, ctl::kCardNumber);
    if (AllCharsAllowed(number, kCardNumberChars))
        return;
    win::MessageBeep(MB_ICONEXCLAMATION);
    KeepAllowedChars(number, kCardNumberChars);
    // Writing the text raises EN_CHANGE again, and the flag stops that nested call. Replacing the
    // text also moves the caret to the start, so an empty selection at the end puts it back: with
    // 4 characters left, from 4 to 4.
    updating_ = true;
    SetDlgItemText(ctl::kCardNumber, number.c_str());
    const int end = static_cast<int>(number.size());
    SendDlgItemMessage(ctl::kCardNumber, EM_SETSEL, static_cast<WPARAM>(end), end);
    updating_ = false;
}

void CardRegistrationDialog::OnChange()
{
    ChangeUserInformation();
    FillAgain();
}

// On a failed check nothing is sent: the message appears, the focus goes to the field at fault and
// the dialog stays open with its input.
void CardRegistrationDialog::OnApplyButton()
{
    CardFields f = ReadFields();
    const CTime now = CTime::GetCurrentTime();
    if (auto fail = CheckCardRegistration(f, Today{now.GetYear(), now.GetMonth()})) {
        CasinoBox(m_hWnd, std::string(fail->text).c_str(), kStrEcashMessage, std::string(fail->code).c_str(),
                  MB_OK | MB_ICONWARNING);
        if (CWnd* c = GetDlgItem(fail->focus))
            GotoDlgCtrl(c);
        return;
    }
    // Done after the check, which sees the number as typed, and before the request, so that the
    // request and the account both get digits only.
    KeepAllowedChars(f.number, kDigits);
    const std::string answer = RunEcashRequest(CardRegistrationRequest(f));
    // Any answer other than an approval leaves the account unchanged and the dialog open for
    // another try.
    if (ReadPollAnswer(answer).kind == PollAnswer::Approved) {
        RegisterCard(Ecash().account, f.number);
        EndDialog(IDOK);
    }
    FillAgain();
    // Puts the digits-only number in the field, with the flag set so that OnNumberChange() does
    // not handle it as typing.
    updating_ = true;
    SetDlgItemText(ctl::kCardNumber, f.number.c_str());
    updating_ = false;
}

} // namespace corvel
