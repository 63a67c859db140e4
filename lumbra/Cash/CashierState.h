// The cashier's process-wide data, in one place: the client, the order dialog, the window
// and the play-for-fun server all read and write this one record (a fresh one per test).
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/Cash/OrderForm.h"
#include "lumbra/Cash/OrderTypes.h"
#include "lumbra/Cash/TextField.h"
#include "lumbra/framework/AccountRecord.h"

namespace lumbra::cash {

// The mode flag.
inline constexpr int32_t kModeUnknown = -1;
inline constexpr int32_t kModeOnline = 0;
inline constexpr int32_t kModeOffline = 1;

inline constexpr std::size_t kResultTextSize = 512; // with its NUL

// The player's address from GETUSER; each value cut to its field (sizes with the NUL).
struct UserInfo {
    TextField<10> pin{};
    TextField<31> name{};
    TextField<31> address1{};
    TextField<31> address2{};
    TextField<31> address3{};
    TextField<11> zipcode{};
    TextField<21> town{};
    TextField<3> state{};
    TextField<21> country{};
};

// A row of the credit-card page's drop-down list; `index` is recorded when the list is
// filled.
struct CardType {
    const char* shown;
    const char* value;
    int32_t index;
};

struct CashierState {
    int32_t mode = kModeUnknown;
    UserInfo userInfo{};
    TextField<kResultTextSize> resultText{};
    OrderForm orderForm{};
    OrderTypeTable orderTypes = DefaultOrderTypes();
    OrderLimits orderLimits{};
    std::array<CardType, 2> cardTypes{{{"VISA", "VISA", 0}, {"MasterCard", "MasterCard", 0}}};
    AccountRecord account{};

    // The mode as the account record's mode text sets it: "OFFLINE" exactly (case
    // matters) is OFFLINE, anything else ONLINE.
    void TakeMode(const char* modeText);
};

} // namespace lumbra::cash
