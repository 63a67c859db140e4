// The client half of paigow: one state machine stepped every 20 ms tick before the
// server's step. It asks the game server for the money and the limits, lets the player
// build the bet from chips, deals, lets the player move two of his seven cards into the
// 2nd hand, sends the split (again after "cardfail"), shows both players' hands ordered
// for display, the result and the payout, and leaves on request; a protocol error ends
// the module with a fatal box.
//
// Everything it shows or plays goes through a ClientHost (the table, or a test's
// recorder) and a TableAnimation (the drawing), so the machine itself has no window.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/TableServices.h"
#include "lumbra/pg/server/HandValue.h"
#include "lumbra/pg/server/PaiGowServerRecord.h"

namespace pg {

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
    kBetSetup = 6,
    kBet = 7,
    kBuildFirstDeal = 8,
    kSendFirstDeal = 9,
    kWaitFirstDeal = 10,
    kChoiceSetup = 11,
    kChoice = 12,
    kBuildPlayerDone = 13,
    kSendPlayerDone = 14,
    kWaitPlayerDone = 15,
    kDoneSetup = 16,
    kDoneChoice = 17,
    kCollect = 18,
    kDeal = 19,
    kPauseSetup = 20,
    kPause = 21,
    kShowDealer = 22,
    kPayout = 23,
    kResult = 25,
    kShowPlayer = 26,
    kMoveCard1 = 27, // to 33: card 1 to 7 to the 2nd hand
    kMoveCard7 = 33,
    kMoveBackFirst = 34,
    kMoveBackSecond = 35,
    kOrderHands = 36,
    kBuildQuitEndPlay = 37,
    kBuildEndPlay = 38,
    kSendEndPlay = 39,
    kWaitEndPlay = 40,
    kSendQuitEndPlay = 41,
    kWaitQuitEndPlay = 42,
    kBuildClientExit = 43,
    kSendClientExit = 44,
    kWaitClientExit = 45,
    kFailWriteCfg = 46,
    kFatalBox = 47,
    kLeaveWriteCfg = 48,
    kLeave = 49,
    kLeaveFatal = 50,
};
} // namespace client

// Results of DEALERCARDS.
inline constexpr int32_t kResultPlayer = 0, kResultDealer = 1, kResultPush = 2;

inline constexpr const char* kGameTitle = "Pai Gow Poker";
inline constexpr std::size_t kStatusSuffixMax = 160;

// The command codes: letters, and two characters as one 16-bit code ("C1" 17201).
inline constexpr int kCommandDeal = 'D', kCommandExit = 'E', kCommandNewGame = 'S', kCommandDone = 'Y';
constexpr int TwoLetterCode(char a, char b)
{
    return a * 256 + b;
}
inline constexpr int kCommandCard1 = TwoLetterCode('C', '1'), kCommandCard7 = TwoLetterCode('C', '7');
inline constexpr int kCommandBackFirst = TwoLetterCode('S', '1'),
                     kCommandBackSecond = TwoLetterCode('S', '2');

// Both players' cards as shown once the split is settled: the five high cards and the two
// low cards, each in display order.
struct DisplayHand {
    std::array<int32_t, 5> high{};
    std::array<int32_t, 2> low{};
};

struct PaiGowClientRecord {
    Seven playerCards{};
    Seven dealerCards{};
    int32_t result = 0;
    DisplayHand playerDisplay;
    DisplayHand dealerDisplay;
    // The dealer's two low positions, 0-based.
    std::array<int32_t, 2> dealerLow{};
    int32_t state = 0;
    double bet = 0;
    double lastBet = 0;
    HandValue handValue;
    // Command flags.
    int deal = 0;
    int newGame = 0;
    int done = 0;
    int exitRequest = 0;
    std::array<int, 7> moveCard{};
    std::array<int, 2> moveBack{};
    // The player's low slots: deal positions 1 to 7, 0 while empty.
    std::array<int32_t, 2> lowSlot{};
    std::array<int32_t, 7> positionMap{};
    // The card being moved and its frame count.
    int32_t moveIndex = 0;
    int32_t moveFrames = 0;
    double money = 0;
    double shownMoney = 0;
    std::string message = "No error";
    double win = 0;
    double minBet = 0;
    double maxBet = 0;
    std::string statusSuffix;
    std::string statusText;

    // Shared with the table and the drawing for the whole module.
    int chipsAllowed = 0;
    int continueFlag = 0;
    // The replay's step counter: state changes since BEGINPLAY was built.
    int32_t stepCounter = 0;
    // The first step of state 7 has run.
    bool betStarted = false;
};

// What the client shows outside its own record beside the card tables' common calls; the
// last bet goes to the button log as a pseudo button.
class ClientHost : public lumbra::CardTableHost {
public:
    // The balance display; while chips are allowed the chip rows follow it.
    virtual void ShowMoney(double amount) = 0;
    virtual void DisableButton(int row) = 0;
    // A restore's button playback runs (no box explains a refused split then).
    virtual bool IsPlaying() = 0;
};

// The table's drawing steps; each animation step returns 1 when it is finished. Slots are
// deal positions 0 to 6; a low spot is 0 or 1.
class TableAnimation {
public:
    virtual ~TableAnimation() = default;
    virtual void RandomizeChipJitter() = 0;
    // Switches the back design and draws the deck.
    virtual void DrawDeck() = 0;
    virtual void DrawBetChips(double amount) = 0;
    virtual void ShowWin(double amount) = 0;
    virtual int DealStep(const Seven& cards, double bet) = 0;
    virtual int MoveToLowFirstStep(int32_t card, int slot, int frames) = 0;
    virtual int MoveToLowSecondStep(int32_t card, int slot, int frames) = 0;
    virtual int MoveBackFromFirstStep(int32_t card, int slot, int frames) = 0;
    virtual int MoveBackFromSecondStep(int32_t card, int slot, int frames) = 0;
    virtual int ShowPlayerHandsStep(const DisplayHand& player) = 0;
    virtual int ShowDealerHandsStep(const DisplayHand& dealer) = 0;
    virtual int PayoutStep(int32_t result, double bet, double win) = 0;
    virtual int CollectCardsStep(const DisplayHand& player, const DisplayHand& dealer) = 0;
};

std::unique_ptr<PaiGowClientRecord> ClientInit(TableAnimation& table);
void ClientFree(std::unique_ptr<PaiGowClientRecord>& r);
// One step: 0 while running, -1 after a normal leave, -2 after a fatal error.
int ClientStep(PaiGowClientRecord& r, lumbra::MessageChannel& channel, ClientHost& host,
               TableAnimation& table);
// 'D', 'E', 'S', 'Y', "C1" to "C7" and "S1", "S2" as two-letter codes; others do nothing.
void SetClientCommand(PaiGowClientRecord& r, int code);
// Clears every command but the exit request.
void ClearClientCommands(PaiGowClientRecord& r);
// The status suffix (at most 160 bytes) appended to the sticky status text.
void SetClientStatusMsg(PaiGowClientRecord& r, ClientHost& host, const char* suffix);

// Display order of one player's hands from his seven cards and the two low positions
// (0-based): the low hand the joker first, else the higher rank first; the high hand by
// its evaluation (a straight from the top down with the joker where it stands, the
// wheel's 5 first and its ace last; else the main group, the second group, a joker left
// over, the rest high to low). `value` keeps the high hand's evaluation.
DisplayHand OrderForDisplay(const Seven& cards, int low1, int low2, HandValue* value = nullptr);

} // namespace pg
