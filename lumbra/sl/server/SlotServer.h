// The game server built into the slot machine, also played by the casino-server
// stand-in: hands out the balance, takes one bet per spin, checks it, draws the three
// stops, answers with the win list and settles the balance through the host's services.
//
// Protocol, one exchange from the module's start to its end (tags compare without case):
//   CLIENTINIT         -> CLIENTINITANSWER ok MONEYAMOUNT
//   BEGINPLAY          -> BEGINPLAYANSWER ok MONEYAMOUNT          (before every spin)
//   SPIN BET=coins,value
//                      -> SPINANSWER ok WINLIST=stop1,stop2,stop3,win
//   ENDPLAY            -> ENDPLAYANSWER ok                        (then BEGINPLAY again)
//   ENDPLAY right after BEGINPLAYANSWER, then CLIENTEXIT -> CLIENTEXITANSWER ok: over.
// Amounts are "%lf" dollars, the win whole coins written "%lf". Every failure answers
// "fail" with an errormsg and ends the exchange.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/ServerFrame.h"
#include "lumbra/framework/ServerGameName.h"
#include "lumbra/framework/SpinServerState.h"
#include "lumbra/sl/server/SlotPayTable.h"

namespace lumbra::sl {

using enum spin::SpinServerState;

inline constexpr const char* kSlotGameName = "SL";

// Lives in memory only; nothing of a spin outlasts its request.
struct SlotLocalServer {
    int32_t state = kWaitClientInit;
    ServerGameName game{};
    double moneyAtBeginPlay = 0;            // dollars, read at the last BEGINPLAY
    GameServerServices* services = nullptr; // the host's; not owned
};

// A record in state 0 with the name copied (a name of 16 characters or more is reported
// and left out). Null only when memory runs out.
std::unique_ptr<SlotLocalServer> ServerInit(GameServerServices& services,
                                            const char* gameName = kSlotGameName);
void ServerFree(std::unique_ptr<SlotLocalServer> server);

// One step: 0 while running, -1 once CLIENTEXIT has been answered, -2 once a failure
// answer has gone out; both for ever after. `userId` goes to the money calls.
int ServerStep(SlotLocalServer& server, MessageChannel& channel, int32_t userId);

// The bet of a SPIN: BET = "coins,value". Accepted when 1 <= coins <= 3,
// 0.25 <= value <= 5 and coins x value <= the money read at BEGINPLAY; written as an
// acceptance, so that NaN anywhere is refused.
bool SlotBetAccepted(double coins, double value, double moneyAtBeginPlay);

// The answer texts of a refused SPIN.
inline constexpr const char* kNoBetTagText = "Can't find bet tag";
inline constexpr const char* kBadBetListText = "Can't get bet list";
inline constexpr const char* kInvalidBetText = "Invalid bet list";
// Answers anything but SPIN or ENDPLAY after BEGINPLAY; the name is the one the
// clients have always been shown.
inline constexpr const char* kExpectedSpinText = kExpectedPlayText;

// The values as printf writes them in the C locale: MONEYAMOUNT "%lf", BET "%lf,%lf",
// WINLIST "%i,%i,%i,%lf".
std::string SlotMoneyText(double dollars);
std::string SlotBetText(double coins, double coinValue);
std::string SlotWinListText(const SlotStops& stops, double winCoins);

} // namespace lumbra::sl
