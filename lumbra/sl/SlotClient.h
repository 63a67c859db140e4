// The slot machine's client: the protocol with the game server (the module's own or the
// casino's) driven one step per 20 ms tick, and the animation steps that go with it.
//
// Requests and answers: CLIENTINIT once, then per game BEGINPLAY, SPIN with
// BET = "coins,value", ENDPLAY; to leave BEGINPLAY, ENDPLAY, CLIENTEXIT. Every answer
// is checked before anything of it is used; a failed check keeps the answer for the
// fatal box and ends the client.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/sl/SlotView.h"
#include "lumbra/sl/server/SlotPayTable.h"

namespace lumbra::sl {

// What the client shares with the window, one per module run.
struct SlotModule {
    double coinValue = 1.0; // dollars per coin of the machine in use
    // 1 from creation and from any spin request until the next BEGINPLAY answer; the
    // machine value cannot change meanwhile.
    int32_t spinLock = 0;
    SlotStops stops{}; // of the last WINLIST
    // The window's cash-out animation: set with the coins to drop, cleared when done.
    int32_t cashOut = 0;
    int32_t cashOutCoins = 0;
    int32_t coinIn = 0; // the coin-in animation runs while set
    // The Rududa.cfg switches.
    int32_t animations = 1;
    int32_t soundEffects = 1;
};

// The states keep their numbers; 14, 15 and 17 to 22 are never entered.
enum SlotClientState : int32_t {
    kSendClientInitReq = 0,
    kSentClientInit = 1,
    kWaitClientInitAnswer = 2,
    kSendBeginPlayReq = 3,
    kSentBeginPlay = 4,
    kWaitBeginPlayAnswer = 5,
    kWaitBet = 6,
    kWaitSpinRequest = 7,
    kSpinStart = 8,
    kSendSpinReq = 9,
    kSentSpin = 10,
    kWaitSpinAnswer = 11,
    kSpinning2 = 12,
    kSpinning3 = 13,
    kSpinning4 = 16,
    kStopReel1 = 23,
    kStopReel2 = 24,
    kStopReel3 = 25,
    kPayout = 26,
    kSentEndPlay = 27,
    kSendEndPlayReq = 28,
    kSendEndPlayQuitReq = 29,
    kWaitEndPlayAnswer = 30,
    kSentEndPlayQuit = 31,
    kWaitEndPlayQuitAnswer = 32,
    kSendClientExitReq = 33,
    kSentClientExit = 34,
    kWaitClientExitAnswer = 35,
    kFatalWriteCfg = 36,
    kFatalBox = 37,
    kExitWriteCfg = 38,
    kExitNotice = 39,
    kFatalExitNotice = 40,
};

inline constexpr int kSpinKey = 83;
// Ticks of state 8 before the reels start.
inline constexpr int kSpinStartTicks = 10;
// The lever's tick on which the spin is requested.
inline constexpr int kLeverSpinTick = 12;

inline constexpr const char* kStatusInsertCoins = "Insert coins please";
inline constexpr const char* kStatusPressBet = "Press bet";
inline constexpr const char* kStatusPressSpin = "Press spin to start";
inline constexpr const char* kStatusSpinning1 = "Spinning, please wait.";
inline constexpr const char* kStatusSpinning2 = "Spinning, please wait..";
inline constexpr const char* kStatusSpinning3 = "Spinning, please wait...";

struct SlotClient {
    int32_t state = kSendClientInitReq;
    int32_t quitRequested = 0;
    double money = 0;  // dollars outside the machine
    double bet = 0;    // coins on the line, 0 to 3
    double credit = 0; // coins in the machine
    double win = 0;    // coins won by the last spin
    int32_t lever = 0;
    int32_t spinRequested = 0;
    std::array<int32_t, kSlotReels> reelSpinning{};
    double moneyAmount = 0; // the last MONEYAMOUNT read
    std::string message = "No error";

    int32_t spinStartTicks = 0;
    int32_t leverTicks = 0;
    int32_t result = 0;           // -1 or -2 once the exit notice went through
    SlotModule* module = nullptr; // not owned
    SlotView* view = nullptr;     // not owned
};

// A fresh record bound to the module state and the window; `spinLock` := 1. Null only
// when memory runs out.
std::unique_ptr<SlotClient> ClientInit(SlotModule& module, SlotView& view);
// One tick: flushes the channel, runs the state, then the animation tail. 0 while
// running, -1 after the regular exit, -2 after a fatal error (for ever after).
int ClientStep(SlotClient& client, MessageChannel& channel);
// Every spin trigger passes kSpinKey; other keys are ignored.
void RequestSpin(SlotClient& client, int key);
void ClearSpinRequest(SlotClient& client);
void ClientFree(std::unique_ptr<SlotClient> client);

} // namespace lumbra::sl
