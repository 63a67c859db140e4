// The dialog every ecash transaction request runs in: the request is sent once, then
// polled with HOW at 5 s, 15 s, 30 s... while a card animation plays, until the answer
// approves or refuses, the link breaks, or the dialog is cancelled.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "corvel/casino/pictures/SpriteStrip.h"
#include "corvel/casino/processor/MessageProcessor.h"

namespace corvel {

class EcashRequestDialog : public afx::CDialog {
public:
    // End codes besides IDOK (approved) and IDCANCEL (the link lost).
    static constexpr int kRefused = 4, kCancelled = 5;

    EcashRequestDialog(MessageProcessor& connection, std::string request);
    ~EcashRequestDialog() override;
    afx::BOOL OnInitDialog() override;
    // The cancel command; held while a poll waits and carried out when it returns.
    void OnCancel() override;
    void OnOK() override {}
    afx::BOOL OnCommand(afx::WPARAM wParam, afx::LPARAM lParam) override;

    std::string status;
    std::string progress;
    std::string request;
    std::string answer;
    // Read by other threads in tests.
    std::atomic<int> polls{0};        // polls sent
    std::atomic<int> skippedPolls{0}; // polls that came due while one waited
    std::atomic<bool> polling{false}; // a poll waits for its answer

protected:
    DECLARE_MESSAGE_MAP()
    void OnTimer(afx::UINT_PTR id);
    void OnDestroy();
    afx::BOOL OnQueryNewPalette();
    void OnPaletteChanged(afx::CWnd* focus);

private:
    void Poll();
    void Cancel();
    void ShowTexts();
    void DrawFrame();

    MessageProcessor& connection_;
    std::unique_ptr<CSpriteStrip> strip_;
    afx::CPalette* palette_ = nullptr;
    int frame_ = 0;
    bool cancelHeld_ = false;
    bool ended_ = false;
};

// The outcome of an ended request dialog: the result box and, approved or refused, the
// balance the answer carries stored in the ecash state. Returns the answer.
std::string ShowRequestOutcome(int code, const std::string& answer);

} // namespace corvel
