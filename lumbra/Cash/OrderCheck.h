// The checks an order must pass before the order dialog lets it go.
#pragma once

#include <optional>
#include <string>

#include "lumbra/Cash/CashierClient.h"
#include "lumbra/Cash/CashierState.h"

namespace lumbra::cash {

// ValidateOrder's results.
inline constexpr int kOrderAccepted = 1; // the dialog ends with 1
inline constexpr int kOrderDropped = 0;  // the dialog ends as if cancelled
inline constexpr int kOrderRefused = -1; // box shown (text, title); the dialog stays open

struct OrderVerdict {
    int result = kOrderDropped;
    std::string text; // the refusal box, for kOrderRefused
    std::string title;
};

// The amount rule of both modes: digits, optionally a point and more digits, nothing else
// (no blank, sign, exponent or comma), a finite value above 0. nullopt otherwise, which
// the dialog takes as cancelled; so the text that goes out is the text that was checked.
std::optional<double> ReadOrderAmount(const char* text);

// OFFLINE the dialog checks no limits: 1 when the amount passes ReadOrderAmount, else 0.
int CheckOfflineOrder(const OrderForm& form);

// The ONLINE check of the form after the dialog has read its page back, a pure function:
// the amount, the type's limits, the balance (ACCOUNTSUM) for withdrawals, then the
// type's own fields. The dialog shows the refusal box itself.
OrderVerdict ValidateOrder(const CashierState& cashier, const CashierClient& client);

} // namespace lumbra::cash
