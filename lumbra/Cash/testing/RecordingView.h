// A CashierView for tests: records every call, runs the panel countdown as the window does
// (WaitAnimation start sets 0, ShowPanel 50, a tick takes one off) and answers the order
// dialog from a script.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/Cash/CashierState.h"
#include "lumbra/Cash/CashierView.h"
#include "lumbra/Cash/OrderLog.h"

namespace lumbra::cash::testing {

// Calls are kept in two ways: `calls` holds the names of some methods in the order they ran, while
// the typed lists hold the arguments. EnableButton, ShowUserAndBalance, SelectTransferKind and the
// dialogs leave no name in `calls`, so an order check cannot rest on them.
class RecordingView : public CashierView {
public:
    explicit RecordingView(CashierState& state) : cashier(state) {}

    struct DialogStep {
        int result = kDialogCancelled;
        std::function<void(OrderForm&)> fill; // what the player entered
    };
    std::deque<DialogStep> dialogs; // one per OrderDialog; none left: cancelled

    std::vector<std::string> calls;
    std::vector<std::pair<std::string, std::string>> panels; // (title, text)
    std::vector<std::pair<std::string, std::string>> boxes;  // (text, title)
    std::vector<std::string> drawnTexts;
    std::vector<int> dialogModes;
    std::vector<std::vector<OrderLogRow>> logs;
    std::set<int> enabled;
    // Copied at each draw because ClearButtonFlags empties `enabled`; a test can still see what
    // the player last saw while the next set is being built.
    std::set<int> enabledWhenDrawn; // the rows enabled at the last DrawButtons
    int countdown = 0;
    bool animating = false;
    // The answer to kKindAsk. A test may set it directly to play the player's choice.
    int kind = kKindDeposit;
    int balanceShown = 0;
    double lastBalance = 0;

    // The window's idle tick.
    void Tick() { WaitAnimation(kWaitTick, 0); }

    void ClearButtonFlags() override
    {
        enabled.clear();
        calls.push_back("ClearButtonFlags");
    }
    void EnableButton(int row) override { enabled.insert(row); }
    void DrawButtons() override
    {
        enabledWhenDrawn = enabled;
        calls.push_back("DrawButtons");
    }
    int WaitAnimation(int mode, int value) override
    {
        switch (mode) {
        case kWaitStart:
            // A start drops a running panel countdown too, even when `value` is 0 and nothing is
            // animated.
            countdown = 0;
            animating = value != 0;
            calls.push_back("WaitStart");
            return 1;
        case kWaitStop:
            animating = false;
            return 1;
        case kWaitTick:
            // Stops at 0: after ShowPanel sets 50, the 50th tick reaches 0 and later ticks leave
            // it there.
            if (countdown > 0)
                --countdown;
            return 1;
        case kWaitCountdown:
            return countdown;
        case kWaitSetCountdown:
            countdown = value;
            return 1;
        default:
            return 1;
        }
    }
    void ShowPanel(const char* title, const char* text) override
    {
        // A null pointer is recorded as an empty string, since a std::string may not be built from
        // null.
        panels.emplace_back(title ? title : "", text ? text : "");
        calls.push_back("ShowPanel");
        countdown = kPanelCountdown;
    }
    void DrawText(int, int, const char* text) override { drawnTexts.emplace_back(text); }
    void RestoreBackground() override { calls.push_back("RestoreBackground"); }
    void ShowUserAndBalance(double balance) override
    {
        ++balanceShown;
        lastBalance = balance;
    }
    int SelectTransferKind(int k, int) override
    {
        // Asking leaves the kind as it is; another value is stored and answered with 1, so the
        // next ask returns it.
        if (k == kKindAsk)
            return kind;
        kind = k;
        return 1;
    }
    int MessageBox(const char* text, const char* title) override
    {
        boxes.emplace_back(text, title);
        return 1;
    }
    int OrderDialog(int mode) override
    {
        dialogModes.push_back(mode);
        if (dialogs.empty())
            return kDialogCancelled;
        // Taken out of the queue before it runs, so `fill` may itself add further dialogs.
        DialogStep step = std::move(dialogs.front());
        dialogs.pop_front();
        // Set before `fill`, so that a step can still pick another type. Without a change a
        // deposit goes out as type 0 and a withdrawal as type 5.
        cashier.orderForm.type = mode == kDialogDeposit ? 0 : 5;
        if (step.fill)
            step.fill(cashier.orderForm);
        return step.result;
    }
    void AccountLogDialog(MessageChannel& channel) override { logs.push_back(ReadOrderLog(channel)); }

private:
    // Not owned: the state must outlive the view, so an owner of both declares the state first.
    CashierState& cashier;
};

} // namespace lumbra::cash::testing
