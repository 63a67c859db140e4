// The client half of blackjack: one state machine stepped every 20 ms tick before the
// server's step. It speaks the game's protocol over the client channel (to the casino
// server or to the module's own server), keeps its own copy of the cards and chips for
// the table, turns the player's requests into commands, runs the table's animations
// between requests and ends the module with a fatal box on a protocol error.
//
// Everything it shows or plays goes through a ClientHost (the table, or a test's
// recorder) and a TableAnimation (the drawing), so the machine itself has no window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "lumbra/framework/AnteLog.h"
#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/TableServices.h"

namespace bj {

// The client's states keep their numbers: the replay's step counter counts their changes
// and the failure texts name them. 20, 21 and 27 are not used.
namespace client {
enum ClientState : int32_t {
    kBuildClientInit = 0,
    kSendClientInit = 1,
    kWaitClientInit = 2,
    kBuildBeginPlay = 3,
    kSendBeginPlay = 4,
    kWaitBeginPlay = 5,
    kBettingSetup = 6,
    kBetting = 7,
    kBuildFirstDeal = 8,
    kBuildQuitEndPlay = 9,
    kSendFirstDeal = 10,
    kWaitFirstDeal = 11,
    kDealSetup = 12,
    kDealAnimation = 13,
    kDecisionSetup = 14,
    kDecision = 15,
    kBuildStand = 16,
    kBuildHit = 17,
    kSendStand = 18,
    kWaitStand = 19,
    kBuildEndPlay = 22,
    kSendHit = 23,
    kWaitHit = 24,
    kBustPause = 25,
    kHitAnimationReset = 26,
    kHitAnimation = 28,
    kSendEndPlay = 29,
    kWaitEndPlay = 30,
    kSendQuitEndPlay = 31,
    kWaitQuitEndPlay = 32,
    kBuildClientExit = 33,
    kSendClientExit = 34,
    kWaitClientExit = 35,
    kFailWriteCfg = 36,
    kFatalBox = 37,
    kLeaveWriteCfg = 38,
    kLeave = 39,
    kLeaveFatal = 40,
    kSplitChips = 41,
    kSplitChipsWait = 42,
    kReturnChips = 43,
    kReturnChipsWait = 44,
    kResultPrompt = 45,
    kResultWait = 46,
    kFirstSplitDoneReset = 47,
    kFirstSplitDone = 48,
    kHandsDoneReset = 49,
    kHandsDone = 50,
    kSendInsurance = 51,
    kWaitInsurance = 52,
    kBuildDealerCards = 53,
    kSendDealerCards = 54,
    kWaitDealerCards = 55,
    kDealerCardsReset = 56,
    kDealerCards = 57,
    kBuildInsurance = 58,
    kBustReset = 59,
    kBust = 60,
    kBuildDouble = 61,
    kSendDouble = 62,
    kWaitDouble = 63,
    kBuildSplit = 64,
    kSendSplit = 65,
    kWaitSplit = 66,
    kSplitCardsReset = 67,
    kSplitCards = 68,
    kSplitDeal1Reset = 69,
    kSplitDeal1 = 70,
    kSplitDeal2Reset = 71,
    kSplitDeal2 = 72,
    kCollectDealer = 73,
    kCollectDealerWait = 74,
    kFaceDownCollect = 75,
    kFaceDownCollectWait = 76,
    kCollectHand1 = 77,
    kCollectHand1Wait = 78,
    kCollectHand2 = 79,
    kCollectHand2Wait = 80,
    kCollectSingle = 81,
    kCollectSingleWait = 82,
    kSettleChips = 83,
    kSettleChipsWait = 84,
    kFaceDown = 85,
    kFaceDownWait = 86,
};
} // namespace client

// Result codes of a hand.
inline constexpr int kResultNone = 0;
inline constexpr int kResultLost = 1;
inline constexpr int kResultPush = 2;
inline constexpr int kResultWon = 3;
inline constexpr int kResultNatural = 4;

// Pseudo buttons of the replay log; their step carries 10000 plus the value.
inline constexpr int32_t kLastBetButton = lumbra::kLastAnteButton;
inline constexpr int32_t kInsurance1Button = 10002;
inline constexpr int32_t kInsurance2Button = 10003;
using lumbra::kPseudoStepBase;

inline constexpr std::size_t kResultTextSize = 160;

struct BlackJackClientRecord {
    lumbra::CardDeck hand;
    lumbra::CardDeck dealerHand;
    lumbra::CardDeck hand1Done;
    lumbra::CardDeck hand2Done;
    lumbra::CardDeck splitHand;
    int32_t state = 0;
    double bet = 0;
    double lastBet = 0;
    int dealRequested = 0;
    int standRequested = 0;
    int hitRequested = 0;
    int doubleRequested = 0;
    int splitRequested = 0;
    int quitRequested = 0;
    double money = 0;
    std::string message = "No error";
    int32_t splitState = 0;
    int32_t doubleState = 0;
    int32_t splitAces = 0;
    double betSpot1 = 0;
    double doubleSpot1 = 0;
    double betSpot2 = 0;
    double doubleSpot2 = 0;
    double insuranceSpot1 = 0;
    double insuranceSpot2 = 0;
    double bustStake1 = 0;
    double bustDouble1 = 0;
    double win1 = 0;
    double win2 = 0;
    double minBet = 0;
    double maxBet = 0;
    int handMarker = 0;
    std::string resultText;
    std::string statusText;

    // Module-level values of the client, kept with the record (one client per module).
    int resultCode1 = 0;
    int resultCode2 = 0;
    int insuranceResult = 0;
    int bettingOpen = 0;
    int continueRequested = 0;
    int pauseTicks = 0;
    // The replay's step counter: the number of state changes since BEGINPLAY was built.
    int32_t stepCounter = 0;
    // The first tick of the betting state (it opens the bets once).
    bool bettingStarted = false;
    // The insurance sound has played for this hand.
    bool insuranceSoundPlayed = false;
};

// Amounts of the six chip spots, in the drawing's slot order.
struct ChipSpots {
    double betSpot1 = 0, doubleSpot1 = 0, insuranceSpot1 = 0;
    double betSpot2 = 0, doubleSpot2 = 0, insuranceSpot2 = 0;
};
ChipSpots SpotsOf(const BlackJackClientRecord& r);

// What the client shows, plays, asks and logs outside its own record beside the card
// tables' common calls; its pseudo buttons (the re-bet and the insurance answers) go to
// the button log.
class ClientHost : public lumbra::CardTableHost {
public:
    // The prompt, " - " and the result, as the sticky message.
    virtual void ShowPromptWithResult(const std::string& text) = 0;
    // The balance display; the chip rows follow it while the bets are open.
    virtual void ShowMoney(double amount, bool bettingOpen) = 0;
    virtual bool VoiceSamples() = 0;
};

// The table's animations and chip drawing, stepped by the client once per tick. Each
// step returns 1 when it is done.
class TableAnimation {
public:
    virtual ~TableAnimation() = default;
    virtual void FillChipJitter() = 0;
    virtual void ClearDisplayHands() = 0;
    virtual void DrawChipStacks(const ChipSpots& spots) = 0;
    virtual void EraseChipStacks(const ChipSpots& spots) = 0;
    virtual void ResetDealAnimation() = 0;
    // position 1 first split hand, 2 second, 3 single hand.
    virtual int DealNextCard(const lumbra::CardDeck& dealer, const lumbra::CardDeck& hand, int position) = 0;
    // The dealer's face-down card flies in, then the dealer's label.
    virtual void StartFaceDown() = 0;
    virtual int FaceDownStep(const lumbra::CardDeck& dealer) = 0;
    virtual void ResetSplitAnimation(const BlackJackClientRecord& r) = 0;
    virtual int SplitCardsStep() = 0;
    virtual int StepMoves() = 0;
    virtual void StartSplitChips(const BlackJackClientRecord& r) = 0;
    virtual void StartBustChips(const BlackJackClientRecord& r) = 0;
    virtual void StartSettlementChips(const BlackJackClientRecord& r) = 0;
    virtual void StartReturnChips(const BlackJackClientRecord& r) = 0;
    virtual void EraseTotalLabels() = 0;
    // position 0 dealer, 1 single hand, 2 first split hand, 3 second split hand.
    virtual void BeginCollect(int position) = 0;
    virtual int CollectStep(int position) = 0;
    virtual void StartFaceDownCollect() = 0;
    virtual int FaceDownCollectStep() = 0;
    virtual void SpeakTotal(const lumbra::CardDeck& hand, int wait, int split, int dealer) = 0;
    virtual void AnnounceSplitResults(int code1, int code2) = 0;
};

std::unique_ptr<BlackJackClientRecord> ClientInit(TableAnimation& table);
// One step: 0 while running, -1 after a normal leave, -2 after a fatal error.
int ClientStep(BlackJackClientRecord& r, lumbra::MessageChannel& channel, ClientHost& host,
               TableAnimation& table);
void ClientFree(std::unique_ptr<BlackJackClientRecord>& r);
// D deal, E quit, H hit, O double, P split, S stand; other letters do nothing.
void RequestAction(BlackJackClientRecord& r, char letter);
void ClearRequests(BlackJackClientRecord& r);
// Files the hand in play; 47 when the split hand comes into play, else 49.
int32_t ClientNextHand(BlackJackClientRecord& r);
int HandPosition(int32_t splitState);
// The result code of a WINFLAG value for the first (second = false) or second hand.
int ResultCodeOf(const std::string& flag, bool second);

// A card of an answer (the framework's range-checked reader).
using lumbra::ReadCard;

} // namespace bj
