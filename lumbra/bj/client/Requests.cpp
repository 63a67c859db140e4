// The Black Jack client's requests: what each one carries and what building it resets.
#include <cstdio>

#include "lumbra/bj/client/ClientMachine.h"
#include "lumbra/framework/GameProtocol.h"
#include "platform/ui/ui_constants.h"

namespace bj::detail {

using namespace client;

int32_t ClientMachine::BuildClientInit()
{
    ClearSpots(r);
    r.handMarker = 0;
    return f.Build("CLIENTINIT", kSendClientInit, [this] { host.PrintModeMsg(); });
}

// BEGINPLAY begins a round: its step counter, chip jitter, cards and hand states anew.
void ClientMachine::StartRound()
{
    r.stepCounter = 0;
    table.FillChipJitter();
    table.ClearDisplayHands();
    // ClientNextHand decides by the counts of hand1Done and splitHand, so a deck left over from
    // the last round would misfile the next hand.
    for (lumbra::CardDeck* d : {&r.hand, &r.dealerHand, &r.hand1Done, &r.hand2Done, &r.splitHand})
        lumbra::ClearDeck(*d);
    r.bustStake1 = r.bustDouble1 = 0;
    r.doubleState = r.splitState = r.splitAces = 0;
    r.insuranceSoundPlayed = false;
    if (!r.quitRequested)
        Voice("../wav/PlaceBet.wav");
}

void ClientMachine::AddBet()
{
    char text[64];
    // %lf writes six decimals: a bet of 12.5 becomes 12.500000.
    std::snprintf(text, sizeof text, "%lf", r.bet);
    ch.AddTag("BET");
    ch.SetValue(text);
}

int32_t ClientMachine::BuildEndPlay()
{
    return f.Build("ENDPLAY", kSendEndPlay, [this] {
        // The stacks are erased while the spots still hold their amounts; cleared first, SpotsOf
        // would report only zeros.
        table.EraseChipStacks(SpotsOf(r));
        ClearSpots(r);
    });
}

int32_t ClientMachine::BuildSplit()
{
    // Moving the card must happen once. The state stays the same until the channel is ready, so
    // without this early return every waiting tick would take another card from `hand`.
    if (!ch.IsReady())
        return r.state;
    int32_t suit = 0;
    int32_t value = 0;
    if (!lumbra::TakeTopCard(r.hand, suit, value) || !lumbra::AddCardToHand(r.splitHand, suit, value))
        return f.Fatal("WAITSPLITANSWER: Can't take the top player card");
    return f.Build("SPLIT", kSendSplit);
}

// One insurance question: the recorded answer while replaying, else the box.
int ClientMachine::InsuranceAnswer(int32_t button, const char* question)
{
    int answer = win::IDNO;
    const int32_t recorded = host.TakeButton(button);
    if (recorded != 0) {
        // An answer is stored as kPseudoStepBase plus the button, so IDYES, which is 6, is kept as
        // the base plus 6, and 0 means nothing was recorded.
        answer = recorded - kPseudoStepBase;
        if (answer != win::IDYES && answer != win::IDNO) {
            host.PlaybackError("InsuranceAnswer: the restored answer is out of range");
            answer = win::IDNO;
        }
    } else {
        answer = host.Box(question, "Insurance available", win::MB_YESNO | win::MB_ICONQUESTION);
    }
    // A replayed answer is logged again too, in the same form as a fresh one.
    host.AddButton(button, kPseudoStepBase + answer);
    return answer;
}

// The INSURANCE request's tags: each hand's flag, asked for when the dealer shows an ace.
void ClientMachine::AddInsurance()
{
    ch.AddTag("INSURANCE1");
    ch.AddTag("INSURANCEFLAG");
    r.insuranceSpot1 = r.insuranceSpot2 = 0;
    // A working copy: the first premium comes off it, so the second question is measured against
    // what is left, while r.money stays unchanged here.
    double m = r.money;
    bool played = false;
    const char* flag = "no";
    if (UpCardIsAce(r) && r.hand1Done.count > 0 && (r.betSpot1 + r.doubleSpot1) / 2 <= m) {
        Voice("../wav/Insuranc.wav");
        played = true;
        int answer = win::IDNO;
        if ((r.bustStake1 + r.bustDouble1) / 2 <= m)
            answer = InsuranceAnswer(kInsurance1Button, r.splitState == 2 ? "Do you want to insurance hand 1?"
                                                                          : "Do you want to insurance?");
        if (answer == win::IDYES) {
            flag = "yes";
            // Half of all that was staked on hand 1. With no bust stakes, a bet of 20 doubled by
            // 20 gives 20, and an m of 100 falls to 80.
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
        // The voice is heard once per request, even when both hands are asked about.
        if (!played)
            Voice("../wav/Insuranc.wav");
        if (InsuranceAnswer(kInsurance2Button, "Do you want to insurance hand 2?") == win::IDYES) {
            flag = "yes";
            r.insuranceSpot2 = (r.betSpot2 + r.doubleSpot2) / 2;
        }
    }
    ch.SetValue(flag);
    table.DrawChipStacks(SpotsOf(r));
}

} // namespace bj::detail
