// The unfinished-game dialog: continue the game the server still holds, or abort it
// after a second question.
#include "lumbra/framework/WindowPlace.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/ServerSession.h"
#include "platform/ui/dialog.h"
#include "platform/ui/ui_constants.h"
#include "platform/win/window.h"

namespace lumbra::mainclient {

// Ends with the button's id; nothing else ends it (no cancel, not even Escape).
win::INT_PTR UnfinishedGameDlgProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM)
{
    if (message == win::WM_INITDIALOG) {
        if (MainClient* app = MainClient::Current())
            CenterWindow(dialog, app->Window());
        return 1;
    }
    if (message == win::WM_COMMAND) {
        const int id = static_cast<int>(wParam & 0xFFFF);
        if (id == kContinueGameId || id == kAbortGameId) {
            win::EndDialog(dialog, id);
            return 1;
        }
    }
    return 0;
}

void ServerSession::UnfinishedGame()
{
    const win::INT_PTR answer = win::DialogBox(nullptr, win::MAKEINTRESOURCE(kUnfinishedGameDialog),
                                               app.Window(), UnfinishedGameDlgProc);
    if (answer == kContinueGameId) {
        // `choice` holds the module: "RUNMODULE" follows and it starts restoring.
        showCommand = 0;
        app.SwitchToLobby();
        state = kSessionInLobby;
        return;
    }
    if (answer != kAbortGameId) {
        SessionBox("Couldn't open dialogbox", "ERROR", kBoxOk);
        state = kSessionRemoveSaved;
        return;
    }
    if (Box(app.Window(),
            "WARNING: Are you sure you want to abort the unfinished game and loose your bettings?",
            "Confirm Abort", win::MB_YESNO | kBoxSetForeground) == win::IDYES)
        state = kSessionRemoveSaved;
    // No: the dialog again on the next step.
}

} // namespace lumbra::mainclient
