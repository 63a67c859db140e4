// The deposit pages: credit card, Western Union, MoneyGram, wire transfer, cheque, money
// order and prepaid card.
#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/cashier/CashierPages.h"
#include "corvel/casino/cashier/CashierResources.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashState.h"

namespace corvel {

using namespace afx;
using namespace cashier;
using A = LabelAlign;

// Credit card.

BEGIN_MESSAGE_MAP(CCCDepo, CashierPage)
ON_BN_CLICKED(ctl::kRegisterCard, OnRegisterCard)
ON_BN_CLICKED(ctl::kChangeAddress, OnChangeAddress)
END_MESSAGE_MAP()

CCCDepo::CCCDepo() : CashierPage(Page::CardDeposit)
{
    // Each entry points at a string inside this page's own f_, so the page must not be copied or
    // moved while the entries are in use.
    fields_ = {{ctl::kAmount, 6, kAmountChars, &f_.amount}, {ctl::kPin, 6, {}, &f_.pin}};
    labels_ = {{1119, A::Left},  {1118, A::Left},  {1111, A::Right}, {1112, A::Right}, {1115, A::Right},
               {1114, A::Right}, {1113, A::Right}, {1117, A::Right}, {1116, A::Right}, {1120, A::Right}};
}

void CCCDepo::Fill()
{
    ShowCard(ctl::kCardType, ctl::kCardNumberDisplay);
    ShowAddress();
}

void CCCDepo::BeforeEdit(int id)
{
    // This is a notice only: the function returns nothing, so the player can go on typing an
    // amount. Practice play skips it.
    if (id == ctl::kAmount && Ecash().account.MethodState(EcashAccountState::CardDeposit) == 0 &&
        !Ecash().practice)
        CasinoBox(m_hWnd, text::kRegisterYourCard, kStrEcashMessage, " 2002-M0092", MB_OK);
}

// The steps run from cheapest to final: field checks, the card-only question, the debit question,
// then the request. Any refusal leaves before the request and the state change, so the page can be
// applied again.
bool CCCDepo::Send()
{
    if (Fails(CheckDeposit(Page::CardDeposit, f_)) || !CardOnlyConfirmed())
        return false;
    if (!Ecash().practice) {
        const std::string question = std::string(text::kDebitQuestion1) +
                                     DollarText(AmountToCents(f_.amount)) +
                                     std::string(text::kDebitQuestion2);
        if (CasinoBox(m_hWnd, question.c_str(), kStrEcashMessage, " 2003-M0227",
                      MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
            return false;
    }
    Request(DepositRequest(Page::CardDeposit, f_));
    // Both CardOnlyWarning and CardReplacementRefused read this state: from now on the balance
    // limit on replacing the card applies, and the other deposit pages may ask the card-only
    // question.
    Ecash().account.SetMethodState(EcashAccountState::CardDeposit, 1);
    return true;
}

void CCCDepo::OnRegisterCard()
{
    RunCardRegistration();
    // Runs whatever the outcome of the registration, since no result is looked at here; it brings
    // the card display up to date.
    Fill();
    if (CWnd* amount = GetDlgItem(ctl::kAmount))
        GotoDlgCtrl(amount);
}

void CCCDepo::OnChangeAddress()
{
    // Returns no result either. After an approved change Ecash().userInfo holds the new record,
    // and after a cancelled one the refill simply shows the old data.
    ChangeUserInformation();
    Fill();
}

// The other deposit pages.

DepositPage::DepositPage(cashier::Page page) : CashierPage(page)
{
    // A page not listed here gets neither fields nor labels.
    switch (page) {
    case Page::WesternUnion:
        // The ten characters given for the MTCN equal the length DepositModified demands. sender_
        // lies outside f_, so DepositRequest never receives it.
        fields_ = {{ctl::kAmount, 4, kAmountChars, &f_.amount},
                   {ctl::kMtcn, 10, kDigits, &f_.mtcn},
                   {ctl::kName, 26, {}, &f_.name},
                   {ctl::kSenderAccount, 10, {}, &sender_, kRestored}};
        labels_ = {{1129, A::Centred}, {1130, A::Centred}, {1118, A::Right},   {1121, A::Right},
                   {1133, A::Right},   {1117, A::Right},   {1126, A::Wrapped}, {1097, A::Wrapped},
                   {1131, A::Wrapped}, {1132, A::Wrapped}, {1127, A::Wrapped}};
        break;
    case Page::MoneyGram:
        fields_ = {{ctl::kAmount, 4, kAmountChars, &f_.amount},
                   {ctl::kReceiveNumber, 8, kCapitalsAndDigits, &f_.receiveNumber, kCapitals},
                   {ctl::kName, 26, {}, &f_.name},
                   {ctl::kSenderAccount, 10, {}, &sender_, kRestored}};
        labels_ = {{1118, A::Right},   {1129, A::Right},   {1161, A::Right},   {1130, A::Right},
                   {1135, A::Right},   {1121, A::Right},   {1159, A::Right},   {1117, A::Right},
                   {1126, A::Wrapped}, {1097, A::Wrapped}, {1131, A::Wrapped}, {1132, A::Wrapped}};
        break;
    case Page::Wire:
        fields_ = {{ctl::kAmount, 6, kAmountChars, &f_.amount},
                   {ctl::kName, 26, {}, &f_.name},
                   {ctl::kTransferDate, 10, {}, &f_.date}};
        labels_ = {{1138, A::Left},    {1134, A::Centred}, {1123, A::Centred}, {1124, A::Centred},
                   {1136, A::Centred}, {1139, A::Centred}, {1121, A::Centred}, {1117, A::Centred},
                   {1137, A::Centred}, {1126, A::Wrapped}, {1098, A::Wrapped}};
        break;
    case Page::ChequeDeposit:
        fields_ = {{ctl::kAmount, 6, kAmountChars, &f_.amount},
                   {ctl::kName, 26, {}, &f_.name},
                   {ctl::kChequeNumber, 6, kDigits, &f_.chequeNumber},
                   {ctl::kAccountNumber, 10, {}, &f_.accountNumber}};
        labels_ = {{1122, A::Left},  {1164, A::Left},  {1121, A::Right},   {1124, A::Right},
                   {1123, A::Right}, {1117, A::Right}, {1126, A::Wrapped}, {1098, A::Wrapped}};
        break;
    case Page::MoneyOrderDeposit:
        fields_ = {{ctl::kAmount, 6, kAmountChars, &f_.amount},
                   {ctl::kBranchNumber, 10, kDigits, &f_.branchNumber},
                   {ctl::kName, 26, {}, &f_.name},
                   {ctl::kMoneyOrderNumber, 6, {}, &f_.moneyOrderNumber}};
        labels_ = {{1122, A::Left},  {1121, A::Right},   {1124, A::Right},  {1123, A::Right},
                   {1117, A::Right}, {1126, A::Wrapped}, {1098, A::Wrapped}};
        break;
    case Page::Prepaid:
        // The 8 and 12 match the exact lengths CheckDeposit requires; changing one side alone
        // would make every entry fail.
        fields_ = {{ctl::kSerialNumber, 8, kDigits, &f_.serialNumber},
                   {ctl::kPrepaidPin, 12, kDigits, &f_.prepaidPin}};
        labels_ = {{1128, A::Left}, {1127, A::Right}, {1120, A::Right}};
        break;
    default:
        break;
    }
}

void DepositPage::Fill()
{
    const EcashState& e = Ecash();
    const PaymentTexts& p = e.paymentTexts;
    auto show = [&](int id, int text) { SetDlgItemText(id, p.Text(text).c_str()); };
    // Replaces a name typed earlier with the one on record each time the page is filled. The
    // prepaid page has no name field.
    if (Which() != Page::Prepaid)
        f_.name = FullName(e.userInfo);
    sender_ = reference_;
    // The payment texts are addressed by fixed number: 0 and 1 Western Union, 2 to 8 wire, 9
    // cheque, 10 money order, 11 to 14 MoneyGram.
    switch (Which()) {
    case Page::WesternUnion:
        show(1129, 0);
        show(1130, 1);
        break;
    case Page::MoneyGram:
        show(1129, 11);
        show(1130, 12);
        show(1161, 13);
        show(1135, 14);
        break;
    case Page::Wire: {
        // Today by the local clock, as a starting value the player may overwrite; CheckDeposit
        // judges whatever is there at Send.
        const CTime now = CTime::GetCurrentTime();
        f_.date = WireDateText(now.GetYear(), now.GetMonth(), now.GetDay());
        show(1126, 2);
        // The control ids are not consecutive but the texts are, so the order of this array is the
        // mapping: 1138 gets text 3 and 1139 gets text 8.
        const int bank[6] = {1138, 1134, 1123, 1124, 1136, 1139};
        for (int i = 0; i < 6; ++i)
            show(bank[i], 3 + i);
        SetDlgItemText(1098, (std::string(text::kWireReference) + reference_).c_str());
        break;
    }
    case Page::ChequeDeposit:
        show(1126, 9);
        SetDlgItemText(1098, (std::string(text::kChequeReference) + reference_).c_str());
        break;
    case Page::MoneyOrderDeposit:
        show(1126, 10);
        SetDlgItemText(1098, (std::string(text::kMoneyOrderReference) + reference_).c_str());
        break;
    default:
        break;
    }
}

bool DepositPage::Send()
{
    // The tick box has no entry in fields_, so it is read here, before DepositRequest turns it
    // into "1" or "0".
    if (Which() == Page::ChequeDeposit)
        f_.teleCheck = IsDlgButtonChecked(ctl::kTeleCheck) == BST_CHECKED;
    // The card-only question is asked only once the fields pass, so a player is not asked to
    // confirm a deposit that would be refused anyway.
    if (Fails(CheckDeposit(Which(), f_)) || !CardOnlyConfirmed())
        return false;
    Request(DepositRequest(Which(), f_));
    return true;
}

void DepositPage::Emptied()
{
    // Clears one field that DepositModified requires, which is enough to make the page count as
    // unmodified. The other entries, such as the name or the serial number, stay in place.
    if (Which() == Page::Prepaid)
        f_.prepaidPin.clear();
    else
        f_.amount.clear();
}

} // namespace corvel
