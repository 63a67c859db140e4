// The client half of videopoker: one state machine stepped every 20 ms tick before the
// server's step. It plays one hand after another over the client channel, keeps the
// money as the machine shows it (outside, credits, coins bet, last win), takes the
// player's deal, hold and quit requests, runs the card flips and ends the module with a
// fatal box when an answer does not fit.
//
// Everything it shows, plays or logs goes through a ClientHost (the machine, or a test's
// recorder), so the state machine has no window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/VP/client/Flips.h"
#include "lumbra/VP/server/EvaluatePokerHand.h"
#include "lumbra/framework/MessageChannel.h"

namespace vp {

// The client's states keep their numbers: the replay's step counter counts their changes.
namespace client {
enum ClientState : int32_t {
    kFirstDealSetup = 0,
    kFirstDealFlip = 1,
    kFinalDealSetup = 2,
    kFinalDealFlip = 3,
    kDrawSetup = 4,
    kDrawFlip = 5,
    kBuildClientInit = 6,
    kSendClientInit = 7,
    kWaitClientInit = 8,
    kBuildBeginPlay = 9,
    kSendBeginPlay = 10,
    kWaitBeginPlay = 11,
    kBettingSetup = 12,
    kBetting = 13,
    kBuildFirstDeal = 14,
    kSendFirstDeal = 15,
    kWaitFirstDeal = 16,
    kHoldSetup = 17,
    kHold = 18,
    kBuildFinalDeal = 19,
    kSendFinalDeal = 20,
    kWaitFinalDeal = 21,
    kBuildEndPlay = 22,
    kSendEndPlay = 23,
    kWaitEndPlay = 24,
    kBuildQuitEndPlay = 25,
    kSendQuitEndPlay = 26,
    kWaitQuitEndPlay = 27,
    kBuildClientExit = 28,
    kSendClientExit = 29,
    kWaitClientExit = 30,
    kLeaveWriteCfg = 31,
    kLeave = 32,
    kFailWriteCfg = 33,
    kFatalBox = 34,
    kLeaveFatal = 35,
};
} // namespace client

// Pseudo buttons of the button log: the machine's money across a restore.
inline constexpr int32_t kCoinsBetButton = 10001;
inline constexpr int32_t kCreditsButton = 10002;
inline constexpr int32_t kCoinValueButton = 10003;
inline constexpr int32_t kMoneyOutsideButton = 10004;

inline constexpr int kMaxBetCoins = 5;

struct MachineMoney {
    double outside = 0;   // the player's balance less the credits
    double credits = 0;   // inside the machine, in dollars
    double coinsBet = 0;  // on the coming hand, 0 to 5
    double lastCoins = 0; // bet on the last hand, shown until the next bet begins
    double won = 0;       // MONEYWON of the last hand
};

struct VideoPokerClientRecord {
    VpHand cards{};
    std::array<int32_t, 5> flip{};
    int32_t state = client::kBuildClientInit;
    int32_t dealRequested = 0;
    std::array<int32_t, 5> holdRequested{};
    std::string message = "No error";
    MachineMoney money;
    int32_t quitRequested = 0;
    int32_t rank = 0;
    // The replay's step counter: state changes since BEGINPLAY was built.
    int32_t stepCounter = 0;
    bool bettingStarted = false;
};

// What the client shows, plays, asks and logs outside its own record.
class ClientHost : public FlipDrawer {
public:
    virtual void PrintModeMsg() = 0;
    virtual void SetStatusMsg(const char* text) = 0;
    virtual void DisableGameButtons() = 0; // rows 9 to 22
    virtual void DisableChipButtons() = 0; // rows 4 to 8
    virtual void EnableButton(int row) = 0;
    virtual void DrawButtons() = 0;
    virtual void UpdateBetButtons() = 0;
    // The money panel; `lastCoins` true shows the last hand's coins as the bet.
    virtual void DrawMoneyPanel(bool lastCoins) = 0;
    // Five card backs at once (the machine's forced TurnCardsOver).
    virtual void ShowFiveBacks() = 0;
    // The pay-table highlight set: the column of `coins`, the row of `rank` (0 none).
    virtual void LightPaytable(int coins, int rank) = 0;
    virtual void StartPayout(double amount) = 0;
    // The coin-value picture.
    virtual void ShowCoinValue() = 0;
    // "../wav/FlipCard.wav" looping (on) or stopped.
    virtual void FlipSound(bool on) = 0;
    virtual bool Animations() = 0;
    virtual double CoinValue() = 0;
    virtual void SetCoinValue(double value) = 0;
    virtual void SetBettingOpen(bool open) = 0;
    virtual int Box(const char* text, const char* caption, unsigned type) = 0;
    virtual void WriteCasinoCfg() = 0;
    // The button playback's presses due at `step`.
    virtual void Replay(int32_t step) = 0;
    // Pseudo buttons with a value: the replayed one (0 when none), and the logged one.
    virtual float TakeValue(int32_t button) = 0;
    virtual void AddValue(int32_t button, float value) = 0;
};

std::unique_ptr<VideoPokerClientRecord> ClientInit();
// One step: 0 while running, -1 after a normal end, -2 after a fatal error.
int ClientStep(VideoPokerClientRecord& r, lumbra::MessageChannel& channel, ClientHost& host);
void ClientFree(std::unique_ptr<VideoPokerClientRecord>& r);
// '1' to '5' the hold requests, 'D' the deal request; other keys do nothing.
void SetClientFlag(VideoPokerClientRecord& r, char key);
void ClearClientFlags(VideoPokerClientRecord& r);
// The card behind CARD<slot + 1> of the held answer, range-checked; false (with the
// message and the failure state set) when it is missing or does not read.
bool ReadCardTag(VideoPokerClientRecord& r, lumbra::MessageChannel& channel, int slot);
// The restored machine money (values present, finite and in range replace theirs), then
// the money as it stands logged.
void ReplayMachineState(VideoPokerClientRecord& r, ClientHost& host);
void RecordMachineState(const VideoPokerClientRecord& r, ClientHost& host);

} // namespace vp
