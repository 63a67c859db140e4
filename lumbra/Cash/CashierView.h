// What the client asks of the cashier window: its buttons, panel, wait animation, boxes
// and the two modal dialogs. The window implements it; tests use a recording fake.
#pragma once

#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

// Rows of the window's button table that the client enables.
inline constexpr int kButtonNoArea = 1; // enabled in the menu, can never be hit
inline constexpr int kButtonViewLog = 2;
inline constexpr int kButtonDeposit = 3;
inline constexpr int kButtonWithdraw = 4;
inline constexpr int kButtonConfirm = 6;
inline constexpr int kButtonLeave = 7;
inline constexpr int kButtonContinue = 9;

// The transfer kinds of SelectTransferKind (they are the rows of their hot spots).
inline constexpr int kKindDeposit = 3;
inline constexpr int kKindWithdraw = 4;
inline constexpr int kKindAsk = -1;

// WaitAnimation modes.
inline constexpr int kWaitStart = 0;
inline constexpr int kWaitStop = 1;
inline constexpr int kWaitTick = 2;
inline constexpr int kWaitCountdown = 3;
inline constexpr int kWaitSetCountdown = 4;

// The panel's countdown, in ticks of 20 ms.
inline constexpr int kPanelCountdown = 50;

// OrderDialog modes and results.
inline constexpr int kDialogDeposit = 0;
inline constexpr int kDialogWithdraw = 1;
inline constexpr int kDialogFailed = -1;
inline constexpr int kDialogCancelled = 0;
inline constexpr int kDialogConfirmed = 1;

class CashierView {
public:
    virtual ~CashierView() = default;

    // The enabled flag of all 12 rows cleared.
    virtual void ClearButtonFlags() = 0;
    virtual void EnableButton(int row) = 0;
    virtual void DrawButtons() = 0;
    // 0 start (the wait screen; countdown 0, active = value), 1 stop, 2 tick, 3 the
    // countdown, 4 set the countdown; other modes give 1.
    virtual int WaitAnimation(int mode, int value) = 0;
    // The message panel; sets the countdown to 50.
    virtual void ShowPanel(const char* title, const char* text) = 0;
    // Bitmap-font text at a point of the picture.
    virtual void DrawText(int x, int y, const char* text) = 0;
    // The whole 400x259 background restored.
    virtual void RestoreBackground() = 0;
    virtual void ShowUserAndBalance(double balance) = 0;
    // kind 3 or 4 (1), or -1 for the current kind.
    virtual int SelectTransferKind(int kind, int redraw) = 0;
    // A box with OK, set-foreground, no icon; gives the button pressed.
    virtual int MessageBox(const char* text, const char* title) = 0;
    // The modal order dialog: -1 when it could not be shown, 0 cancelled, 1 confirmed
    // (the `OrderForm` filled).
    virtual int OrderDialog(int mode) = 0;
    // The modal account-log dialog on the held GETORDERLOG answer.
    virtual void AccountLogDialog(MessageChannel& channel) = 0;
};

} // namespace lumbra::cash
