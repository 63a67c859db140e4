// The cashier's client: the state machine the window steps every 20 ms. It talks the
// cashier protocol over the client channel: ONLINE with the casino server through the main
// client, OFFLINE with the cashier's own play-for-fun server.
//
// Requests and what is read of their answers (strictly forward, in this order):
//   GETUSER             pin name address1 address2 address3 zipcode town state country
//   GETACCOUNTINFO      ACCOUNTSUM securitylimit currentsecuritylimit maxdepositper30days
//                       maxwithdrawper30days maxdeposit maxwithdraw
//   GETORDERTYPEINFO    groups of type and its limits
//   GETCREDITCARDINFO   CARDTYPE NUMBER EXPDATE NAME (not "ok": no card on file)
//   REQUESTSECURITYCODE MESSAGE
//   GETORDERLOG         the order records
//   DEPOSIT, WITHDRAW   MESSAGE ORDERID (not "ok": the refusal panel)
//   ENDMODULE
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "lumbra/Cash/CashierState.h"
#include "lumbra/Cash/CashierView.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

// The states keep their numbers; 13, 23 to 26, 34, 39 and 47 are not used.
enum CashierClientState : int32_t {
    kStart = 0,
    kBuildDeposit = 1,
    kSendDeposit = 2,
    kWaitDeposit = 3,
    kBuildOrderLog = 4,
    kSendOrderLog = 5,
    kWaitOrderLog = 6,
    kBuildUser = 7,
    kSendUser = 8,
    kWaitUser = 9,
    kBuildAccountInfo = 10,
    kSendAccountInfo = 11,
    kWaitAccountInfo = 12,
    kBuildEndModule = 14,
    kSendEndModule = 15,
    kWaitEndModule = 16,
    kOrderTypes = 17,
    kSendOrderTypes = 18,
    kWaitOrderTypes = 19,
    kBuildSecurityCode = 20,
    kSendSecurityCode = 21,
    kWaitSecurityCode = 22,
    kBuildCardInfo = 27,
    kSendCardInfo = 28,
    kWaitCardInfo = 29,
    kBuildWithdraw = 30,
    kSendWithdraw = 31,
    kWaitWithdraw = 32,
    kDepositDialog = 33,
    kWaitContinueRefused = 35,
    kWithdrawDialog = 36,
    kResultShown = 37,
    kWaitContinue = 38,
    kPause = 40,
    kMenu = 41,
    kMenuSetup = 42,
    kFatal = 43,
    kLeave = 44,
    kLeaveAfterFailure = 45,
    kRefused = 46,
};

// The request flags, one per letter, in this order.
enum KeyFlag : int {
    kFlagV = 0, // view the account log
    kFlagD = 1, // deposit
    kFlagW = 2, // withdraw
    kFlagA = 3,
    kFlagM = 4, // continue after a result
    kFlagO = 5,
    kFlagC = 6,
};

struct CashierClient {
    int32_t state = kStart;
    int32_t nextState = kStart; // after GETACCOUNTINFO, REQUESTSECURITYCODE, GETCREDITCARDINFO
    const char* errorText = "No error";
    double ACCOUNTSUM = 0;
    double securitylimit = 0; // a deposit above this needs the security code
    double currentsecuritylimit = 0;
    double maxdepositper30days = 0;
    double maxwithdrawper30days = 0;
    double maxdeposit = 0;
    double maxwithdraw = 0;
    std::array<int32_t, 7> requestFlags{};
    int32_t exitRequest = 0; // WM_CLOSE; never cleared

    // Not owned; they outlive the client.
    CashierState* cashier = nullptr;
    CashierView* view = nullptr;
};

// A new client in state 0 with "No error"; `UserInfo` cleared and the mode flag -1.
std::unique_ptr<CashierClient> ClientInit(CashierState& cashier, CashierView& view);
void ClientFree(std::unique_ptr<CashierClient> client);

// One step: the channel's Flush first. 0 to go on, -1 after ENDMODULE and the exit
// notice, -2 after a fatal error (box shown, exit notice given).
int ClientStep(CashierClient& client, MessageChannel& channel);

// Sets the flag of an upper-case letter that has one (A, C, D, M, O, V, W).
void SetKeyFlag(CashierClient& client, char letter);
void ClearKeyFlags(CashierClient& client);

} // namespace lumbra::cash
