/*
 * Runs the slot game as a state machine: ClientStep executes the current state and then
 * AnimationTail, so a state set on one tick first acts on the next. A server exchange spans three
 * states (compose, send, wait), and CheckAnswer validates the reply before the waiting case copies
 * its values into SlotClient. Games loop from BEGINPLAY through bet, spin, reel stops and payout
 * to ENDPLAY and back to BEGINPLAY. Spin requests, the lever and the animations meet this loop
 * through flags in SlotClient and SlotModule. A failed check diverts to the fatal states, which
 * end with result -2.
 */
#include "lumbra/sl/SlotClient.h"

#include <cmath>
#include <limits>
#include <new>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/ScanList.h"
#include "lumbra/sl/server/SlotServer.h"

namespace lumbra::sl {

namespace {

// The texts of one awaited answer's checks, in the order they are made.
enum class Carries { Nothing, Money, WinList };

// With Carries::Nothing CheckAnswer does not read the last three texts, so they may be null there;
// the other kinds need all of them.
struct AwaitedAnswer {
    Carries carries;
    const char* name;
    const char* wrongCommand;
    const char* notOk;
    const char* tag;
    const char* tagMissing;
    const char* unreadable;
};

constexpr AwaitedAnswer kClientInitAnswer = {
    Carries::Money,
    "CLIENTINITANSWER",
    "CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER",
    "WAITCLIENTINIT: Answer != ok",
    "MONEYAMOUNT",
    "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT",
    "WAITCLIENTINITANSWER: Can't get moneyamount",
};
constexpr AwaitedAnswer kBeginPlayAnswer = {
    Carries::Money,
    "BEGINPLAYANSWER",
    "WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER",
    "WAITBEGINPLAY: Answer != ok",
    "MONEYAMOUNT",
    "WAITBEGINPLAYANSWER: Can't find tag MONEYAMOUNT",
    "WAITBEGINPLAYANSWER: Can't get moneyAmount",
};
constexpr AwaitedAnswer kSpinAnswer = {
    Carries::WinList,
    "SPINANSWER",
    "WAITSPINANSWER: Invalid answerstring: wanted SPINANSWER",
    "WAITSPINANSWER: Answer != ok",
    "WINLIST",
    "WAITSPINANSWER: Can't find tag WINLIST",
    "WAITSPINANSWER: Can't get WINLIST data",
};
constexpr AwaitedAnswer kEndPlayAnswer = {
    Carries::Nothing,
    "ENDPLAYANSWER",
    "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
    "WAITENDPLAYANSWER: Answer != ok",
    nullptr,
    nullptr,
    nullptr,
};
// Waits for the same reply as kEndPlayAnswer; just the texts differ, so the fatal box shows which
// of the two waits failed.
constexpr AwaitedAnswer kEndPlayQuitAnswer = {
    Carries::Nothing,
    "ENDPLAYANSWER",
    "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
    "WAITENDPLAYQUITANSWER: Answer != ok",
    nullptr,
    nullptr,
    nullptr,
};
constexpr AwaitedAnswer kClientExitAnswer = {
    Carries::Nothing,
    "CLIENTEXITANSWER",
    "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER",
    "WAITCLIENTEXITANSWER: Answer != ok",
    nullptr,
    nullptr,
    nullptr,
};

constexpr const char* kFatalCaption = "FATAL ERROR";

// What a checked answer carried.
struct AnswerValues {
    double money = 0;
    SlotStops stops{};
    double win = 0;
};

// Checks the held answer; on success the packet is released and the values filled, on
// failure `message` is set, the packet stays held and the client goes to the fatal end.
// Nothing of the client changes before the whole answer has passed.
bool CheckAnswer(SlotClient& c, MessageChannel& ch, const AwaitedAnswer& awaited, AnswerValues& values)
{
    AnswerCheck check(ch);
    check.Command(awaited.name, awaited.wrongCommand).Ok(awaited.notOk);
    if (awaited.carries != Carries::Nothing) {
        std::string text;
        check.Text(awaited.tag, text, awaited.tagMissing);
        if (check && awaited.carries == Carries::WinList) {
            // Scanned into a local so that a list failing halfway leaves the caller's values
            // untouched. "3,10,7,5" gives stops 3, 10 and 7 and a win of 5; a scan count other
            // than 4 is refused.
            AnswerValues v;
            bool good = ScanList(text.c_str(), ',', {&v.stops[0], &v.stops[1], &v.stops[2], &v.win}) == 4 &&
                        std::isfinite(v.win) && v.win >= 0;
            // The view's StopReel finishes at once, without drawing, on a stop out of range, so
            // such a stop is refused here.
            for (int32_t s : v.stops)
                good = good && s >= 0 && s < kSlotStops;
            if (check.Require(good, awaited.unreadable))
                values = v;
        } else if (check) {
            double money = 0;
            bool good = ScanList(text.c_str(), ',', {&money}) == 1 && std::isfinite(money);
            if (check.Require(good, awaited.unreadable))
                values.money = money;
        }
    }
    if (!check) {
        c.message = check.Message();
        c.state = kFatalWriteCfg;
        return false;
    }
    // The values are copies by now, so the caller can use them after the packet is gone.
    ch.ReleasePacket();
    return true;
}

// A request without tags; moves on once it is composed.
void Request(SlotClient& c, MessageChannel& ch, const char* command, int32_t next)
{
    // If the request cannot be begun the state stays, and the next tick tries again.
    if (BeginRequest(ch, command))
        c.state = next;
}

// Retries the send on later ticks until it succeeds. The request is not composed again, because
// composing belongs to the state before.
void SendThen(SlotClient& c, MessageChannel& ch, int32_t next)
{
    if (ch.Send())
        c.state = next;
}

// The payout and the displays take whole coins; a win too large for them counts as the
// most they can show.
int WholeCoins(double coins)
{
    // Written as a negation so that NaN gives 0 too; `coins <= 0` would let it through to the
    // cast.
    if (!(coins > 0))
        return 0;
    // Converting a double beyond the int range is undefined, so the limit is tested before the
    // cast. Below it the fraction is dropped: 2.9 gives 2.
    if (coins >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int>(coins);
}

// State 5: the machine is open for coins, bets and a machine change.
void OpenMachine(SlotClient& c)
{
    SlotView& v = *c.view;
    SlotModule& m = *c.module;
    v.ShowMoney(c.money);
    v.ShowCredit(c.credit);
    v.ShowWin(c.win);
    v.ShowBet(c.bet);
    v.SetStatusMsg(kStatusInsertCoins);
    // A credit of 2 enables bet one and cash-out but not bet three; 3 enables all of them. With no
    // credit the insert-coins message set above stays.
    if (c.credit > 0) {
        v.EnableButton(kRowBetOne);
        if (c.credit >= 3)
            v.EnableButton(kRowBetThree);
        v.EnableButton(kRowCashOut);
        v.SetStatusMsg(kStatusPressBet);
    }
    for (int row : {kRowMachine025, kRowMachine1, kRowMachine5, kRowQuit})
        v.EnableButton(row);
    v.MarkMachine(m.coinValue);
    v.DrawButtons();
    // Drops a spin request made during the last game, which would otherwise start the next spin as
    // soon as a bet is placed.
    c.spinRequested = 0;
    m.spinLock = 0;
}

// State 7 to 8: only help, options, quit and the machine rows stay usable while the
// reels turn.
void LockMachine(SlotClient& c)
{
    SlotView& v = *c.view;
    v.DisableAllButtons();
    for (int row : {kRowHelp, kRowOptions, kRowQuit, kRowMachine025, kRowMachine1, kRowMachine5})
        v.EnableButton(row);
    v.DrawButtons();
}

void StartReels(SlotClient& c)
{
    if (c.module->soundEffects)
        c.view->PlayWaveLoop(kSpinLoopWave);
    // AnimationTail turns the flagged reels from this same tick on, so with animations on they are
    // already moving while the SPIN request is composed, sent and answered.
    c.reelSpinning.fill(1);
    c.view->SetStatusMsg(kStatusSpinning1);
}

// States 23 to 25: reel k (0 to 2) runs to its stop.
void StopReel(SlotClient& c, int k)
{
    // Cleared before the view's step: AnimationTail runs later in this tick and would otherwise
    // advance the same reel a second time. The reels still waiting keep their flag and go on
    // turning.
    c.reelSpinning[k] = 0;
    if (!c.view->StopReel(k + 1, c.module->stops[k]))
        return;
    // With sound effects off no stop sound replaces the spin loop, which may have been
    // started before they were switched off.
    if (k == 0 && !c.module->soundEffects)
        c.view->StopSound();
    // Adding 1 works because the stop states are consecutive: 23 leads to 24 and 24 to 25.
    c.state = k == 2 ? kPayout : c.state + 1;
}

// Runs after the state, so a spin requested by the lever is seen by kWaitSpinRequest on the next
// tick at the earliest.
void AnimationTail(SlotClient& c)
{
    SlotView& v = *c.view;
    SlotModule& m = *c.module;
    if (c.lever == 1) {
        if (m.animations) {
            // The equality makes one pull request one spin, on its twelfth tick, while the lever's
            // animation may run on after it.
            if (++c.leverTicks == kLeverSpinTick)
                c.spinRequested = 1;
            if (v.LeverStep()) {
                c.lever = 0;
                c.leverTicks = 0;
            }
        } else {
            // Without animations there is no movement to wait for: the pull requests the spin and
            // ends within one tick.
            c.spinRequested = 1;
            c.lever = 0;
        }
    }
    if (m.cashOut && m.animations && v.CashOutStep(m.cashOutCoins))
        m.cashOut = 0;
    if (!m.animations)
        return;
    // The flags count from 0 and the view's reels from 1.
    for (int k = 0; k < kSlotReels; ++k)
        if (c.reelSpinning[k] == 1)
            v.SpinReel(k + 1);
    if (m.coinIn && v.CoinInStep())
        m.coinIn = 0;
}

} // namespace

std::unique_ptr<SlotClient> ClientInit(SlotModule& module, SlotView& view)
{
    // The nothrow form gives null where plain new would throw.
    std::unique_ptr<SlotClient> client(new (std::nothrow) SlotClient);
    if (!client)
        return nullptr;
    // Both pointers are kept for the client's whole life, so the module and the view must outlive
    // it.
    client->module = &module;
    client->view = &view;
    module.spinLock = 1;
    return client;
}

// Taking the pointer by value destroys the record when the call ends. Plain pointers to it, such
// as the one the view holds, dangle from then on; the module and the view are left alone.
void ClientFree(std::unique_ptr<SlotClient>) {}

// Just raises a flag. It stays up through kWaitBet and is used once kWaitSpinRequest finds a bet.
void RequestSpin(SlotClient& client, int key)
{
    if (key == kSpinKey)
        client.spinRequested = 1;
}

void ClearSpinRequest(SlotClient& client)
{
    client.spinRequested = 0;
}

int ClientStep(SlotClient& c, MessageChannel& ch)
{
    // Once finished, a further call gives the same result and touches neither the channel nor the
    // view.
    if (c.result != 0)
        return c.result;
    ch.Flush();
    SlotView& v = *c.view;
    SlotModule& m = *c.module;
    AnswerValues values;
    switch (c.state) {
    case kSendClientInitReq:
        // The mode text is printed only when the request was begun, so retries do not print it
        // again.
        if (BeginRequest(ch, "CLIENTINIT")) {
            v.PrintModeMsg();
            c.state = kSentClientInit;
        }
        break;
    case kSentClientInit:
        SendThen(c, ch, kWaitClientInitAnswer);
        break;
    case kWaitClientInitAnswer:
        // Without a packet the state keeps waiting. After a failed check CheckAnswer has already
        // set kFatalWriteCfg, so this path must not assign the state.
        if (!ch.Poll() || !CheckAnswer(c, ch, kClientInitAnswer, values))
            break;
        c.moneyAmount = values.money;
        // Within ClientStep the server's amount reaches the displayed money only here; later wins
        // go to the credit.
        c.money = c.moneyAmount;
        c.spinRequested = 0;
        v.MarkMachine(m.coinValue);
        c.state = kSendBeginPlayReq;
        break;
    case kSendBeginPlayReq:
        Request(c, ch, "BEGINPLAY", kSentBeginPlay);
        break;
    case kSentBeginPlay:
        SendThen(c, ch, kWaitBeginPlayAnswer);
        break;
    case kWaitBeginPlayAnswer:
        if (!ch.Poll() || !CheckAnswer(c, ch, kBeginPlayAnswer, values))
            break;
        // Read but not shown: the machine keeps its own count of the money outside it.
        c.moneyAmount = values.money;
        OpenMachine(c);
        c.state = kWaitBet;
        break;
    case kWaitBet:
        // Quitting is looked at here and in kWaitSpinRequest, so a quit asked for during a spin
        // takes effect after the game has ended and the next BEGINPLAY is answered. That game is
        // open by then, hence the ENDPLAY before CLIENTEXIT.
        if (c.quitRequested) {
            c.state = kSendEndPlayQuitReq;
        } else if (c.bet > 0) {
            v.SetStatusMsg(kStatusPressSpin);
            c.state = kWaitSpinRequest;
        }
        break;
    case kWaitSpinRequest:
        if (c.quitRequested) {
            c.state = kSendEndPlayQuitReq;
        } else if (!(c.bet > 0)) {
            // Cashed out or moved to another machine with the bet on the line: wait for
            // a new bet, keeping a spin request made meanwhile.
            c.state = kWaitBet;
        } else if (c.spinRequested) {
            c.spinRequested = 0;
            LockMachine(c);
            c.spinStartTicks = 0;
            c.state = kSpinStart;
        }
        break;
    case kSpinStart:
        // Nine ticks pass here and the tenth starts the reels, about 200 ms in all.
        if (++c.spinStartTicks < kSpinStartTicks)
            break;
        c.spinStartTicks = 0;
        StartReels(c);
        c.state = kSendSpinReq;
        break;
    case kSendSpinReq:
        if (BeginRequest(ch, "SPIN")) {
            ch.AddTag("BET");
            ch.SetValue(SlotBetText(c.bet, m.coinValue).c_str());
            // Cleared after its text is in the request; while the request cannot be begun, the bet
            // stays for the next try.
            c.bet = 0;
            c.state = kSentSpin;
        }
        break;
    case kSentSpin:
        SendThen(c, ch, kWaitSpinAnswer);
        break;
    case kWaitSpinAnswer:
        if (!ch.Poll() || !CheckAnswer(c, ch, kSpinAnswer, values))
            break;
        v.SetStatusMsg(kStatusSpinning2);
        m.stops = values.stops;
        c.win = values.win;
        // The credit grows at once, from 2 to 7 on a win of 5, but the displays change only when
        // OpenMachine runs for the next game.
        c.credit += c.win;
        c.state = kSpinning2;
        break;
    // The next three states take one tick each: with the answer on tick t, the first reel begins
    // to stop on tick t + 4.
    case kSpinning2:
        v.SetStatusMsg(kStatusSpinning3);
        c.state = kSpinning3;
        break;
    case kSpinning3:
        c.state = kSpinning4;
        break;
    case kSpinning4:
        c.state = kStopReel1;
        break;
    case kStopReel1:
    case kStopReel2:
    case kStopReel3:
        StopReel(c, c.state - kStopReel1);
        break;
    case kPayout:
        // Exactly 0 skips the animation. A win of half a coin becomes 0 whole coins but still
        // drops one coin, since the view's drop count starts at 1.
        if (c.win == 0 || v.PayoutStep(WholeCoins(c.win)))
            c.state = kSendEndPlayReq;
        break;
    case kSendEndPlayReq:
        Request(c, ch, "ENDPLAY", kSentEndPlay);
        break;
    case kSentEndPlay:
        SendThen(c, ch, kWaitEndPlayAnswer);
        break;
    case kWaitEndPlayAnswer:
        if (ch.Poll() && CheckAnswer(c, ch, kEndPlayAnswer, values))
            c.state = kSendBeginPlayReq;
        break;
    // The same ENDPLAY exchange as after a spin, in states of its own, because success must lead
    // to CLIENTEXIT and not to another BEGINPLAY.
    case kSendEndPlayQuitReq:
        Request(c, ch, "ENDPLAY", kSentEndPlayQuit);
        break;
    case kSentEndPlayQuit:
        SendThen(c, ch, kWaitEndPlayQuitAnswer);
        break;
    case kWaitEndPlayQuitAnswer:
        if (ch.Poll() && CheckAnswer(c, ch, kEndPlayQuitAnswer, values))
            c.state = kSendClientExitReq;
        break;
    case kSendClientExitReq:
        Request(c, ch, "CLIENTEXIT", kSentClientExit);
        break;
    case kSentClientExit:
        SendThen(c, ch, kWaitClientExitAnswer);
        break;
    case kWaitClientExitAnswer:
        if (ch.Poll() && CheckAnswer(c, ch, kClientExitAnswer, values))
            c.state = kExitWriteCfg;
        break;
    case kFatalWriteCfg:
        // The settings are written on the tick before the box, so saving them does not wait for
        // the box to be answered.
        v.WriteCasinoCfg();
        c.state = kFatalBox;
        break;
    case kFatalBox:
        v.MessageBox(FatalProtocolText(ch, c.message.c_str()).c_str(), kFatalCaption);
        c.state = kFatalExitNotice;
        break;
    case kExitWriteCfg:
        v.WriteCasinoCfg();
        c.state = kExitNotice;
        break;
    case kExitNotice:
        // A notice that does not go through is tried again on the next tick. Success returns from
        // here and skips the animations.
        if (ch.NotifyExit())
            return c.result = -1;
        break;
    case kFatalExitNotice:
        if (ch.NotifyExit())
            return c.result = -2;
        break;
    default:
        // Only a corrupted record gets here.
        c.message = "Invalid client state";
        c.state = kFatalWriteCfg;
        break;
    }
    AnimationTail(c);
    return 0;
}

} // namespace lumbra::sl
