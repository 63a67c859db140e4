// The Black Jack client's answers: each checked in the order it is written, with the
// state's texts; a failed check takes the failure road with its text.
#include <string>

#include "lumbra/bj/client/ClientMachine.h"
#include "lumbra/framework/AnteLog.h"
#include "lumbra/framework/Boxes.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/LongValue.h"
#include "platform/ui/ui_constants.h"

namespace bj::detail {

using namespace client;
using lumbra::AnswerCheck;

namespace {

constexpr const char* kTitle = "Black Jack";

// A doubled amount of 0 means that the hand was not doubled. With a bet of 10, a win gives 10, a
// doubled win 20 and a natural 15. Any other result code gives 0.
double WinOf(int code, double bet, double doubled)
{
    if (code == kResultWon)
        return doubled != 0 ? 2 * bet : bet;
    if (code == kResultNatural)
        return 1.5 * bet;
    return 0;
}

} // namespace

// The waiting states share one form: Await gets the answer's names, a function that reads its
// tags, and one that applies the effects and returns the next state.
int32_t ClientMachine::WaitClientInit()
{
    return f.Await(
        lumbra::kClientInitAnswer,
        // The limits bound every bet and the re-bet logged as a pseudo button's step.
        [this](AnswerCheck& a) { lumbra::ReadMoneyAndLimits(a, r.money, r.minBet, r.maxBet); },
        [this]() -> int32_t {
            // The re-bet starts at the table minimum, so it is within the limits before the player
            // has placed a bet.
            r.lastBet = r.minBet;
            r.bet = 0;
            return kBuildBeginPlay;
        });
}

int32_t ClientMachine::WaitBeginPlay()
{
    return f.Await(
        lumbra::kBeginPlayAnswer, [this](AnswerCheck& a) { lumbra::ReadBeginPlayMoney(a, r.money); },
        [this] {
            // The box is just a notice: with no credit left the machine still goes on to betting.
            if (r.money <= 0)
                host.Box("Your credit balance is low.", kTitle, win::MB_ICONEXCLAMATION);
            host.ShowMoney(r.money - r.bet, false);
            table.DrawChipStacks(SpotsOf(r));
            lumbra::RestoreLastAnte(host, r.lastBet, r.maxBet);
            lumbra::LogLastAnte(host, r.lastBet);
            return kBettingSetup;
        });
}

int32_t ClientMachine::WaitFirstDeal()
{
    return f.Await(
        lumbra::kFirstDealAnswer,
        [this](AnswerCheck& a) {
            // The two PLAYERCARD reads use the same tag and hand, so their order is the order of
            // the cards in the answer. The numbers in the texts tell which of the two was missing.
            a.Card("PLAYERCARD", r.hand, "WAITFIRSTDEAL: Can't find tag PLAYERCARD (1)",
                   "WAITFIRSTDEAL: Can't get PLAYERCARD (1) data")
                .Card("PLAYERCARD", r.hand, "WAITFIRSTDEAL: Can't find tag PLAYERCARD (2)",
                      "WAITFIRSTDEAL: Can't get PLAYERCARD (2) data")
                .Card("DEALERCARD", r.dealerHand, "WAITFIRSTDEAL: Can't find tag DEALERCARD",
                      "WAITFIRSTDEAL: Can't get DEALERCARD data")
                .Amount("MONEYLEFT", r.money, "WAITFIRSTDEAL: Can't find tag MONEYLEFT",
                        "WAITFIRSTDEAL: Can't get MONEYLEFT data");
        },
        [this] {
            // The server's amount is shown as it came, without taking off r.bet as WaitBeginPlay
            // does.
            host.ShowMoney(r.money, false);
            return kDealSetup;
        });
}

// For answers that carry nothing beyond their name and "ok": the null check means there are no
// further tags to read.
int32_t ClientMachine::WaitPlain(const lumbra::AnswerNames& names, int32_t next)
{
    return f.Await(names, nullptr, [next] { return next; });
}

int32_t ClientMachine::WaitStand()
{
    const lumbra::AnswerNames names{"PLAYERSTANDANSWER",
                                    "WAITSTANDANSWER: Invalid answerstring: wanted PLAYERSTANDANSWER",
                                    "WAITSTANDANSWER: Answer != ok"};
    // WaitPlain would need the next state as an argument, and ClientNextHand would then run on
    // every call, before the answer is known. Inside the function it is left to Await.
    return f.Await(names, nullptr, [this] { return ClientNextHand(r); });
}

int32_t ClientMachine::WaitHit()
{
    const lumbra::AnswerNames names{"PLAYERHITANSWER",
                                    "WAITHITANSWER: Invalid answerstring: wanted PLAYERHITANSWER",
                                    "WAITHITANSWER: Answer != ok"};
    // Both functions below share this local by reference, so it holds for one call and Await must
    // not keep them beyond it.
    bool bust = false;
    return f.Await(
        names,
        [&](AnswerCheck& a) {
            a.Card("PLAYERCARD", r.hand, "WAITHITANSWER: Can't find tag PLAYERCARD",
                   "WAITHITANSWER: Can't get PLAYERCARD data");
            // BUST is optional: its absence means that the hand goes on and is not a failure. It
            // is looked up just when the card was read properly.
            if (a)
                bust = ch.FindTag("BUST") == 1;
        },
        [&]() -> int32_t {
            if (!bust)
                return kHitAnimationReset;
            // After a bust the next hand is played if there is one. When ClientNextHand reports
            // that the hands are done, kBustReset takes the place of kHandsDoneReset.
            const int32_t next = ClientNextHand(r);
            return next == kHandsDoneReset ? kBustReset : next;
        });
}

// Both cases wait for the same answer. They differ in the error texts and in what follows: leaving
// the game or starting another round.
int32_t ClientMachine::WaitEndPlay(bool quit)
{
    if (quit)
        return WaitPlain({"ENDPLAYANSWER",
                          "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                          "WAITENDPLAYQUITANSWER: Answer != ok"},
                         kBuildClientExit);
    return WaitPlain({"ENDPLAYANSWER", "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                      "WAITENDPLAYANSWER: Answer != ok"},
                     kBuildBeginPlay);
}

int32_t ClientMachine::WaitInsurance()
{
    const lumbra::AnswerNames names{"INSURANCEANSWER",
                                    "WAITINSURANCEANSWER: Invalid answerstring: wanted INSURANCEANSWER",
                                    "WAITINSURANCEANSWER: Answer != ok"};
    return f.Await(
        names,
        [this](AnswerCheck& a) {
            a.Amount("MONEYLEFT", r.money, "WAITINSURANCEANSWER: Cant get tag MONEYLEFT",
                     "WAITINSURANCEANSWER: Cant get moneyleft data");
        },
        [this] {
            host.ShowMoney(r.money, false);
            return kBuildDealerCards;
        });
}

int32_t ClientMachine::WaitDealerCards()
{
    const lumbra::AnswerNames names{
        "WANTDEALERCARDSANSWER",
        "WAITWANTDEALERCARDSANSWER: Invalid answerstring: wanted WANTDEALERCARDSANSWER",
        "WAITWANTDEALERCARDSANSWER: Answer != ok"};
    // Money and flags are read into locals and copied to the record at the end, so an answer that
    // fails halfway leaves r.money and the results as they were. The dealer's cards, however, are
    // added to the record as they are read.
    double moneyLeft = r.money;
    std::string flag1;
    std::string flag2;
    bool insuranceWon = false;
    auto check = [&](AnswerCheck& a) {
        a.Tag("NUMCARDDEALER", "WAITWANTDEALERCARDSANSWER: Can't find tag NUMCARDDEALER");
        // The start value of -1 lies outside the accepted range, so a number that could not be
        // read and left it unchanged is refused as well.
        int32_t count = -1;
        if (a) {
            // The count says how many cards follow; the dealer's hand holds at most the deck.
            lumbra::GetLongValue(ch, count);
            // The count comes from the message and drives the loop below, so it is bounded first:
            // with one card already in the dealer's hand, at most 51 more are accepted.
            a.Require(count >= 0 && count <= lumbra::kDeckSize - r.dealerHand.count,
                      "WAITWANTDEALERCARDSANSWER: Can't get NUMCARDDEALER data");
        }
        for (int32_t i = 0; a && i < count; ++i)
            a.Card("DEALERCARD", r.dealerHand, "WAITWANTDEALERCARDSANSWER: Can't find tag DEALERCARD",
                   "WAITWANTDEALERCARDSANSWER: Can't get DEALERCARD data");
        a.Amount("MONEYLEFT", moneyLeft, "WAITWANTDEALERCARDSANSWER: Can't find tag MONEYLEFT",
                 "WAITWANTDEALERCARDSANSWER: Cant get moneyleft data")
            .Text("WINFLAG1", flag1, "WAITWANTDEALERCARDSANSWER: Can't find tag WINFLAG1")
            .Text("WINFLAG2", flag2, "WAITWANTDEALERCARDSANSWER: Can't find tag WINFLAG2");
        // The insurance search moves the cursor itself and is pointless once a check has failed.
        if (!a)
            return;
        // Both flags are optional, and one "WIN" is enough. The cursor is reset for each, so they
        // are found wherever they stand in the answer. The value is tested for null before a
        // string is made from it.
        for (const char* tag : {"WININS1FLAG", "WININS2FLAG"}) {
            ch.ResetCursor();
            if (ch.FindTag(tag) && ch.TagValue() && std::string(ch.TagValue()) == "WIN")
                insuranceWon = true;
        }
    };
    return f.Await(names, check, [&] {
        r.resultCode1 = ResultCodeOf(flag1, false);
        // The win is worked out from the spot's own bet and double amounts, not from r.bet, which
        // is cleared below.
        r.win1 = WinOf(r.resultCode1, r.betSpot1, r.doubleSpot1);
        r.resultCode2 = ResultCodeOf(flag2, true);
        r.win2 = WinOf(r.resultCode2, r.betSpot2, r.doubleSpot2);
        // 3 stands for insurance won and 1 for everything else, including a round in which neither
        // flag was sent.
        r.insuranceResult = insuranceWon ? 3 : 1;
        r.money = moneyLeft;
        r.bet = 0;
        return kDealerCardsReset;
    });
}

int32_t ClientMachine::WaitDouble()
{
    const lumbra::AnswerNames names{"DOUBLEANSWER",
                                    "WAITDOUBLEANSWER: Invalid answerstring: wanted DOUBLEANSWER",
                                    "WAITDOUBLEANSWER: Answer != ok"};
    return f.Await(
        names,
        [this](AnswerCheck& a) {
            a.Amount("MONEYLEFT", r.money, "WAITDOUBLEANSWER: Can't find tag MONEYLEFT",
                     "WAITDOUBLEANSWER: Cant get moneyleft data");
        },
        [this] {
            // The bet is doubled just once the server has agreed: 10 becomes 20. Play then returns
            // to the decision state with doubleState set.
            r.bet = 2 * r.bet;
            host.ShowMoney(r.money, false);
            r.doubleState = 1;
            return kDecisionSetup;
        });
}

int32_t ClientMachine::WaitSplit()
{
    const lumbra::AnswerNames names{"SPLITANSWER",
                                    "WAITSPLITANSWER: Invalid answerstring: wanted SPLITANSWER",
                                    "WAITSPLITANSWER: Answer != ok"};
    return f.Await(
        names,
        [this](AnswerCheck& a) {
            // Each of the two hands gets one new card, the first going to r.hand and the second to
            // r.splitHand.
            a.Card("NEWHAND1CARD", r.hand, "WAITSPLITANSWER: Can't find tag NEWHAND1CARD",
                   "WAITSPLITANSWER: Can't get NEWHAND1CARD data")
                .Card("NEWHAND2CARD", r.splitHand, "WAITSPLITANSWER: Can't find tag NEWHAND2CARD",
                      "WAITSPLITANSWER: Can't get NEWHAND2CARD data");
            // The chips are redrawn once both cards have been read, and before MONEYLEFT is
            // checked.
            if (a)
                table.DrawChipStacks(SpotsOf(r));
            a.Amount("MONEYLEFT", r.money, "WAITSPLITANSWER: Can't find tag MONEYLEFT",
                     "WAITSPLITANSWER: Can't get moneyleft data");
        },
        [this] {
            r.splitState = 1;
            // The status line tick draws the marker from this field, so from here on it points to
            // the first of the two hands.
            r.handMarker = 1;
            return kSplitDeal1Reset;
        });
}

} // namespace bj::detail
