// The game server built into blackjack, also linked by the casino-server stand-in: one
// player against the dealer from a freshly shuffled 52-card deck per hand, with doubling,
// one split and insurance. The dealer gets his up card at the deal and the rest only when
// the player has finished (no hole card); insurance is offered and settled at the end.
//
// The protocol, commands and tags compared without regard to case; amounts "%lf", cards
// as their own tag followed by TYPE and VALUE:
//   CLIENTINIT                     -> MONEYAMOUNT MINBET MAXBET
//   BEGINPLAY                      -> MONEYAMOUNT                 (a fresh deck)
//   FIRSTDEAL BET                  -> PLAYERCARD PLAYERCARD DEALERCARD MONEYLEFT
//   PLAYERHIT                      -> PLAYERCARD [BUST]
//   PLAYERSTAND                    -> (nothing)
//   DOUBLE                         -> MONEYLEFT                   (the one hit follows)
//   SPLIT                          -> NEWHAND1CARD NEWHAND2CARD MONEYLEFT
//   INSURANCE INSURANCE1 INSURANCEFLAG INSURANCE2 INSURANCEFLAG  -> MONEYLEFT
//   WANTDEALERCARDS                -> NUMCARDDEALER DEALERCARD... MONEYLEFT WINFLAG1
//                                     WINFLAG2 WININS1FLAG WININS2FLAG
//   ENDPLAY, then BEGINPLAY again; to leave ENDPLAY instead of FIRSTDEAL, then CLIENTEXIT.
// Every refusal answers "fail" with an errormsg and ends the server, which then forfeits
// the pending stakes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "lumbra/bj/server/BlackJackServerRecord.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/SavedGameStore.h"

namespace bj {

inline constexpr const char* kServerTag = "BJ";
inline constexpr const char* kRecordName = "BJDATA";
inline constexpr const char* kMinBetLimit = "minBetBlackJack";
inline constexpr const char* kMaxBetLimit = "maxBetBlackJack";

// The states keep their numbers: the saved record stores them. 10, 11 and 13 are not used.
enum BjState : int32_t {
    kWaitClientInit = 0,
    kSendClientInit = 1,
    kWaitBeginPlay = 2,
    kSendBeginPlay = 3,
    kWaitFirstDeal = 4, // FIRSTDEAL goes on to 5 unanswered; ENDPLAY leaves
    kFirstDeal = 5,
    kSendFirstDeal = 6,
    kWaitDecision = 7,
    kPlayerStand = 8,
    kDouble = 9,
    kPlayerHit = 12,
    kSendPlayerHit = 14,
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
    kWaitDealerCards = 25,
    kSendHandsDone = 26,
    kSendNextHand = 27, // the second hand of a split comes into play
    kSendInsurance = 28,
    kSendDealerCards = 29,
    kWaitInsurance = 30,
    kSplit = 31,
    kSendDouble = 32,
    kSendSplit = 33,
};

// A zeroed record in state 0 with the game name. A name of 16 characters or more is
// reported as a playback error and left out.
std::unique_ptr<BlackJackServerRecord> ServerInit(const char* gameName, lumbra::GameServerServices& services);
void ServerFree(std::unique_ptr<BlackJackServerRecord>& record);

// One step on the server side of the channel (it flushes the channel first): 0 while
// running, -1 once CLIENTEXIT was answered, -2 once a failure answer went out.
int ServerStep(BlackJackServerRecord& r, lumbra::MessageChannel& channel, int32_t userId,
               lumbra::GameServerServices& services);

// Loads "BJDATA" index 0 of the user and game: 0; the store's code when it cannot be
// read; -1 for a size other than 2624 or a record the server cannot play from. Each
// failure is reported as a playback error and leaves the live record as it was.
int GameServerLoad(BlackJackServerRecord& r, int32_t userId, const char* game,
                   lumbra::GameServerServices& services, const char* file = lumbra::kDbSaveFile);
// The checks of GameServerLoad on the bytes it read: 0, or -1 with the report.
int LoadRecordData(BlackJackServerRecord& r, std::span<const uint8_t> data,
                   lumbra::GameServerServices& services);

// Forfeits every pending stake, in the order stake1, stake2, insuranceStake1,
// insuranceStake2, each set to 0; the money calls' results are not looked at.
void GameServerRemove(BlackJackServerRecord& r, int32_t userId, lumbra::GameServerServices& services);

} // namespace bj
