// The client half of cpoker: one state machine stepped every 20 ms tick before the
// server's step. It asks the game server for the money and the limits, lets the player
// build the ante from chips, deals, offers surrender or bet, shows the dealer's hand and
// the payout, and leaves on request; a protocol error ends the module with a fatal box.
//
// Everything it shows or plays goes through a ClientHost (the table, or a test's
// recorder) and a TableAnimation (the drawing), so the machine itself has no window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/cs/server/DisplayOrder.h"
#include "lumbra/cs/server/HandRecord.h"
#include "lumbra/framework/AnteLog.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/TableServices.h"

namespace cs {

// The states keep their numbers: the replay's step counter counts their changes and the
// failure texts name them.
namespace client {
enum ClientState : int32_t {
    kBuildClientInit = 0,
    kSendClientInit = 1,
    kWaitClientInit = 2,
    kBuildBeginPlay = 3,
    kSendBeginPlay = 4,
    kWaitBeginPlay = 5,
    kAnteSetup = 6,
    kAnte = 7,
    kBuildFirstDeal = 8,
    kSendFirstDeal = 9,
    kWaitFirstDeal = 10,
    kChoiceSetup = 11,
    kChoice = 12,
    kBuildSurrender = 13,
    kSendSurrender = 14,
    kWaitSurrender = 15,
    kBuildBet = 16,
    kSendBet = 17,
    kWaitBet = 18,
    kAnteBox = 19,
    kDeal = 20,
    kPauseSetup = 21,
    kPause = 22,
    kTurnDealer = 23,
    kCollect = 24,
    kShowSorted = 25,
    kResult = 26,
    kPayout = 27,
    kBuildQuitEndPlay = 28,
    kBuildEndPlay = 29,
    kSendEndPlay = 30,
    kWaitEndPlay = 31,
    kSendQuitEndPlay = 32,
    kWaitQuitEndPlay = 33,
    kBuildClientExit = 34,
    kSendClientExit = 35,
    kWaitClientExit = 36,
    kFailWriteCfg = 37,
    kFatalBox = 38,
    kLeaveWriteCfg = 39,
    kLeave = 40,
    kLeaveFatal = 41,
};
} // namespace client

// Results of SECONDCARDS.
inline constexpr int32_t kPlayerWins = 0, kDealerWins = 1, kNoQualifier = 2, kPush = 3;

inline constexpr const char* kGameTitle = "Caribbean Poker";
inline constexpr std::size_t kStatusSuffixMax = 160;

struct CaribbeanClientRecord {
    // The player's five and the dealer's up card (FIRSTCARDS), then the dealer's cards 2
    // to 5 (SECONDCARDS).
    std::array<int32_t, 10> cards{};
    int32_t result = 0;
    Five playerDisplay{};
    Five dealerDisplay{};
    std::array<int32_t, 10> sortInput{};
    DisplayHands display;
    int32_t state = 0;
    double ante = 0;
    double lastAnte = 0;
    int deal = 0;
    int surrender = 0;
    int bet = 0;
    int exitRequest = 0;
    double money = 0;
    std::string message = "No error";
    double minAnte = 0;
    double maxAnte = 0;
    std::string statusSuffix;
    std::string statusText;

    // Shared with the table and the drawing for the whole module.
    int chipsAllowed = 0;
    int continueFlag = 0;
    int betPlaced = 0;
    double serverBalance = 0;
    double anteCopy = 0;
    double anteWin = 0;
    double betAmount = 0;
    double betWin = 0;
    int payoutFlag = 0;
    // The replay's step counter: state changes since BEGINPLAY was built.
    int32_t stepCounter = 0;
    // The first step of state 7 has run.
    bool anteStarted = false;
};

// What the client shows outside its own record beside the card tables' common calls; the
// last ante goes to the button log as a pseudo button.
class ClientHost : public lumbra::CardTableHost {
public:
    // The balance display; while chips are allowed the chip rows follow it.
    virtual void ShowMoney(double amount) = 0;
};

// The table's drawing steps; each animation step returns 1 when it is finished.
class TableAnimation {
public:
    virtual ~TableAnimation() = default;
    virtual void RandomizeChipJitter() = 0;
    virtual void DrawDeck() = 0;
    virtual void DrawAnteChips(double ante) = 0;
    virtual void DrawBetChips(double ante) = 0;
    virtual void ShowWin(double netWin, double ante) = 0;
    virtual int DealStep(const std::array<int32_t, 10>& cards) = 0;
    virtual int TurnDealerCardsStep(const std::array<int32_t, 10>& cards) = 0;
    virtual int ShowSortedHandsStep(const Five& player, const Five& dealer) = 0;
    virtual int CollectCardsStep(const Five& five, int32_t sixth) = 0;
    virtual int PayoutStep(double anteWin, double ante, double betWin, double bet, int payoutFlag) = 0;
};

std::unique_ptr<CaribbeanClientRecord> ClientInit(TableAnimation& table);
void ClientFree(std::unique_ptr<CaribbeanClientRecord>& r);
// One step: 0 while running, -1 after a normal leave, -2 after a fatal error.
int ClientStep(CaribbeanClientRecord& r, lumbra::MessageChannel& channel, ClientHost& host,
               TableAnimation& table);
// 'B' bet, 'D' deal, 'E' the exit request, 'S' surrender; other letters do nothing.
void SetClientCommand(CaribbeanClientRecord& r, char letter);
// Clears deal, surrender and bet (the exit request stays).
void ClearClientCommands(CaribbeanClientRecord& r);
// The status suffix (at most 160 bytes) appended to the sticky status text.
void SetClientStatusMsg(CaribbeanClientRecord& r, ClientHost& host, const char* suffix);

} // namespace cs
