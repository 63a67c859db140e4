// ClientStep: the Black Jack client's state machine, one case per numbered state.
#include <cmath>
#include <cstdio>
#include <string>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/layout.h"
#include "lumbra/bj/server/BlackJackRules.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/LongValue.h"
#include "lumbra/framework/PlayWave.h"
#include "platform/ui/ui_constants.h"

namespace bj {

namespace {

using namespace client;
using lumbra::AnswerCheck;
using lumbra::CardDeck;
using lumbra::MessageChannel;

namespace L = lumbra::bj::layout;
constexpr int kRowSplit = L::kRowSplit;
constexpr int kRowDouble = L::kRowDouble;
constexpr int kRowStand = L::kRowStand;
constexpr int kRowHit = L::kRowHit;
constexpr int kRowDeal = L::kRowDeal;
constexpr int kRowRebet = L::kRowRebet;
constexpr int kRowExit = L::kRowExit;
constexpr int kRowNewGame = L::kRowNewGame;

constexpr unsigned kBoxYesNo = win::MB_YESNO;
constexpr unsigned kBoxIconQuestion = win::MB_ICONQUESTION;
constexpr unsigned kBoxIconExclamation = win::MB_ICONEXCLAMATION;
constexpr int kIdYes = win::IDYES;
constexpr int kIdNo = win::IDNO;

constexpr const char* kTitle = "Black Jack";

void Voice(ClientHost& host, const char* file, int wait = 0)
{
    host.PlayWave(file, wait, lumbra::kWaveVoice);
}

// A card behind its own tag, read into `deck` only when the whole chain still holds.
void CardItem(AnswerCheck& a, MessageChannel& ch, const char* tag, CardDeck& deck, const char* missing,
              const char* unreadable)
{
    if (!a.Tag(tag, missing))
        return;
    a.Require(ReadCard(ch, deck), unreadable);
}

// An amount that must scan and be a finite number: the money display and the chip
// enabling compute with it.
void AmountItem(AnswerCheck& a, const char* tag, double& value, const char* missing, const char* unreadable)
{
    double v = 0;
    if (!a.Double(tag, v, missing, unreadable))
        return;
    if (a.Require(std::isfinite(v), unreadable))
        value = v;
}

int32_t Low(const CardDeck& hand)
{
    return LowTotal(hand);
}

bool EqualPair(const CardDeck& hand)
{
    return hand.count == 2 && CountValue(hand.cards[0].value) == CountValue(hand.cards[1].value);
}

bool UpCardIsAce(const BlackJackClientRecord& r)
{
    return r.dealerHand.count > 0 && r.dealerHand.cards[0].value == 1;
}

// The record's cards of a display position, as the deal animation compares them.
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

void SetResultText(BlackJackClientRecord& r, const char* format, double a = 0, double b = 0)
{
    char text[kResultTextSize];
    std::snprintf(text, sizeof text, format, a, b);
    r.resultText = text;
}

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

// Fails the chain with `message` and moves to the failure road.
int Fatal(BlackJackClientRecord& r, const std::string& message)
{
    r.message = message;
    return kFailWriteCfg;
}

// The decision set-up (state 14): the buttons the hand allows, its total spoken.
void DecisionSetup(BlackJackClientRecord& r, ClientHost& host, TableAnimation& table)
{
    ClearRequests(r);
    host.DisableGameButtons();
    if (!(r.doubleSpot1 != 0 && r.hand.count == 2))
        table.SpeakTotal(r.hand, 1, r.splitState != 0 ? 1 : 0, 0);
    const int32_t low = Low(r.hand);
    if (low < 21 && r.doubleState == 0)
        host.EnableButton(kRowHit);
    if (r.doubleState == 0 && low != 21)
        host.EnableButton(kRowStand);
    if (r.hand.count == 2 && low != 21 && r.doubleState == 0) {
        const double stake = r.splitState == 2 ? r.betSpot2 : r.betSpot1;
        if (stake <= r.money)
            host.EnableButton(kRowDouble);
        if (r.splitState == 0 && EqualPair(r.hand) && r.betSpot1 <= r.money)
            host.EnableButton(kRowSplit);
    }
    host.DrawButtons();
    if (r.continueRequested)
        host.SetStatusMsg("Choose...");
}

// The decision (state 15): the next state, or -1 to wait.
int Decision(BlackJackClientRecord& r, TableAnimation& table)
{
    const int32_t low = Low(r.hand);
    int next = -1;
    if (r.splitAces == 1 || low == 21) {
        ClearRequests(r);
        next = kBuildStand;
    }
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
        if (r.hand.count == 2) {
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
            if (r.hand.cards[0].value == 1 && r.hand.cards[1].value == 1)
                r.splitAces = 1;
            next = kSplitCardsReset;
        }
    }
    return next;
}

// One insurance question: the recorded answer while replaying, else the box.
int InsuranceAnswer(ClientHost& host, int32_t button, const char* question)
{
    int answer = kIdNo;
    const int32_t recorded = host.TakeButton(button);
    if (recorded != 0)
        answer = recorded - kPseudoStepBase;
    else
        answer = host.Box(question, "Insurance available", kBoxYesNo | kBoxIconQuestion);
    host.AddButton(button, kPseudoStepBase + answer);
    return answer;
}

// The INSURANCE request (state 58), built on a begun packet.
void BuildInsurance(BlackJackClientRecord& r, MessageChannel& ch, ClientHost& host, TableAnimation& table)
{
    ch.AddTag("INSURANCE1");
    ch.AddTag("INSURANCEFLAG");
    r.insuranceSpot1 = r.insuranceSpot2 = 0;
    double m = r.money;
    bool played = false;
    const char* flag = "no";
    if (UpCardIsAce(r) && r.hand1Done.count > 0 && (r.betSpot1 + r.doubleSpot1) / 2 <= m) {
        Voice(host, "../wav/Insuranc.wav");
        played = true;
        int answer = kIdNo;
        if ((r.bustStake1 + r.bustDouble1) / 2 <= m)
            answer = InsuranceAnswer(host, kInsurance1Button,
                                     r.splitState == 2 ? "Do you want to insurance hand 1?"
                                                       : "Do you want to insurance?");
        if (answer == kIdYes) {
            flag = "yes";
            r.insuranceSpot1 = (r.bustStake1 + r.bustDouble1) / 2 + (r.betSpot1 + r.doubleSpot1) / 2;
            m -= r.insuranceSpot1;
        }
    }
    ch.SetValue(flag);
    ch.AddTag("INSURANCE2");
    ch.AddTag("INSURANCEFLAG");
    flag = "no";
    if (r.splitState == 2 && UpCardIsAce(r) && r.hand2Done.count > 0 &&
        (r.betSpot2 + r.doubleSpot2) / 2 <= m) {
        if (!played)
            Voice(host, "../wav/Insuranc.wav");
        if (InsuranceAnswer(host, kInsurance2Button, "Do you want to insurance hand 2?") == kIdYes) {
            flag = "yes";
            r.insuranceSpot2 = (r.betSpot2 + r.doubleSpot2) / 2;
        }
    }
    ch.SetValue(flag);
    table.DrawChipStacks(SpotsOf(r));
}

// The WANTDEALERCARDS answer (state 55): true when it was read whole.
bool ReadDealerCards(BlackJackClientRecord& r, MessageChannel& ch)
{
    AnswerCheck a(ch);
    a.Command("WANTDEALERCARDSANSWER",
              "WAITWANTDEALERCARDSANSWER: Invalid answerstring: wanted WANTDEALERCARDSANSWER")
        .Ok("WAITWANTDEALERCARDSANSWER: Answer != ok")
        .Tag("NUMCARDDEALER", "WAITWANTDEALERCARDSANSWER: Can't find tag NUMCARDDEALER");
    int32_t count = -1;
    if (a) {
        // The count says how many cards follow; the dealer's hand holds at most the deck.
        lumbra::GetLongValue(ch, count);
        a.Require(count >= 0 && count <= lumbra::kDeckSize - r.dealerHand.count,
                  "WAITWANTDEALERCARDSANSWER: Can't get NUMCARDDEALER data");
    }
    for (int32_t i = 0; a && i < count; ++i)
        CardItem(a, ch, "DEALERCARD", r.dealerHand, "WAITWANTDEALERCARDSANSWER: Can't find tag DEALERCARD",
                 "WAITWANTDEALERCARDSANSWER: Can't get DEALERCARD data");
    double moneyLeft = r.money;
    AmountItem(a, "MONEYLEFT", moneyLeft, "WAITWANTDEALERCARDSANSWER: Can't find tag MONEYLEFT",
               "WAITWANTDEALERCARDSANSWER: Cant get moneyleft data");
    std::string flag1;
    std::string flag2;
    a.Text("WINFLAG1", flag1, "WAITWANTDEALERCARDSANSWER: Can't find tag WINFLAG1")
        .Text("WINFLAG2", flag2, "WAITWANTDEALERCARDSANSWER: Can't find tag WINFLAG2");
    if (!a) {
        r.message = a.Message();
        return false;
    }
    r.resultCode1 = ResultCodeOf(flag1, false);
    r.win1 = 0;
    if (r.resultCode1 == kResultWon)
        r.win1 = r.doubleSpot1 != 0 ? 2 * r.betSpot1 : r.betSpot1;
    else if (r.resultCode1 == kResultNatural)
        r.win1 = 1.5 * r.betSpot1;
    r.resultCode2 = ResultCodeOf(flag2, true);
    r.win2 = 0;
    if (r.resultCode2 == kResultWon)
        r.win2 = r.doubleSpot2 != 0 ? 2 * r.betSpot2 : r.betSpot2;
    else if (r.resultCode2 == kResultNatural)
        r.win2 = 1.5 * r.betSpot2;
    r.insuranceResult = 1;
    for (const char* tag : {"WININS1FLAG", "WININS2FLAG"}) {
        ch.ResetCursor();
        if (ch.FindTag(tag) && ch.TagValue() && std::string(ch.TagValue()) == "WIN")
            r.insuranceResult = 3;
    }
    r.money = moneyLeft;
    r.bet = 0;
    return true;
}

bool Standing(const CardDeck& done)
{
    return done.count > 0 && Low(done) <= 21;
}

// The results (state 57, after the dealer's cards are on the table).
void Results(BlackJackClientRecord& r, ClientHost& host, TableAnimation& table)
{
    if ((Standing(r.hand1Done) || Standing(r.hand2Done) || r.insuranceSpot1 != 0 || r.insuranceSpot2 != 0) &&
        r.dealerHand.count > 1)
        table.SpeakTotal(r.dealerHand, 1, 0, 1);
    const int c1 = r.resultCode1;
    const int c2 = r.resultCode2;
    bool sounds = true;
    if (r.splitState == 0) {
        if (c1 == kResultLost)
            SetResultText(r, "Dealer wins");
        else if (c1 == kResultPush)
            SetResultText(r, "Push");
        else if (Won(c1))
            SetResultText(r, "You win $%.2f", r.win1);
        else {
            SetResultText(r, "Unhandle won state!");
            sounds = false;
        }
        if (sounds && HandSound(c1))
            Voice(host, HandSound(c1));
    } else {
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
            sounds = false;
        }
        if (sounds)
            table.AnnounceSplitResults(c1, c2);
    }
    if (sounds && r.insuranceResult == 3)
        Voice(host, "../wav/inswins.wav", 1);
    r.bet = 0;
    host.ShowMoney(r.money, false);
    table.DrawChipStacks(SpotsOf(r));
}

// One state; the next state is returned (the same one to stay).
int Step(BlackJackClientRecord& r, MessageChannel& ch, ClientHost& host, TableAnimation& table, int& result)
{
    const int s = r.state;
    switch (s) {
    case kBuildClientInit:
        ClearSpots(r);
        r.handMarker = 0;
        if (!lumbra::BeginRequest(ch, "CLIENTINIT"))
            return s;
        host.PrintModeMsg();
        return kSendClientInit;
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
        return ch.Send() ? s + 1 : s;
    case kWaitClientInit: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("CLIENTINITANSWER", "CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER")
            .Ok("WAITCLIENTINIT: Answer != ok");
        AmountItem(a, "MONEYAMOUNT", r.money, "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT",
                   "WAITCLIENTINITANSWER: Can't get moneyamount");
        AmountItem(a, "MINBET", r.minBet, "WAITCLIENTINITANSWER: Can't find tag MINBET",
                   "WAITCLIENTINITANSWER: Can't get minBet");
        AmountItem(a, "MAXBET", r.maxBet, "WAITCLIENTINITANSWER: Can't find tag MAXBET",
                   "WAITCLIENTINITANSWER: Can't get maxBet");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        r.lastBet = r.minBet;
        r.bet = 0;
        return kBuildBeginPlay;
    }
    case kBuildBeginPlay:
        if (!lumbra::BeginRequest(ch, "BEGINPLAY"))
            return s;
        r.stepCounter = 0;
        table.FillChipJitter();
        table.ClearDisplayHands();
        for (CardDeck* d : {&r.hand, &r.dealerHand, &r.hand1Done, &r.hand2Done, &r.splitHand})
            lumbra::ClearDeck(*d);
        r.bustStake1 = r.bustDouble1 = 0;
        r.doubleState = r.splitState = r.splitAces = 0;
        r.insuranceSoundPlayed = false;
        if (!r.quitRequested)
            Voice(host, "../wav/PlaceBet.wav");
        return kSendBeginPlay;
    case kWaitBeginPlay: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("BEGINPLAYANSWER", "WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER")
            .Ok("WAITBEGINPLAY: Answer != ok");
        AmountItem(a, "MONEYAMOUNT", r.money, "WAITBEGINPLAYANSWER: Can't find tag MONEYAMOUNT",
                   "WAITBEGINPLAYANSWER: Can't get moneyAmount");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        if (r.money <= 0)
            host.Box("Your credit balance is low.", kTitle, kBoxIconExclamation);
        host.ShowMoney(r.money - r.bet, false);
        table.DrawChipStacks(SpotsOf(r));
        if (int32_t step = host.TakeButton(kLastBetButton); step != 0)
            r.lastBet = step - kPseudoStepBase;
        host.AddButton(kLastBetButton, kPseudoStepBase + static_cast<int32_t>(r.lastBet));
        return kBettingSetup;
    }
    case kBettingSetup:
        ClearRequests(r);
        host.DisableGameButtons();
        if (r.bet > 0)
            host.EnableButton(kRowDeal);
        host.EnableButton(kRowRebet);
        host.EnableButton(kRowExit);
        host.DrawButtons();
        host.SetStatusMsg("Place your bets please");
        r.bettingStarted = false;
        return kBetting;
    case kBetting:
        if (!r.bettingStarted) {
            r.bettingStarted = true;
            r.bettingOpen = 1;
            host.ShowMoney(r.money - r.bet, true);
            table.DrawChipStacks(SpotsOf(r));
        }
        if (r.dealRequested && r.minBet <= r.bet) {
            r.bettingOpen = 0;
            ClearRequests(r);
            host.SetStatusMsg("");
            return kBuildFirstDeal;
        }
        r.dealRequested = 0;
        if (r.quitRequested) {
            r.bettingOpen = 0;
            ClearRequests(r);
            return kBuildQuitEndPlay;
        }
        return s;
    case kBuildFirstDeal: {
        if (!lumbra::BeginRequest(ch, "FIRSTDEAL"))
            return s;
        char text[64];
        std::snprintf(text, sizeof text, "%lf", r.bet);
        ch.AddTag("BET");
        ch.SetValue(text);
        return kSendFirstDeal;
    }
    case kBuildQuitEndPlay:
        return lumbra::BeginRequest(ch, "ENDPLAY") ? kSendQuitEndPlay : s;
    case kWaitFirstDeal: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("FIRSTDEALANSWER", "WAITFIRSTDEAL: Invalid answerstring: wanted FIRSTDEALANSWER")
            .Ok("WAITFIRSTDEAL: Answer != ok");
        CardItem(a, ch, "PLAYERCARD", r.hand, "WAITFIRSTDEAL: Can't find tag PLAYERCARD (1)",
                 "WAITFIRSTDEAL: Can't get PLAYERCARD (1) data");
        CardItem(a, ch, "PLAYERCARD", r.hand, "WAITFIRSTDEAL: Can't find tag PLAYERCARD (2)",
                 "WAITFIRSTDEAL: Can't get PLAYERCARD (2) data");
        CardItem(a, ch, "DEALERCARD", r.dealerHand, "WAITFIRSTDEAL: Can't find tag DEALERCARD",
                 "WAITFIRSTDEAL: Can't get DEALERCARD data");
        AmountItem(a, "MONEYLEFT", r.money, "WAITFIRSTDEAL: Can't find tag MONEYLEFT",
                   "WAITFIRSTDEAL: Can't get MONEYLEFT data");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        host.ShowMoney(r.money, false);
        return kDealSetup;
    }
    case kDealSetup:
        table.ResetDealAnimation();
        host.ShowMoney(r.money, false);
        r.betSpot1 = r.bet;
        table.DrawChipStacks(SpotsOf(r));
        return kDealAnimation;
    case kDealAnimation:
        return table.DealNextCard(r.dealerHand, HandAt(r, 3), 3) ? kFaceDown : s;
    case kFaceDown:
        table.StartFaceDown();
        return kFaceDownWait;
    case kFaceDownWait:
        return table.FaceDownStep(r.dealerHand) ? kDecisionSetup : s;
    case kDecisionSetup:
        DecisionSetup(r, host, table);
        return kDecision;
    case kDecision: {
        int next = Decision(r, table);
        return next < 0 ? s : next;
    }
    case kBuildStand:
        return lumbra::BeginRequest(ch, "PLAYERSTAND") ? kSendStand : s;
    case kBuildHit:
        return lumbra::BeginRequest(ch, "PLAYERHIT") ? kSendHit : s;
    case kWaitStand: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("PLAYERSTANDANSWER", "WAITSTANDANSWER: Invalid answerstring: wanted PLAYERSTANDANSWER")
            .Ok("WAITSTANDANSWER: Answer != ok");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        return ClientNextHand(r);
    }
    case kBuildEndPlay:
        if (!ch.IsReady())
            return s;
        table.EraseChipStacks(SpotsOf(r));
        ClearSpots(r);
        lumbra::BeginRequest(ch, "ENDPLAY");
        return kSendEndPlay;
    case kWaitHit: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("PLAYERHITANSWER", "WAITHITANSWER: Invalid answerstring: wanted PLAYERHITANSWER")
            .Ok("WAITHITANSWER: Answer != ok");
        CardItem(a, ch, "PLAYERCARD", r.hand, "WAITHITANSWER: Can't find tag PLAYERCARD",
                 "WAITHITANSWER: Can't get PLAYERCARD data");
        if (!a)
            return Fatal(r, a.Message());
        const bool bust = ch.FindTag("BUST") == 1;
        ch.ReleasePacket();
        if (!bust)
            return kHitAnimationReset;
        const int32_t next = ClientNextHand(r);
        return next == kHandsDoneReset ? kBustReset : next;
    }
    case kBustPause:
        if (!table.StepMoves())
            return s;
        return --r.pauseTicks < 1 ? kDecisionSetup : s;
    case kHitAnimationReset:
        table.ResetDealAnimation();
        return kHitAnimation;
    case kHitAnimation:
        return table.DealNextCard(r.dealerHand, HandAt(r, HandPosition(r.splitState)),
                                  HandPosition(r.splitState))
                   ? kDecisionSetup
                   : s;
    case kWaitEndPlay:
    case kWaitQuitEndPlay: {
        if (!ch.Poll())
            return s;
        const bool quit = s == kWaitQuitEndPlay;
        AnswerCheck a(ch);
        a.Command("ENDPLAYANSWER", quit ? "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER"
                                        : "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER")
            .Ok(quit ? "WAITENDPLAYQUITANSWER: Answer != ok" : "WAITENDPLAYANSWER: Answer != ok");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        return quit ? kBuildClientExit : kBuildBeginPlay;
    }
    case kBuildClientExit:
        return lumbra::BeginRequest(ch, "CLIENTEXIT") ? kSendClientExit : s;
    case kWaitClientExit: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("CLIENTEXITANSWER", "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER")
            .Ok("WAITCLIENTEXITANSWER: Answer != ok");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        return kLeaveWriteCfg;
    }
    case kFailWriteCfg:
        host.WriteCasinoCfg();
        return kFatalBox;
    case kFatalBox:
        host.Box(lumbra::FatalProtocolText(ch, r.message.c_str()).c_str(), lumbra::kFatalErrorTitle, 0);
        return kLeaveFatal;
    case kLeaveWriteCfg:
        host.WriteCasinoCfg();
        return kLeave;
    case kLeave:
    case kLeaveFatal:
        if (ch.NotifyExit())
            result = s == kLeave ? -1 : -2;
        return s;
    case kSplitChips:
        table.StartSplitChips(r);
        return kSplitChipsWait;
    case kSplitChipsWait:
        return table.StepMoves() ? kBuildSplit : s;
    case kReturnChips:
        table.StartReturnChips(r);
        return kReturnChipsWait;
    case kReturnChipsWait:
        if (!table.StepMoves())
            return s;
        if (r.dealerHand.count > 1) {
            table.EraseTotalLabels();
            return kCollectDealer;
        }
        return kFaceDownCollect;
    case kResultPrompt: {
        r.continueRequested = 0;
        host.DisableGameButtons();
        host.EnableButton(kRowExit);
        const char* prompt = "Press anywhere to continue";
        if (host.NewGameButtonOption()) {
            host.EnableButton(kRowNewGame);
            prompt = "Press new game to continue";
        }
        r.statusText = std::string(prompt) + " - " + r.resultText;
        host.ShowPromptWithResult(r.statusText);
        host.DrawButtons();
        return kResultWait;
    }
    case kResultWait:
        if (!r.continueRequested && !r.quitRequested)
            return s;
        host.SetStatusMsg("");
        return kReturnChips;
    case kFirstSplitDoneReset:
    case kHandsDoneReset:
    case kDealerCardsReset:
    case kBustReset:
    case kSplitDeal1Reset:
    case kSplitDeal2Reset:
        if (s == kDealerCardsReset)
            r.handMarker = 0;
        table.ResetDealAnimation();
        return s + 1;
    case kFirstSplitDone:
        if (!table.DealNextCard(r.dealerHand, HandAt(r, 1), 1))
            return s;
        r.pauseTicks = 0;
        if (Low(r.hand1Done) > 21) {
            table.StartBustChips(r);
            r.bustStake1 = r.betSpot1;
            r.bustDouble1 = r.doubleSpot1;
            r.betSpot1 = r.doubleSpot1 = 0;
            Voice(host, "../wav/Bust.wav");
            r.pauseTicks = host.VoiceSamples() ? 50 : 0;
        }
        return kBustPause;
    case kHandsDone:
        return table.DealNextCard(r.dealerHand, HandAt(r, HandPosition(r.splitState)),
                                  HandPosition(r.splitState))
                   ? kBuildInsurance
                   : s;
    case kWaitInsurance: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("INSURANCEANSWER", "WAITINSURANCEANSWER: Invalid answerstring: wanted INSURANCEANSWER")
            .Ok("WAITINSURANCEANSWER: Answer != ok");
        AmountItem(a, "MONEYLEFT", r.money, "WAITINSURANCEANSWER: Cant get tag MONEYLEFT",
                   "WAITINSURANCEANSWER: Cant get moneyleft data");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        host.ShowMoney(r.money, false);
        return kBuildDealerCards;
    }
    case kBuildDealerCards:
        return lumbra::BeginRequest(ch, "WANTDEALERCARDS") ? kSendDealerCards : s;
    case kWaitDealerCards:
        if (!ch.Poll())
            return s;
        if (!ReadDealerCards(r, ch))
            return kFailWriteCfg;
        ch.ReleasePacket();
        return kDealerCardsReset;
    case kDealerCards:
        if (!table.DealNextCard(r.dealerHand, HandAt(r, HandPosition(r.splitState)),
                                HandPosition(r.splitState)))
            return s;
        Results(r, host, table);
        return kSettleChips;
    case kBuildInsurance:
        if (!lumbra::BeginRequest(ch, "INSURANCE"))
            return s;
        BuildInsurance(r, ch, host, table);
        return kSendInsurance;
    case kBust:
        host.DisableGameButtons();
        host.DrawButtons();
        if (!table.DealNextCard(r.dealerHand, HandAt(r, HandPosition(r.splitState)),
                                HandPosition(r.splitState)))
            return s;
        Voice(host, "../wav/Bust.wav", 1);
        return kBuildInsurance;
    case kBuildDouble:
        return lumbra::BeginRequest(ch, "DOUBLE") ? kSendDouble : s;
    case kWaitDouble: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("DOUBLEANSWER", "WAITDOUBLEANSWER: Invalid answerstring: wanted DOUBLEANSWER")
            .Ok("WAITDOUBLEANSWER: Answer != ok");
        AmountItem(a, "MONEYLEFT", r.money, "WAITDOUBLEANSWER: Can't find tag MONEYLEFT",
                   "WAITDOUBLEANSWER: Cant get moneyleft data");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        r.bet = 2 * r.bet;
        host.ShowMoney(r.money, false);
        r.doubleState = 1;
        return kDecisionSetup;
    }
    case kBuildSplit: {
        if (!ch.IsReady())
            return s;
        int32_t suit = 0;
        int32_t value = 0;
        if (!lumbra::TakeTopCard(r.hand, suit, value) || !lumbra::AddCardToHand(r.splitHand, suit, value))
            return Fatal(r, "WAITSPLITANSWER: Can't take the top player card");
        lumbra::BeginRequest(ch, "SPLIT");
        return kSendSplit;
    }
    case kWaitSplit: {
        if (!ch.Poll())
            return s;
        AnswerCheck a(ch);
        a.Command("SPLITANSWER", "WAITSPLITANSWER: Invalid answerstring: wanted SPLITANSWER")
            .Ok("WAITSPLITANSWER: Answer != ok");
        CardItem(a, ch, "NEWHAND1CARD", r.hand, "WAITSPLITANSWER: Can't find tag NEWHAND1CARD",
                 "WAITSPLITANSWER: Can't get NEWHAND1CARD data");
        CardItem(a, ch, "NEWHAND2CARD", r.splitHand, "WAITSPLITANSWER: Can't find tag NEWHAND2CARD",
                 "WAITSPLITANSWER: Can't get NEWHAND2CARD data");
        if (a)
            table.DrawChipStacks(SpotsOf(r));
        AmountItem(a, "MONEYLEFT", r.money, "WAITSPLITANSWER: Can't find tag MONEYLEFT",
                   "WAITSPLITANSWER: Can't get moneyleft data");
        if (!a)
            return Fatal(r, a.Message());
        ch.ReleasePacket();
        r.splitState = 1;
        r.handMarker = 1;
        return kSplitDeal1Reset;
    }
    case kSplitCardsReset:
        table.ResetSplitAnimation(r);
        return kSplitCards;
    case kSplitCards:
        return table.SplitCardsStep() ? kSplitChips : s;
    case kSplitDeal1:
        return table.DealNextCard(r.dealerHand, HandAt(r, 1), 1) ? kSplitDeal2Reset : s;
    case kSplitDeal2:
        if (!table.DealNextCard(r.dealerHand, HandAt(r, 2), 2))
            return s;
        host.ShowMoney(r.money, false);
        table.DrawChipStacks(SpotsOf(r));
        return kDecisionSetup;
    case kCollectDealer:
    case kCollectHand1:
    case kCollectHand2:
    case kCollectSingle: {
        const int position = s == kCollectDealer ? 0 : s == kCollectHand1 ? 2 : s == kCollectHand2 ? 3 : 1;
        table.BeginCollect(position);
        return s + 1;
    }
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
    case kSettleChips:
        table.StartSettlementChips(r);
        return kSettleChipsWait;
    case kSettleChipsWait:
        return table.StepMoves() ? kResultPrompt : s;
    default:
        // A state no road leads to: the machine cannot go on.
        return Fatal(r, "ClientStep: Invalid state");
    }
}

} // namespace

using namespace client;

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

int ClientStep(BlackJackClientRecord& r, MessageChannel& channel, ClientHost& host, TableAnimation& table)
{
    channel.Flush();
    host.Replay(r.stepCounter);
    int result = 0;
    const int32_t before = r.state;
    r.state = Step(r, channel, host, table, result);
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

void ClearRequests(BlackJackClientRecord& r)
{
    r.dealRequested = r.standRequested = r.hitRequested = r.doubleRequested = r.splitRequested = 0;
}

int32_t ClientNextHand(BlackJackClientRecord& r)
{
    if (r.hand1Done.count > 0)
        r.hand2Done = r.hand;
    else
        r.hand1Done = r.hand;
    if (r.splitHand.count > 0) {
        r.hand = r.splitHand;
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
    if (!second)
        return kResultPush;
    return flag == "PUSH" ? kResultPush : kResultNone;
}

bool ReadCard(MessageChannel& channel, CardDeck& into)
{
    int32_t suit = 0;
    int32_t value = 0;
    if (!lumbra::GetCardTags(channel, suit, value))
        return false;
    if (value < 1 || value > 13 || suit < 0 || suit > 3)
        return false;
    return lumbra::AddCardToHand(into, suit, value) == 1;
}

} // namespace bj
