// ClientStep: the Black Jack client's state machine, dispatched by state to the step of
// its group (requests, answers, the round at the table, animations, leaving).
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/client/ClientMachine.h"
#include "lumbra/bj/server/BlackJackRules.h"
#include "lumbra/framework/PlayWave.h"

namespace bj {

using namespace client;
using lumbra::CardDeck;
using lumbra::MessageChannel;

namespace detail {

// After a split the decks change roles. While the first hand is played, `hand` is position 1 and
// `splitHand` waits as position 2; once splitState is 2, `hand` is the second hand and the
// finished first one lies in hand1Done. Any other position, such as the 3 of an unsplit round,
// gives `hand`.
const CardDeck& HandAt(const BlackJackClientRecord& r, int position)
{
    if (position == 1)
        return r.splitState == 2 ? r.hand1Done : r.hand;
    if (position == 2)
        return r.splitState == 2 ? r.hand : r.splitHand;
    return r.hand;
}

void ClearSpots(BlackJackClientRecord& r)
{
    r.betSpot1 = r.doubleSpot1 = r.betSpot2 = r.doubleSpot2 = 0;
    r.insuranceSpot1 = r.insuranceSpot2 = 0;
}

// Compares count values, not ranks, so two different ranks that count the same also make a pair.
bool EqualPair(const CardDeck& hand)
{
    return hand.count == 2 && CountValue(hand.cards[0].value) == CountValue(hand.cards[1].value);
}

bool UpCardIsAce(const BlackJackClientRecord& r)
{
    return r.dealerHand.count > 0 && r.dealerHand.cards[0].value == 1;
}

void ClientMachine::Voice(const char* file, int wait)
{
    host.PlayWave(file, wait, lumbra::kWaveVoice);
}

// Offers the state to each group in turn until one claims it. A group that wants to stay returns
// the current state, so kNotMine must differ from every state number, or a waiting state would run
// on into the next group.
int32_t ClientMachine::Step()
{
    for (int32_t (ClientMachine::*group)() :
         {&ClientMachine::Requests, &ClientMachine::Answers, &ClientMachine::Round,
          &ClientMachine::Animations, &ClientMachine::Leaving})
        if (const int32_t next = (this->*group)(); next != kNotMine)
            return next;
    // A state no road leads to: the machine cannot go on.
    return f.Fatal("ClientStep: Invalid state");
}

int32_t ClientMachine::Requests()
{
    const int32_t s = r.state;
    switch (s) {
    case kBuildClientInit:
        return BuildClientInit();
    case kBuildBeginPlay:
        return f.Build("BEGINPLAY", kSendBeginPlay, [this] { StartRound(); });
    case kBuildFirstDeal:
        return f.Build("FIRSTDEAL", kSendFirstDeal, [this] { AddBet(); });
    case kBuildQuitEndPlay:
        return f.Build("ENDPLAY", kSendQuitEndPlay);
    case kBuildStand:
        return f.Build("PLAYERSTAND", kSendStand);
    case kBuildHit:
        return f.Build("PLAYERHIT", kSendHit);
    case kBuildEndPlay:
        return BuildEndPlay();
    case kBuildClientExit:
        return f.Build("CLIENTEXIT", kSendClientExit);
    case kBuildDealerCards:
        return f.Build("WANTDEALERCARDS", kSendDealerCards);
    case kBuildInsurance:
        return f.Build("INSURANCE", kSendInsurance, [this] { AddInsurance(); });
    case kBuildDouble:
        return f.Build("DOUBLE", kSendDouble);
    case kBuildSplit:
        return BuildSplit();
    case kSendClientInit:
    case kSendBeginPlay:
    case kSendFirstDeal:
    case kSendStand:
    case kSendHit:
    case kSendEndPlay:
    case kSendQuitEndPlay:
    case kSendClientExit:
    case kSendInsurance:
    case kSendDealerCards:
    case kSendDouble:
    case kSendSplit:
        // The wait state is found by arithmetic: each one must be numbered directly after its send
        // state, so no new state may be put between the two.
        return f.Send(s + 1);
    default:
        return kNotMine;
    }
}

int32_t ClientMachine::Answers()
{
    switch (r.state) {
    case kWaitClientInit:
        return WaitClientInit();
    case kWaitBeginPlay:
        return WaitBeginPlay();
    case kWaitFirstDeal:
        return WaitFirstDeal();
    case kWaitStand:
        return WaitStand();
    case kWaitHit:
        return WaitHit();
    case kWaitEndPlay:
        return WaitEndPlay(false);
    case kWaitQuitEndPlay:
        return WaitEndPlay(true);
    case kWaitClientExit:
        return WaitPlain({"CLIENTEXITANSWER",
                          "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER",
                          "WAITCLIENTEXITANSWER: Answer != ok"},
                         kLeaveWriteCfg);
    case kWaitInsurance:
        return WaitInsurance();
    case kWaitDealerCards:
        return WaitDealerCards();
    case kWaitDouble:
        return WaitDouble();
    case kWaitSplit:
        return WaitSplit();
    default:
        return kNotMine;
    }
}

int32_t ClientMachine::Round()
{
    const int32_t s = r.state;
    switch (s) {
    case kBettingSetup:
        return BettingSetup();
    case kBetting:
        return Betting();
    case kDealSetup:
        return DealSetup();
    case kDecisionSetup:
        DecisionSetup();
        return kDecision;
    case kDecision:
        return Decision();
    case kBustPause:
        // The countdown starts in the call that finds the chip moves finished. With pauseTicks at
        // 3 it runs 2, 1, 0 and the third such call moves on.
        if (!table.StepMoves())
            return s;
        return --r.pauseTicks < 1 ? kDecisionSetup : s;
    case kFirstSplitDone:
        return FirstSplitDone();
    case kBust:
        return Bust();
    case kResultPrompt:
        return ResultPrompt();
    case kResultWait:
        return ResultWait();
    case kDealerCards:
        return DealerCards();
    default:
        return kNotMine;
    }
}

int32_t ClientMachine::Animations()
{
    const int32_t s = r.state;
    switch (s) {
    case kDealAnimation:
        return Deal(3, kFaceDown);
    case kFaceDown:
        table.StartFaceDown();
        return kFaceDownWait;
    case kFaceDownWait:
        return table.FaceDownStep(r.dealerHand) ? kDecisionSetup : s;
    case kHitAnimationReset:
        table.ResetDealAnimation();
        return kHitAnimation;
    case kHitAnimation:
        return Deal(HandPosition(r.splitState), kDecisionSetup);
    case kFirstSplitDoneReset:
    case kHandsDoneReset:
    case kDealerCardsReset:
    case kBustReset:
    case kSplitDeal1Reset:
    case kSplitDeal2Reset:
        // One body serves six resets because each animation state is numbered directly after its
        // reset. The old flight is dropped here so that the next deal cannot begin with it still
        // active. Only the dealer's turn clears the hand marker.
        if (s == kDealerCardsReset)
            r.handMarker = 0;
        table.ResetDealAnimation();
        return s + 1;
    case kHandsDone:
        return Deal(HandPosition(r.splitState), kBuildInsurance);
    // A split moves the cards first, then the chips, and sends its request last. Until BuildSplit
    // runs, `hand` still holds the card that is to move.
    case kSplitChips:
        table.StartSplitChips(r);
        return kSplitChipsWait;
    case kSplitChipsWait:
        return table.StepMoves() ? kBuildSplit : s;
    case kReturnChips:
        table.StartReturnChips(r);
        return kReturnChipsWait;
    case kReturnChipsWait:
        return ReturnChipsWait();
    case kSplitCardsReset:
        table.ResetSplitAnimation(r);
        return kSplitCards;
    case kSplitCards:
        return table.SplitCardsStep() ? kSplitChips : s;
    case kSplitDeal1:
        return Deal(1, kSplitDeal2Reset);
    case kSplitDeal2:
        return SplitDeal2();
    case kSettleChips:
        table.StartSettlementChips(r);
        return kSettleChipsWait;
    case kSettleChipsWait:
        return table.StepMoves() ? kResultPrompt : s;
    default:
        return Collect(s);
    }
}

// Clears the table in a fixed order: dealer, then either the single hand or both split hands, then
// ENDPLAY. The face-down road joins in before the dealer's cards and erases the total labels when
// its own step is done.
int32_t ClientMachine::Collect(int32_t s)
{
    switch (s) {
    case kCollectDealer:
    case kCollectHand1:
    case kCollectHand2:
    case kCollectSingle:
        // Here the dealer is 0, a single hand 1 and the split hands 2 and 3. HandPosition counts
        // otherwise, with 3 for the unsplit hand, so the two must not be mixed.
        table.BeginCollect(s == kCollectDealer ? 0 : s == kCollectHand1 ? 2 : s == kCollectHand2 ? 3 : 1);
        return s + 1;
    case kCollectDealerWait:
        return table.CollectStep(0) ? (r.splitState != 0 ? kCollectHand1 : kCollectSingle) : s;
    case kCollectHand1Wait:
        return table.CollectStep(2) ? kCollectHand2 : s;
    case kCollectHand2Wait:
        if (!table.CollectStep(3))
            return s;
        r.continueRequested = 0;
        return kBuildEndPlay;
    case kCollectSingleWait:
        return table.CollectStep(1) ? kBuildEndPlay : s;
    case kFaceDownCollect:
        table.StartFaceDownCollect();
        return kFaceDownCollectWait;
    case kFaceDownCollectWait:
        if (!table.FaceDownCollectStep())
            return s;
        table.EraseTotalLabels();
        return kCollectDealer;
    default:
        return kNotMine;
    }
}

// Both roads out write the configuration first. The fatal one then shows its box and passes -2 to
// f.Leave; the ordinary one passes -1.
int32_t ClientMachine::Leaving()
{
    switch (r.state) {
    case kFailWriteCfg:
        host.WriteCasinoCfg();
        return kFatalBox;
    case kFatalBox:
        host.Box(f.FatalText().c_str(), lumbra::kFatalErrorTitle, 0);
        return kLeaveFatal;
    case kLeaveWriteCfg:
        host.WriteCasinoCfg();
        return kLeave;
    case kLeave:
        return f.Leave(result, -1);
    case kLeaveFatal:
        return f.Leave(result, -2);
    default:
        return kNotMine;
    }
}

} // namespace detail

ChipSpots SpotsOf(const BlackJackClientRecord& r)
{
    return {r.betSpot1, r.doubleSpot1, r.insuranceSpot1, r.betSpot2, r.doubleSpot2, r.insuranceSpot2};
}

std::unique_ptr<BlackJackClientRecord> ClientInit(TableAnimation& table)
{
    auto r = std::make_unique<BlackJackClientRecord>();
    table.FillChipJitter();
    return r;
}

void ClientFree(std::unique_ptr<BlackJackClientRecord>& r)
{
    r.reset();
}

// Runs one state per call. The machine object is built anew each time, so whatever has to last
// until the next tick must be kept outside it, as the record keeps the state.
int ClientStep(BlackJackClientRecord& r, MessageChannel& channel, ClientHost& host, TableAnimation& table)
{
    channel.Flush();
    host.Replay(r.stepCounter);
    int result = 0;
    const int32_t before = r.state;
    r.state = detail::ClientMachine(r, channel, host, table, result).Step();
    // Counts changes of state, not ticks: a wait that returns its own state for 50 ticks adds
    // nothing, so the number Replay gets does not depend on how long an animation takes.
    if (r.state != before)
        ++r.stepCounter;
    return result;
}

void RequestAction(BlackJackClientRecord& r, char letter)
{
    switch (letter) {
    case 'D':
        r.dealRequested = 1;
        break;
    case 'E':
        r.quitRequested = 1;
        break;
    case 'H':
        r.hitRequested = 1;
        break;
    case 'O':
        r.doubleRequested = 1;
        break;
    case 'P':
        r.splitRequested = 1;
        break;
    case 'S':
        r.standRequested = 1;
        break;
    default:
        break;
    }
}

// quitRequested is left standing, so a wish to leave made during a hand is still there when
// StartRound looks at it.
void ClearRequests(BlackJackClientRecord& r)
{
    r.dealRequested = r.standRequested = r.hitRequested = r.doubleRequested = r.splitRequested = 0;
}

// Files the hand just finished. Without a split, hand1Done takes it and the round goes on to
// kHandsDoneReset. With one, the first call fills hand1Done and brings splitHand into play; the
// second finds hand1Done taken and fills hand2Done.
int32_t ClientNextHand(BlackJackClientRecord& r)
{
    if (r.hand1Done.count > 0)
        r.hand2Done = r.hand;
    else
        r.hand1Done = r.hand;
    if (r.splitHand.count > 0) {
        r.hand = r.splitHand;
        // Emptying splitHand lets the second call fall through to kHandsDoneReset; otherwise the
        // same cards would come into play again.
        lumbra::ClearDeck(r.splitHand);
        r.splitState = 2;
        r.doubleState = 0;
        r.handMarker = 2;
        return kFirstSplitDoneReset;
    }
    return kHandsDoneReset;
}

int HandPosition(int32_t splitState)
{
    return splitState == 1 ? 1 : splitState == 2 ? 2 : 3;
}

int ResultCodeOf(const std::string& flag, bool second)
{
    if (flag == "WIN")
        return kResultWon;
    if (flag == "LOOSE")
        return kResultLost;
    if (flag == "WIN2.5")
        return kResultNatural;
    // From here the two hands differ. For the first, a flag not matched above counts as a push;
    // for the second, only PUSH itself does. A flag "OTHER" thus gives kResultPush for the first
    // hand and kResultNone for the second.
    if (!second)
        return kResultPush;
    return flag == "PUSH" ? kResultPush : kResultNone;
}

} // namespace bj
