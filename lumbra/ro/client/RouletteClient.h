// The client half of roulette: one state machine stepped every 20 ms tick before the
// server's step. It asks the game server for the balance and the table limits, lets the
// player lay chips, sends them as the bet list, reads the win list, shows the wheel, the
// history, the sweep of the losing bets and the payout, waits for a key between spins and
// leaves on request; an answer that does not fit ends the module with a fatal box.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/ro/server/RouletteLimits.h"

namespace lumbra::ro {

class RouletteTable;
class RouletteWheel;

// The states keep their numbers: the order of a spin is 3-7 (begin and bet), 8-10
// (spin), 11, 12, 15, 13, 17, 14, 19, 18 (show), 20-21 (wait), 16, 23, 22, 25 and back.
namespace client {
enum RouletteClientState : int32_t {
    kBuildClientInit = 0,
    kSendClientInit = 1,
    kWaitClientInit = 2,
    kBuildBeginPlay = 3,
    kSendBeginPlay = 4,
    kWaitBeginPlay = 5,
    kOpenBetting = 6,
    kBetting = 7,
    kBuildSpin = 8,
    kSendSpin = 9,
    kWaitSpin = 10,
    kWheelStart = 11,
    kWheelRun = 12,
    kMarkResult = 13,
    kSweep = 14,
    kHistory = 15,
    kClearTable = 16,
    kResultWait = 17,
    kPayOut = 18,
    kAnnounce = 19,
    kWaitKeySetup = 20,
    kWaitKey = 21,
    kSendEndPlay = 22,
    kBuildEndPlay = 23,
    kBuildQuitEndPlay = 24,
    kWaitEndPlay = 25,
    kSendQuitEndPlay = 26,
    kWaitQuitEndPlay = 27,
    kBuildClientExit = 28,
    kSendClientExit = 29,
    kWaitClientExit = 30,
    kFailWriteCfg = 31,
    kFatalBox = 32,
    kLeaveWriteCfg = 33,
    kLeave = 34,
    kLeaveFatal = 35,
};
} // namespace client

inline constexpr const char* kGameTitle = "Roulette";
inline constexpr const char* kPlaceBetsText = "Place your bets please and press on wheel to spin.";

struct RouletteClientRecord {
    int32_t state = client::kBuildClientInit;
    int32_t quitRequest = 0;
    SpotBets bets{};     // the whole dollars on each spot now
    SpotBets lastBets{}; // the last spin's, for the re-bet
    double totalBet = 0;
    double lastTotal = 0;
    SpotBets wins{}; // each spot's win in the last win list
    int32_t spinRequest = 0;
    int32_t spinning = 0; // the small wheel turns while set
    RouletteLimits limits{};
    double money = 0; // the balance less the chips on the table
    std::string message = "No error";
};

// The win list of a SPINANSWER: the result 0 to 37, a comma, then "id,win," pairs in the
// bet list's form (ReadBetList), ended by "0,0". nullopt for anything else.
struct SpinResult {
    int result = 0;
    SpotBets wins{};
    bool anyWin = false;
};
std::optional<SpinResult> ReadWinList(const char* text);

// The BETLIST of a SPIN: "%i,%i," for every spot 32 to 185 with a bet, in id order, then
// "0,0".
std::string BetListText(const SpotBets& bets);

// Betting closed; null only when memory runs out.
std::unique_ptr<RouletteClientRecord> ClientInit(RouletteTable& table);
void ClientFree(std::unique_ptr<RouletteClientRecord>& r);
// One step: 0 while running, -1 after a normal leave, -2 after a fatal error.
int ClientStep(RouletteClientRecord& r, MessageChannel& channel, RouletteTable& table, RouletteWheel& wheel);
// "S" sets the spin request; other keys do nothing.
void SetSpinFlag(RouletteClientRecord& r, const char* key);
void ClearSpinFlag(RouletteClientRecord& r);
// The tag's value read with "%lf"; 0 when the tag is missing or does not scan.
int GetDoubleTag(MessageChannel& channel, const char* tag, double& out);

} // namespace lumbra::ro
