// The cashier's built-in server: OFFLINE the main client joins the cashier's client
// channel to this one, and every request is answered against the play-for-fun balance,
// the balance of the process's AccountRecord.
//
//   GETACCOUNTINFO    -> ok ACCOUNTSUM ("%f") and six limits "0.0"
//   DEPOSIT AMOUNT    -> ok MESSAGE ORDERID "0"    (booked up to the deposit cap)
//   WITHDRAW AMOUNT   -> ok MESSAGE ORDERID "42"   (or the refusal and "0")
//   GETCREDITCARDINFO -> ok and the four card tags empty (no card on file)
//   ENDMODULE         -> ok
// Anything else, or an order without a readable amount, is answered "fail"; that step
// returns -2 and the server is idle again.
#pragma once

#include <cstdint>
#include <memory>

#include "lumbra/framework/AccountRecord.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

// The states keep their numbers; 9, 10 and 13 are not used.
enum LocalCashServerState : int32_t {
    kServerAccountInfo = 0,
    kServerSendAccountInfo = 1,
    kServerIdle = 2,
    kServerDeposit = 3,
    kServerSendDeposit = 4,
    kServerWithdraw = 5,
    kServerSendWithdraw = 6,
    kServerSendEndModule = 7,
    kServerClosed = 8,
    kServerSendFail = 11,
    kServerFailed = 12, // no longer stayed in: after the fail answer the server is idle
    kServerCardInfo = 14,
    kServerSendCardInfo = 15,
};

// The deposit cap of the play-for-fun balance.
inline constexpr double kDepositCap = 4673109.42;

inline constexpr const char* kDepositDone =
    "   The money was successfully deposited\n      to your local play-for-fun account";
inline constexpr const char* kDepositTooMuch = "You can't deposit that much to your play-for-fun account";
inline constexpr const char* kWithdrawDone =
    "   The money was successfully withdrawn\n    from your local play-for-fun account";
inline constexpr const char* kWithdrawTooMuch = "You don't have enough money to take out that much";
inline constexpr const char* kNoAmountTag = "Can't find amount tag";
inline constexpr const char* kBadAmount = "Can't get amount data";
inline constexpr const char* kUnexpectedCommand = "Expected DEPOSIT/WITHDRAW/ENDMODULE command at this point";

struct LocalCashServer {
    int32_t state = kServerIdle;
    AccountRecord* account = nullptr; // the process's; not owned
};

// A server in state 2 booking on `account`.
std::unique_ptr<LocalCashServer> ServerInit(AccountRecord& account);
void ServerFree(std::unique_ptr<LocalCashServer> server);

// One step, the channel's Flush first. 0 to go on, -1 once ENDMODULE has been answered,
// -2 on the step whose "fail" answer went out.
int ServerStep(LocalCashServer& server, MessageChannel& channel);

} // namespace lumbra::cash
