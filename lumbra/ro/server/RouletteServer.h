// The game server built into roulette, also played by the casino-server stand-in: hands
// out the balance and the table limits, takes one bet list per spin, checks it, draws the
// result, answers with the win list and settles the balance through the host's services.
//
// Protocol, one exchange from the module's start to its end (tags compare without case):
//   CLIENTINIT            -> CLIENTINITANSWER ok MONEYAMOUNT MINTABLE MAXTABLE MINNR MAXNR
//                            MINEXTERN MAXEXTERN
//   BEGINPLAY             -> BEGINPLAYANSWER ok MONEYAMOUNT     (before every spin)
//   SPIN BETLIST=id,amount,...,0,0
//                         -> SPINANSWER ok WINLIST=result,id,win,...,0,0   (no balance)
//   ENDPLAY               -> ENDPLAYANSWER ok                   (then BEGINPLAY again)
//   ENDPLAY right after BEGINPLAYANSWER, then CLIENTEXIT -> CLIENTEXITANSWER ok: over.
// Amounts are "%lf"; stakes and wins in the lists whole dollars. Every failure answers
// "fail" with an errormsg and ends the exchange.
//
// Roulette keeps no saved game: nothing is loaded or restored, and the remove hook is
// empty.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/ServerGameName.h"
#include "lumbra/framework/SpinServerState.h"
#include "lumbra/ro/server/RouletteLimits.h"

namespace lumbra::ro {

using enum spin::SpinServerState;

inline constexpr std::size_t kGameNameSize = kServerGameNameSize; // with its NUL
inline constexpr const char* kRouletteGameName = "RO";

// Lives in memory only.
struct RouletteServerRecord {
    SpotBets bets{}; // the current spin's stakes by id
    int32_t state = kWaitClientInit;
    ServerGameName gameName{};
    RouletteLimits limits{};
    double money = 0;                       // the balance as last read, at CLIENTINIT or BEGINPLAY
    GameServerServices* services = nullptr; // the host's; not owned
};

// A zeroed record in state 0 with the name copied. A name longer than 15 characters is
// not copied: the playback error report gets "ServerInit: gameName inputstring to long"
// and the record has no name. Null only when memory runs out.
std::unique_ptr<RouletteServerRecord> ServerInit(GameServerServices& services, const char* gameName);
void ServerFree(std::unique_ptr<RouletteServerRecord> server);

// One step: 0 while running, -1 once the exchange has ended normally, -2 once a failure
// answer has gone out. `userId` goes to the money and limit calls (the module passes 1).
int ServerStep(RouletteServerRecord& server, MessageChannel& channel, int32_t userId);

// Nothing is at stake between requests, so there is nothing to forfeit.
void GameServerRemove(RouletteServerRecord& server, int32_t userId);

// The answer texts of a refused SPIN.
inline constexpr const char* kNoBetTagText = "Can't find bet tag";
inline constexpr const char* kBadBetListText = "Can't get bet list";
inline constexpr const char* kExpectedSpinText = kExpectedPlayText;

} // namespace lumbra::ro
