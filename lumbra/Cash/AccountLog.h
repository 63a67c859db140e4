// The account-log dialog (template 106): the held GETORDERLOG answer as a report list of
// seven columns, newest order on top, under the player's name and balance.
#pragma once

#include <functional>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/CashierState.h"
#include "lumbra/framework/MessageChannel.h"
#include "platform/kernel/types.h"

namespace lumbra::cash {

inline constexpr int kIdLogList = 1042;
inline constexpr int kIdLogUser = 1045;
inline constexpr int kIdLogBalance = 1046;

struct AccountLogSetup {
    MessageChannel* channel = nullptr; // holding the answer, read cursor on its `answer` tag
    const CashierState* cashier = nullptr;
    const CashierClient* client = nullptr;
    std::function<void(win::HWND dialog)> help;
};

// Modal over the owner: 1 for Close, 0 for Escape, -1 when it could not be shown.
int RunAccountLog(win::HWND owner, AccountLogSetup& setup);

win::INT_PTR AccountLogDlgProc(win::HWND dialog, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam);

} // namespace lumbra::cash
