// The game server built into cpoker, also linked by the casino-server stand-in: deals ten
// cards, takes the ante, lets the player surrender or bet and settles through the host's
// services.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "lumbra/cs/server/CaribbeanServerRecord.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/SavedGameStore.h"

namespace cs {

inline constexpr const char* kServerTag = "CS";
inline constexpr const char* kRecordName = "CSDATA";
inline constexpr const char* kMinAnteLimit = "minBetCaribbeanStud";
inline constexpr const char* kMaxAnteLimit = "maxBetCaribbeanStud";

// The states keep their numbers: the saved record stores them. 13 is never entered.
enum CsState : int32_t {
    kWaitClientInit = 0,
    kSendClientInit = 1,
    kWaitBeginPlay = 2,
    kSendBeginPlay = 3,
    kWaitFirstDeal = 4,
    kCheckAnte = 5,
    kSendFirstDeal = 6,
    kWaitDecision = 7,
    kSurrender = 8,
    kSettle = 9,
    kSendDecision = 10,
    kWaitEndPlay = 11,
    kSendEndPlay = 12,
    kSendLeaveEndPlay = 14,
    kWaitClientExit = 15,
    kSendClientExit = 16,
    kExit = 17,
    kSendFailure = 18,
    kExited = 19,
    kFailed = 20,
};

// The record, zeroed in state 0 with the game name. A name of 16 characters or more is
// reported as a playback error and left empty.
std::unique_ptr<CaribbeanServerRecord> ServerInit(const char* gameName, lumbra::GameServerServices& services);
void ServerFree(std::unique_ptr<CaribbeanServerRecord>& record);

// One step: 0 while the game goes on, -1 once CLIENTEXIT was answered, -2 once a failure
// answer went out.
int ServerStep(CaribbeanServerRecord& r, lumbra::MessageChannel& channel, int32_t userId,
               lumbra::GameServerServices& services);

// Loads "CSDATA" index 0 of the user and game from the store: 0; the store's code; or -1
// for a wrong size or a record the server cannot play from. Each failure is reported as
// a playback error; the live record changes only on 0.
int GameServerLoad(CaribbeanServerRecord& r, int32_t userId, const char* game,
                   lumbra::GameServerServices& services, const char* file = lumbra::kDbSaveFile);
// The checks of GameServerLoad on the bytes it read: 0, or -1 with the report.
int LoadRecordData(CaribbeanServerRecord& r, std::span<const uint8_t> data,
                   lumbra::GameServerServices& services);

// Nothing to forfeit: an ante taken stays taken, an open bet was never debited.
void GameServerRemove(CaribbeanServerRecord& r, int32_t userId);

} // namespace cs
