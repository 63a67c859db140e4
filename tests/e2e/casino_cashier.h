// The cashier's tests: the way to the Ecash window (as a new practice player, or online
// as ann against the peer), the sheet's pages brought to the front by their tabs, the
// boxes answered, the controls' texts, and the terms panel's balance line read off its
// picture.
#pragma once

#include <cstdint>
#include <string>

#include "tests/e2e/casino_fixture.h"

namespace e2e {

inline constexpr const char* kDepositSheet = "Deposit to ECASH account";
inline constexpr const char* kWithdrawalSheet = "Withdraw from ECASH account";
inline constexpr const char* kRequestDialog = "Process ECASH operation request";
inline constexpr int kApplyButton = 0x3021;

class CasinoCashierFixture : public CasinoFixture {
protected:
    // ann with that ecash balance in the peer's database, her user information an
    // address (Ann Lee, 1 Main Street, Springfield, IL, 62701, USA), and her record in
    // VIRU.BMG.
    void AddAnn(int64_t cents);
    // Online as ann against the peer, into the lobby and the Ecash window.
    void ToOnlineEcashWindow();
    // Through the entrance as a new practice player, into the lobby and the Ecash window.
    void ToEcashWindow();
    void ThroughTheCashierDoor();
    win::HWND EcashWindow();
    // A click on the Ecash window's face, in its client's pixels.
    bool ClickAt(win::HWND w, int x, int y)
    {
        return WhileRunning([&](win::desk::Automation& a) { return a.Click(w, x, y); });
    }

    // Waits for a box whose caption begins so and answers it with Enter; a box the test's
    // policy answered at once (its line in boxes.log) counts as answered.
    bool Answer(const std::string& caption, uint64_t ms = 10000);
    // How many boxes whose caption begins so the policy answered (lines of boxes.log).
    size_t Answered(const std::string& caption) const;
    // The visible control's text; "<none>" when there is none.
    std::string Text(const std::string& window, int id);
    // The control's text replaced by typing.
    bool Replace(const std::string& window, int id, const std::string& text);

    // The caption of the sheet's page in front ("" for none).
    std::string FrontPage(const std::string& sheet);
    // Brings the page of that caption to the front by a click on its tab.
    bool ShowPage(const std::string& sheet, const std::string& caption);
    // The terms panel's second line shows "Balance: " and then `balance` as the panel
    // draws them (in its font and colours, on its background).
    bool PanelShowsBalance(const std::string& sheet, const std::string& balance);

    // The place of a text in what the peer received (npos: not received).
    size_t PeerReceived(const std::string& text) const { return PeerLog().find(text); }

    win::HWND ecash = nullptr;
};

} // namespace e2e
