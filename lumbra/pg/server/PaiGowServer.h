// The game server built into paigow, also linked by the casino-server stand-in: deals
// seven cards each from 53, checks the player's split, splits the dealer's cards by the
// house way and settles through the host's services.
#pragma once

#include <cstdint>
#include <memory>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/pg/server/PaiGowServerRecord.h"

namespace pg {

inline constexpr const char* kServerTag = "PG";
inline constexpr const char* kRecordName = "PGDATA";
inline constexpr const char* kMinBetLimit = "minBetPaiGowPoker";
inline constexpr const char* kMaxBetLimit = "maxBetPaiGowPoker";
// A win credits the stake and 0.95 of it.
inline constexpr double kWinCredit = 1.95;

// The states keep their numbers: the saved record stores them.
enum PgState : int32_t {
    kWaitClientInit = 0,
    kSendClientInit = 1,
    kWaitBeginPlay = 2,
    kSendBeginPlay = 3,
    kWaitFirstDeal = 4,
    kCheckBet = 5,
    kSendFirstDeal = 6,
    kWaitPlayerDone = 7,
    kCheckSplit = 8,
    kSettle = 9,
    kSendPlayerDone = 10,
    kCardFail = 11,
    kSendCardFail = 12,
    kWaitEndPlay = 13,
    kSendEndPlay = 14,
    kSendLeaveEndPlay = 16,
    kWaitClientExit = 17,
    kSendClientExit = 18,
    kEnd = 19,
    kFail = 20,
    kEnded = 21,
    kFatal = 22,
};

// The record, zero-filled in state 0 with the game name. A name of 16 characters or
// more is reported as a playback error and left empty.
std::unique_ptr<PaiGowServerRecord> ServerInit(const char* gameName, lumbra::GameServerServices& services);
void ServerFree(std::unique_ptr<PaiGowServerRecord>& record);
// One step: 0 while running, -1 once CLIENTEXIT was answered, -2 after a failure reply.
int ServerStep(PaiGowServerRecord& r, lumbra::MessageChannel& channel, int32_t userId,
               lumbra::GameServerServices& services);
// Loads "PGDATA" index 0 from the store: 0, the store's code, or -1 for a wrong size or
// a record whose fields the server cannot play from. The live record changes only on 0.
int GameServerLoad(PaiGowServerRecord& r, int32_t userId, const char* game,
                   lumbra::GameServerServices& services, const char* file = lumbra::kDbSaveFile);
// Nothing to forfeit: a stake taken stays taken.
void GameServerRemove(PaiGowServerRecord& r, int32_t userId);

// "%i,%i" as the scan reads it (each number also in octal or hexadecimal form, a
// number out of range clamped). True when both converted.
bool ScanPositions(const char* text, int32_t& first, int32_t& second);

} // namespace pg
