// The game server built into videopoker, also linked by the casino-server stand-in: five
// cards from a fresh deck, one hold and draw, paid from the pay table and settled through
// the host's services.
//
// The protocol, commands and tags compared without regard to case:
//   CLIENTINIT                          -> MONEYAMOUNT
//   BEGINPLAY                           -> (a fresh deck)
//   FIRSTDEAL BET COINVALUE             -> WONNR CARD1..CARD5          (no money moves)
//   FINALDEAL HOLD1..HOLD5 (yes/no)     -> CARD1..CARD5 WONNR MONEYWON MONEYLEFT
//   ENDPLAY, then BEGINPLAY again; to leave ENDPLAY right after BEGINPLAYANSWER, CLIENTEXIT.
// A card is CARDn with an empty value followed by TYPE and VALUE. Every failure answers
// "fail" with an errormsg and ends the exchange.
#pragma once

#include <cstdint>
#include <memory>

#include "lumbra/VP/server/VideoPokerServerRecord.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/SavedGameStore.h"

namespace vp {

inline constexpr const char* kServerTag = "VP";
inline constexpr const char* kRecordName = "VPDATA";

// The states keep their numbers: the saved record stores them. 8 to 14 are not used.
enum VpState : int32_t {
    kWaitClientInit = 0,
    kSendClientInit = 1,
    kWaitBeginPlay = 2,
    kSendBeginPlay = 3,
    kWaitFirstDeal = 4,
    kFirstDeal = 5,
    kSendFirstDeal = 6,
    kWaitFinalDeal = 7,
    kWaitEndPlay = 15,
    kSendEndPlay = 16,
    kWaitLeaveEndPlay = 17, // entered only from a loaded record
    kSendLeaveEndPlay = 18,
    kWaitClientExit = 19,
    kSendClientExit = 20,
    kOver = 21,
    kFail = 22,
    kEnded = 23,
    kFatal = 24,
    kFinalDeal = 25,
    kSendFinalDeal = 26,
};

// A zero-filled record in state 0 with the game name. A name longer than 15 characters
// is reported as a playback error and left out.
std::unique_ptr<VideoPokerServerRecord> ServerInit(const char* gameName,
                                                   lumbra::GameServerServices& services);
void ServerFree(std::unique_ptr<VideoPokerServerRecord>& record);

// One step on the server side of the channel (it flushes the channel first): 0 while
// running, -1 once CLIENTEXIT was answered, -2 after a failure answer went out.
int ServerStep(VideoPokerServerRecord& r, lumbra::MessageChannel& channel, int32_t userId,
               lumbra::GameServerServices& services);

// Loads "VPDATA" index 0 of the user and game: 0; the store's code when it cannot be
// read; -1 for a size other than 552 or fields the server cannot play from. Each
// failure is reported as a playback error and leaves the live record as it was. A stake
// is kept only with a hand open (states 6, 7, 25); elsewhere it is settled and cleared.
int GameServerLoad(VideoPokerServerRecord& r, int32_t userId, const char* game,
                   lumbra::GameServerServices& services, const char* file = lumbra::kDbSaveFile);

// The restore's forfeit of a saved game that carries the remove flag: the stake of a
// hand dealt and not settled (states 6, 7 and 25) is subtracted and cleared, and
// SubtractMoney's result returned; any other record owes nothing and gives 0.
int GameServerRemove(VideoPokerServerRecord& r, int32_t userId, lumbra::GameServerServices& services);

} // namespace vp
