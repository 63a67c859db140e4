// The casino's application object: one running copy, the lobby as its first window,
// the farewell window after the exit door.
#pragma once

#include <functional>
#include <memory>

#include "corvel/casino/CasinoSession.h"
#include "platform/afx/afx.h"

namespace corvel {

class CCasinoApp : public afx::CWinApp {
public:
    CCasinoApp();
    ~CCasinoApp() override;
    afx::BOOL InitInstance() override;
    int ExitInstance() override;

    // Runs the lobby and gives its end code; tests put another lobby here.
    std::function<int(CasinoSession&)> runLobby;
    std::unique_ptr<CasinoSession> session;

protected:
    DECLARE_MESSAGE_MAP()
    void OnHelp() { ShowHelp(0, nullptr); }

private:
    afx::HANDLE single_ = nullptr;
};

} // namespace corvel
