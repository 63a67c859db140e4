// The Ecash window: the casino's cashier. A borderless modal window whose face is one
// picture with nine picture buttons; while it is open it owns the ecash connection and
// the program-wide ecash state is loaded (EcashState).
#pragma once

#include <array>
#include <memory>

#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/pictures/PictureButton.h"

namespace corvel {

class EcashWindow : public afx::CDialog {
public:
    enum Button { Withdraw, Deposit, Transfer, Purchase, Summary, Register, UserInfo, Exit, Help, kButtons };

    EcashWindow(CasinoSession& session, afx::CWnd* parent);
    ~EcashWindow() override;
    afx::BOOL OnInitDialog() override;
    void OnOK() override {}
    // Escape closes the window, except while a request is under way.
    void OnCancel() override;

    // The button's state (1 enabled, 0 disabled); -1 before the buttons exist.
    int ButtonState(Button b) const;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(afx::LPCREATESTRUCT cs);
    void OnPaint();
    void OnDestroy();
    void OnLButtonUp(afx::UINT flags, afx::CPoint p);
    afx::BOOL OnEraseBkgnd(afx::CDC*) { return afx::TRUE; }
    afx::BOOL OnQueryNewPalette();
    void OnPaletteChanged(afx::CWnd* focus);

private:
    bool Login();
    bool LoadAccount();
    void Build();
    void SetButton(Button b, bool enabled, afx::CDC* dc);
    void Free();

    CasinoSession& s_;
    std::unique_ptr<MessageProcessor> connection_;
    std::unique_ptr<CFileAccount> practiceAccount_;
    std::unique_ptr<CLocalEcashServer> practiceServer_;
    std::unique_ptr<CDibBitmap> face_;
    afx::CPalette* palette_ = nullptr;
    std::array<std::unique_ptr<CPictureButton>, kButtons> buttons_;
};

} // namespace corvel
