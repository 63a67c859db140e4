// The Black Jack round at the table between requests: the bets, the decisions, the cards
// dealt, the bust, the results and the prompt to go on.
#include <cstdio>
#include <string>

#include "lumbra/bj/client/ClientMachine.h"
#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackRules.h"

namespace bj::detail {

using namespace client;
using lumbra::CardDeck;
namespace L = lumbra::bj::layout;

namespace {

// Runs the client's round as small state steps that return the next state, or r.state to be called
// again on a later tick. Player input arrives as request flags in the shared record r; the betting
// and decision steps read and clear them before moving on, so one request acts once. Card steps
// stay in their state until the table reports that the cards have landed. Once the dealer's cards
// are down, Results writes r.resultText, which ResultPrompt later joins to its prompt.
void SetResultText(BlackJackClientRecord& r, const char* format, double a = 0, double b = 0)
{
    char text[kResultTextSize];
    std::snprintf(text, sizeof text, format, a, b);
    r.resultText = text;
}

// Any code from kResultWon upwards gets the winning voice, so this relies on lost and push being
// numbered below it. Null means there is no voice, and the caller tests for it.
const char* HandSound(int code)
{
    if (code >= kResultWon)
        return "../wav/PlyWins.wav";
    if (code == kResultLost)
        return "../wav/DeaWins.wav";
    if (code == kResultPush)
        return "../wav/Push.wav";
    return nullptr;
}

bool Won(int code)
{
    return code == kResultWon || code == kResultNatural;
}

// The count test keeps an empty pile from passing as a hand that stands.
bool Standing(const CardDeck& done)
{
    return done.count > 0 && LowTotal(done) <= 21;
}

} // namespace

int32_t ClientMachine::BettingSetup()
{
    ClearRequests(r);
    host.DisableGameButtons();
    // Deal is offered at once only when a bet already lies on the table.
    if (r.bet > 0)
        host.EnableButton(L::kRowDeal);
    host.EnableButton(L::kRowRebet);
    host.EnableButton(L::kRowExit);
    host.DrawButtons();
    host.SetStatusMsg("Place your bets please");
    // Makes the next call of Betting run its one-time entry part.
    r.bettingStarted = false;
    return kBetting;
}

// While bettingOpen is set, the table lets chip clicks change r.bet. Both ways out clear it first,
// so the bet cannot change after this state is left.
int32_t ClientMachine::Betting()
{
    if (!r.bettingStarted) {
        r.bettingStarted = true;
        r.bettingOpen = 1;
        // r.money still contains the bet here, so the display subtracts it: with 100 in money and
        // 25 bet, 75 is shown.
        host.ShowMoney(r.money - r.bet, true);
        table.DrawChipStacks(SpotsOf(r));
    }
    if (r.dealRequested && r.minBet <= r.bet) {
        r.bettingOpen = 0;
        ClearRequests(r);
        host.SetStatusMsg("");
        return kBuildFirstDeal;
    }
    // A Deal request below the minimum is dropped. If it were kept, a later chip that reached the
    // minimum would start the deal by itself.
    r.dealRequested = 0;
    if (r.quitRequested) {
        r.bettingOpen = 0;
        ClearRequests(r);
        return kBuildQuitEndPlay;
    }
    return r.state;
}

int32_t ClientMachine::DealSetup()
{
    table.ResetDealAnimation();
    host.ShowMoney(r.money, false);
    r.betSpot1 = r.bet;
    table.DrawChipStacks(SpotsOf(r));
    return kDealAnimation;
}

// The decision set-up (state 14): the buttons the hand allows, its total spoken.
void ClientMachine::DecisionSetup()
{
    ClearRequests(r);
    host.DisableGameButtons();
    if (!(r.doubleSpot1 != 0 && r.hand.count == 2))
        table.SpeakTotal(r.hand, 1, r.splitState != 0 ? 1 : 0, 0);
    const int32_t low = LowTotal(r.hand);
    // At a total of 21, or once doubleState is set, none of Hit, Stand, Double and Split is
    // enabled, because Decision then goes on without the player.
    if (low < 21 && r.doubleState == 0)
        host.EnableButton(L::kRowHit);
    if (r.doubleState == 0 && low != 21)
        host.EnableButton(L::kRowStand);
    if (r.hand.count == 2 && low != 21 && r.doubleState == 0) {
        // Doubling puts the stake down a second time, so the money must cover it again. With a
        // stake of 50 and 40 left, Double stays disabled; Split follows the same rule.
        const double stake = r.splitState == 2 ? r.betSpot2 : r.betSpot1;
        if (stake <= r.money)
            host.EnableButton(L::kRowDouble);
        if (r.splitState == 0 && EqualPair(r.hand) && r.betSpot1 <= r.money)
            host.EnableButton(L::kRowSplit);
    }
    host.DrawButtons();
    if (r.continueRequested)
        host.SetStatusMsg("Choose...");
}

// The decision (state 15): the player's request, or the hand's own end.
int32_t ClientMachine::Decision()
{
    const int32_t low = LowTotal(r.hand);
    int32_t next = r.state;
    // Clearing the requests here also makes the request branches below fail, so a hit already
    // asked for cannot replace the stand.
    if (r.splitAces == 1 || low == 21) {
        ClearRequests(r);
        next = kBuildStand;
    }
    // A doubled hand below 21 gets one card: state 1 becomes 2 and asks for a hit, and the next
    // visit finds 2 and stands.
    if (r.doubleState == 1) {
        ClearRequests(r);
        if (low < 21) {
            r.doubleState = 2;
            next = kBuildHit;
        }
    } else if (r.doubleState == 2) {
        ClearRequests(r);
        next = kBuildStand;
    } else if (r.standRequested) {
        ClearRequests(r);
        next = kBuildStand;
    } else if (r.hitRequested) {
        ClearRequests(r);
        if (low < 21)
            next = kBuildHit;
    } else if (r.doubleRequested) {
        ClearRequests(r);
        // The request is already cleared, so a double asked for with more than two cards is
        // forgotten and the state stays.
        if (r.hand.count == 2) {
            // The extra stake goes beside the hand in play; splitState 2 means the second one.
            if (r.splitState == 2)
                r.doubleSpot2 = r.betSpot2;
            else
                r.doubleSpot1 = r.betSpot1;
            table.DrawChipStacks(SpotsOf(r));
            next = kBuildDouble;
        }
    } else if (r.splitRequested && r.splitState == 0) {
        ClearRequests(r);
        if (EqualPair(r.hand) && r.bet <= r.money) {
            r.betSpot1 = r.bet;
            r.betSpot2 = r.bet;
            // While splitAces is 1, the test at the top of this method stands without asking the
            // player.
            if (r.hand.cards[0].value == 1 && r.hand.cards[1].value == 1)
                r.splitAces = 1;
            next = kSplitCardsReset;
        }
    }
    return next;
}

// The next card of a display position flies in; `next` once all have landed.
int32_t ClientMachine::Deal(int position, int32_t next)
{
    return table.DealNextCard(r.dealerHand, HandAt(r, position), position) ? next : r.state;
}

// Waits for the first hand's last card before judging it, so a bust is not announced while the
// card is still flying.
int32_t ClientMachine::FirstSplitDone()
{
    if (!table.DealNextCard(r.dealerHand, HandAt(r, 1), 1))
        return r.state;
    r.pauseTicks = 0;
    if (LowTotal(r.hand1Done) > 21) {
        table.StartBustChips(r);
        // The stakes are copied before the spots are zeroed; the other way round the amounts would
        // be lost.
        r.bustStake1 = r.betSpot1;
        r.bustDouble1 = r.doubleSpot1;
        r.betSpot1 = r.doubleSpot1 = 0;
        Voice("../wav/Bust.wav");
        // The pause gives the voice time to play, so it is 0 when voices are off.
        r.pauseTicks = host.VoiceSamples() ? 50 : 0;
    }
    return kBustPause;
}

int32_t ClientMachine::Bust()
{
    host.DisableGameButtons();
    host.DrawButtons();
    const int position = HandPosition(r.splitState);
    if (!table.DealNextCard(r.dealerHand, HandAt(r, position), position))
        return r.state;
    Voice("../wav/Bust.wav", 1);
    return kBuildInsurance;
}

int32_t ClientMachine::ReturnChipsWait()
{
    if (!table.StepMoves())
        return r.state;
    // With more than one card the dealer's hand is collected card by card, after its labels go.
    // Otherwise the face-down card is collected in its own state.
    if (r.dealerHand.count > 1) {
        table.EraseTotalLabels();
        return kCollectDealer;
    }
    return kFaceDownCollect;
}

int32_t ClientMachine::ResultPrompt()
{
    // With the New game option off, the table sets this flag on every left button release, so a
    // click made earlier would skip the result if it were not cleared here.
    r.continueRequested = 0;
    host.DisableGameButtons();
    host.EnableButton(L::kRowExit);
    const char* prompt = "Press anywhere to continue";
    if (host.NewGameButtonOption()) {
        host.EnableButton(L::kRowNewGame);
        prompt = "Press new game to continue";
    }
    r.statusText = std::string(prompt) + " - " + r.resultText;
    host.ShowPromptWithResult(r.statusText);
    host.DrawButtons();
    return kResultWait;
}

int32_t ClientMachine::ResultWait()
{
    // A quit request also ends the wait, but the chips are still returned first.
    if (!r.continueRequested && !r.quitRequested)
        return r.state;
    host.SetStatusMsg("");
    return kReturnChips;
}

int32_t ClientMachine::SplitDeal2()
{
    if (!table.DealNextCard(r.dealerHand, HandAt(r, 2), 2))
        return r.state;
    host.ShowMoney(r.money, false);
    table.DrawChipStacks(SpotsOf(r));
    return kDecisionSetup;
}

int32_t ClientMachine::DealerCards()
{
    const int position = HandPosition(r.splitState);
    if (!table.DealNextCard(r.dealerHand, HandAt(r, position), position))
        return r.state;
    // Runs once, on the call that finds all cards landed, since the state changes right after.
    Results();
    return kSettleChips;
}

// The results text and voices, after the dealer's cards are on the table.
void ClientMachine::Results()
{
    // The dealer's total is spoken only if a hand is still standing or insurance was staked, and
    // only when the dealer has more than one card.
    if ((Standing(r.hand1Done) || Standing(r.hand2Done) || r.insuranceSpot1 != 0 || r.insuranceSpot2 != 0) &&
        r.dealerHand.count > 1)
        table.SpeakTotal(r.dealerHand, 1, 0, 1);
    const int c1 = r.resultCode1;
    bool sounds = true;
    if (r.splitState != 0) {
        sounds = SplitResultText();
        if (sounds)
            table.AnnounceSplitResults(c1, r.resultCode2);
    } else {
        if (c1 == kResultLost)
            SetResultText(r, "Dealer wins");
        else if (c1 == kResultPush)
            SetResultText(r, "Push");
        else if (Won(c1))
            SetResultText(r, "You win $%.2f", r.win1);
        else {
            SetResultText(r, "Unhandle won state!");
            // Also silences the insurance voice below.
            sounds = false;
        }
        if (sounds && HandSound(c1))
            Voice(HandSound(c1));
    }
    if (sounds && r.insuranceResult == 3)
        Voice("../wav/inswins.wav", 1);
    // The next betting starts from an empty spot; the re-bet uses lastBet, which was stored when
    // Deal was clicked.
    r.bet = 0;
    host.ShowMoney(r.money, false);
    table.DrawChipStacks(SpotsOf(r));
}

// False for a pair of results no text covers (nothing is then announced).
bool ClientMachine::SplitResultText()
{
    // Won counts a natural as a win, which leaves three outcomes per hand and nine pairs. The last
    // branch is reached when either code is none of these.
    const int c1 = r.resultCode1;
    const int c2 = r.resultCode2;
    if (Won(c1) && Won(c2))
        SetResultText(r, "You win $%.2f on hand 1 and $%.2f on hand 2", r.win1, r.win2);
    else if (c1 == kResultLost && c2 == kResultLost)
        SetResultText(r, "Dealer wins");
    else if (c1 == kResultPush && c2 == kResultPush)
        SetResultText(r, "Push");
    else if (Won(c1) && c2 == kResultLost)
        SetResultText(r, "You win $%.2f on hand 1 and dealer wins on hand 2", r.win1);
    else if (c1 == kResultLost && Won(c2))
        SetResultText(r, "Dealer wins on hand 1 and you win $%.2f on hand 2", r.win2);
    else if (Won(c1) && c2 == kResultPush)
        SetResultText(r, "You win $%.2f on hand 1 and it's push on hand 2", r.win1);
    else if (c1 == kResultPush && Won(c2))
        SetResultText(r, "It's push on hand 1 and you win $%.2f on hand 2", r.win2);
    else if (c1 == kResultLost && c2 == kResultPush)
        SetResultText(r, "Dealer wins on hand 1 and it's push on hand 2");
    else if (c1 == kResultPush && c2 == kResultLost)
        SetResultText(r, "It's push on hand 1 and dealer wins on hand 2");
    else {
        SetResultText(r, "Unhandle won state!");
        return false;
    }
    return true;
}

} // namespace bj::detail
