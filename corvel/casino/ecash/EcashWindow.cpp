/*
 * Runs the cashier as a modal dialog that holds its own server connection while it is open.
 * OnInitDialog connects, logs in, loads the account and then builds the picture face. A failure in
 * one of the earlier steps ends the dialog before the face exists, so painting, clicks and palette
 * messages first test for a missing face or palette. Clicks open further dialogs, after which the
 * shared EcashState decides whether the Withdraw and Summary buttons change. Free takes the parts
 * down in a fixed order, from OnDestroy and again from the destructor.
 */
#include "corvel/casino/ecash/EcashWindow.h"

#include "corvel/casino/InteriorDialog.h"
#include "corvel/casino/PaletteWindow.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/casino_layout.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashDialogs.h"
#include "corvel/casino/ecash/EcashIds.h"
#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/TextSlices.h"

namespace corvel {

using namespace afx;
using namespace res;
namespace L = layout;

void RunEcashWindow(CWnd* lobby)
{
    CasinoSession* s = Session();
    if (!s)
        return;
    EcashWindow window(*s, lobby);
    window.DoModal();
}

BEGIN_MESSAGE_MAP(EcashWindow, CDialog)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_DESTROY()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONUP()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
END_MESSAGE_MAP()

EcashWindow::EcashWindow(CasinoSession& session, CWnd* parent)
    : CDialog(kEcashWindowDialog, parent), s_(session)
{
}

EcashWindow::~EcashWindow()
{
    // The members cannot be left to delete themselves: in reverse declaration order the practice
    // server and account would go before the connection that points to the server. After OnDestroy
    // this second call finds empty pointers and changes nothing.
    Free();
}

int EcashWindow::OnCreate(LPCREATESTRUCT cs)
{
    palette_ = nullptr;
    return 0;
}

BOOL EcashWindow::OnInitDialog()
{
    CDialog::OnInitDialog();
    EcashState& e = Ecash();
    // The wait cursor covers Connect; the old one is back before an error box can appear.
    HCURSOR old = win::SetCursor(win::LoadCursor(nullptr, win::IDC_WAIT));
    connection_ = std::make_unique<MessageProcessor>();
    connection_->Connect(s_.casinoAddress, s_.casinoPort);
    win::SetCursor(old);
    // Practice mode is known once Connect has returned. The objects are linked by plain pointers,
    // connection to server and server to account, while this window owns all three.
    if (connection_->localMode) {
        practiceAccount_ = std::make_unique<CFileAccount>(s_.recordFilePath, s_.userName);
        practiceServer_ = std::make_unique<CLocalEcashServer>(practiceAccount_.get());
        connection_->localServer = practiceServer_.get();
    }
    connection_->SetRecordFilePath(s_.recordFilePath);
    // The shared state must be set before Login and LoadAccount: the first opens a Request on it,
    // the second branches on e.practice.
    e.connection = connection_.get();
    e.practice = connection_->localMode != 0;
    if (!connection_->connected) {
        CasinoBox(m_hWnd, Str(kStrNoEcashServer), kStrCommunicationError, " 1010-M0714",
                  MB_OK | MB_ICONERROR);
        // Leaving without Build keeps face_ null. The TRUE returned from here concerns keyboard
        // focus, not success.
        EndDialog(0);
        return TRUE;
    }
    if (!Login() || !LoadAccount()) {
        EndDialog(0);
        return TRUE;
    }
    Build();
    return TRUE;
}

bool EcashWindow::Login()
{
    MessageProcessor& p = *connection_;
    EcashState& e = Ecash();
    const std::string id = p.recordFile ? p.recordFile->FindId(s_.userName) : std::string();
    // Two messages go out under different key selections, CONNECT under "login" and the password
    // under the user's name, and one answer is read for both.
    p.SelectKey("login", 1);
    std::string answer;
    {
        // The inner block ends the Request before the error box below starts its own message loop.
        EcashState::Request request(e);
        p.Send("CONNECT " + id + VersionText(s_.settings.source));
        p.SelectKey(s_.userName, 2);
        p.Send(s_.casinoPassword);
        p.Receive(answer);
    }
    if (Contains(answer, "ABORT") || !p.connected) {
        CasinoBox(m_hWnd, std::string(Tail(answer, 6)).c_str(), kStrCommunicationError, " 1011-M0727",
                  MB_OK | MB_ICONERROR);
        return false;
    }
    // The text after the first comma is the key, cut at 1024 characters: "OK,ABCD" gives "ABCD".
    // An answer without a comma is taken whole.
    const size_t comma = answer.find(',');
    const std::string key = (comma == std::string::npos ? answer : answer.substr(comma + 1)).substr(0, 1024);
    if (!p.localMode && p.recordFile)
        p.recordFile->UpdateField(s_.userName, key, 1);
    p.SelectKey(s_.userName, 1);
    return true;
}

bool EcashWindow::LoadAccount()
{
    EcashState& e = Ecash();
    if (e.practice) {
        PlayVoice("voices\\f84.wav");
        CasinoBox(m_hWnd, Str(kStrEcashPractice), kStrEcashMessage, " 2008-M1003", MB_OK | MB_ICONWARNING);
        e.LoadPractice();
    } else {
        PlayVoice("voices\\f83.wav");
        e.userInfo = UserInfoRecord::FromAnswer(e.Ask("RETRIEVE").value_or(std::string()));
        // Must follow the assignment above, which replaces the whole record.
        e.userInfo.Set(UserInfoRecord::Password, s_.casinoPassword);
        const std::string state = e.Ask("MONE195").value_or(std::string());
        if (!e.LoadAccount(state)) {
            CasinoBox(m_hWnd, Str(kStrNoEcashInfo), kStrCommunicationError, " 1012-M0755",
                      MB_OK | MB_ICONERROR);
            return false;
        }
        if (e.account.HasMessage())
            CasinoBox(m_hWnd, EcashAccountState::Message(state).c_str(), kStrEcashMessage, " 2012-M0763",
                      MB_OK | MB_ICONWARNING);
    }
    // Stays without a value in practice mode, while an online request that fails gives an empty
    // string, so LoadPaymentTexts can tell the two cases apart.
    std::optional<std::string> texts;
    if (!e.practice)
        texts = e.Ask("MONE196").value_or(std::string());
    e.LoadPaymentTexts(s_.settings.paymentDetails, texts);
    e.LoadBalance(e.Ask("ACCNT").value_or(std::string()));
    return true;
}

void EcashWindow::Build()
{
    EcashState& e = Ecash();
    CClientDC dc(this);
    face_ = std::make_unique<CDibBitmap>(&dc, L::kEcashFaceFile, nullptr);
    // Borrowed from the face, so it is valid only as long as face_ lives.
    palette_ = face_->palette;
    RealizeWindowPalette(this, palette_);
    const int w = face_->width > 0 ? face_->width : L::kEcashFace.width;
    const int h = face_->height > 0 ? face_->height : L::kEcashFace.height;
    CRect outer, inner;
    GetWindowRect(&outer);
    GetClientRect(&inner);
    // The client area must match the picture, so the frame's share is added: for a 640 wide
    // picture, an outer width of 206 and an inner width of 200 give 646. Centring comes afterwards
    // because it depends on the final size.
    SetWindowPos(nullptr, 0, 0, w + outer.Width() - inner.Width(), h + outer.Height() - inner.Height(),
                 SWP_NOMOVE | SWP_SHOWWINDOW); // on top of the window order
    CenterWindow();
    // The enum value is the index into both the layout table and buttons_, so Button and
    // kEcashButtons must keep the same order.
    for (int b = 0; b < kButtons; ++b)
        buttons_[static_cast<size_t>(b)] = std::make_unique<CPictureButton>(
            &dc, palette_, L::kEcashButtons[b].at.x, L::kEcashButtons[b].at.y, L::kEcashButtonFile);
    if (!e.WithdrawOnOpen())
        SetButton(Withdraw, false, &dc);
    if (!e.practice) {
        if (!e.SummaryOnOpen())
            SetButton(Summary, false, &dc);
        SetButton(Transfer, false, &dc);
        SetButton(Purchase, false, &dc);
    }
}

void EcashWindow::SetButton(Button b, bool enabled, CDC* dc)
{
    auto& button = buttons_[static_cast<size_t>(b)];
    if (!button)
        return;
    button->enabled = enabled ? 1 : 0;
    button->Draw(dc);
}

int EcashWindow::ButtonState(Button b) const
{
    const auto& button = buttons_[static_cast<size_t>(b)];
    return button ? button->enabled : -1;
}

void EcashWindow::OnCancel()
{
    // Closing now would free the connection while a request is still under way.
    if (Ecash().Busy())
        return;
    CDialog::OnCancel();
}

void EcashWindow::OnLButtonUp(UINT flags, CPoint p)
{
    EcashState& e = Ecash();
    if (!face_ || e.Busy())
        return;
    CClientDC dc(this);
    if (palette_) {
        dc.SelectPalette(palette_, FALSE);
        dc.RealizePalette();
    }
    // Taken before a sheet runs, so that AfterSheet can compare it with the new balance.
    const int64_t before = e.balanceCents;
    auto hit = [&](Button b) {
        auto& button = buttons_[static_cast<size_t>(b)];
        return button && button->Click(p.x, p.y, &dc);
    };
    // Runs one cashier sheet for withdrawals and deposits alike, then clears currentSheet so that
    // the shared state keeps no pointer to a closed sheet. Summary can only be switched on here,
    // not off.
    auto sheet = [&](int kind) {
        e.operationKind = kind;
        RunCashierSheet(kind);
        e.currentSheet = nullptr;
        if (e.AfterSheet(before))
            SetButton(Summary, true, &dc);
    };
    if (hit(Withdraw)) {
        sheet(kWithdrawalKind);
        if (!e.WithdrawAfterWithdrawal())
            SetButton(Withdraw, false, &dc);
    }
    if (hit(Deposit)) {
        sheet(kDepositKind);
        if (e.WithdrawAfterDeposit())
            SetButton(Withdraw, true, &dc);
    }
    if (hit(Transfer))
        EcashTransferDialog(s_.settings.purchasePin).DoModal();
    if (hit(Purchase))
        EcashPurchaseDialog(s_.settings.purchasePin).DoModal();
    if (hit(Summary)) {
        const int choice = static_cast<int>(BalanceSummaryDialog().DoModal());
        ShowStatement(choice, this);
        e.AfterSummary();
    }
    if (hit(UserInfo))
        ChangeUserInformation();
    if (hit(Register))
        RunCardRegistration();
    // This only ends the modal loop; the rest of the handler still runs on a live window.
    if (hit(Exit))
        EndDialog(IDOK);
    if (hit(Help))
        ShowHelp(106, m_hWnd);
    CDialog::OnLButtonUp(flags, p);
}

void EcashWindow::OnPaint()
{
    CPaintDC dc(this);
    if (!face_)
        return;
    if (palette_) {
        dc.SelectPalette(palette_, FALSE);
        dc.RealizePalette();
    }
    // The face covers the whole client area, so it has to be drawn before the buttons.
    face_->Draw(&dc, 0, 0);
    for (Button b : {Deposit, Withdraw, Transfer, Purchase, Summary, Register, UserInfo, Exit, Help})
        if (auto& button = buttons_[static_cast<size_t>(b)])
            button->Draw(&dc);
}

BOOL EcashWindow::OnQueryNewPalette()
{
    return palette_ ? PaletteMessage(this, palette_, nullptr) : FALSE;
}

void EcashWindow::OnPaletteChanged(CWnd* focus)
{
    if (palette_)
        PaletteMessage(this, palette_, focus);
}

void EcashWindow::OnDestroy()
{
    Free();
    CDialog::OnDestroy();
}

void EcashWindow::Free()
{
    // The buttons were given the palette that the face owns, so they go first.
    for (auto& b : buttons_)
        b.reset();
    face_.reset();
    palette_ = nullptr;
    EcashState& e = Ecash();
    // Clears the shared pointer only while it is still this window's connection; on a second call
    // both are already null or the other one is left alone.
    if (e.connection == connection_.get())
        e.connection = nullptr;
    connection_.reset(); // online it says "End Game."
    practiceServer_.reset();
    practiceAccount_.reset();
}

} // namespace corvel
