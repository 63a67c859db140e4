// ClientStep: the Pai Gow client's state machine, one state per step: the requests
// (build, send, wait for the answer), the bet, the choice of the 2nd hand and its card
// moves, the animations between requests and the leaving road.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "lumbra/framework/ClientFrame.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/ScanList.h"
#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/layout.h"
#include "platform/ui/ui_constants.h"

namespace pg {

using namespace client;
using lumbra::AnswerCheck;
using lumbra::MessageChannel;
namespace L = lumbra::pg::layout;

namespace {

// The endings every card client shares, at Pai Gow's state numbers.
constexpr lumbra::EndingStates kEnding{
    kBuildEndPlay,    kSendEndPlay,     kWaitEndPlay,     kBuildBeginPlay, kBuildQuitEndPlay,
    kSendQuitEndPlay, kWaitQuitEndPlay, kBuildClientExit, kSendClientExit, kWaitClientExit,
    kFailWriteCfg,    kFatalBox,        kLeaveWriteCfg,   kLeave,          kLeaveFatal};

// DEALERCARDS: seven card numbers none of which is the player's, the result 0 to 2 and two
// different low positions 0 to 6.
bool ReadDealerCards(const std::string& text, const Seven& player, Seven& cards, int32_t& result,
                     std::array<int32_t, 2>& low)
{
    Seven c{};
    std::array<int32_t, 3> tail{};
    // The seven cards and the three trailing numbers are read into locals, and the caller's values
    // are written only after the checks pass. A refused answer therefore leaves the record's
    // dealer cards, result and low positions as they were.
    if (!lumbra::ReadCardList(text.c_str(), c, kJokerCard, player, tail))
        return false;
    // The result test needs kResultPlayer and kResultPush to be the lowest and highest of the
    // result values. Low positions 3 and 3 are refused as equal, and 6 and 7 because 7 is past the
    // last card.
    if (tail[0] < kResultPlayer || tail[0] > kResultPush || tail[1] < 0 || tail[1] > 6 || tail[2] < 0 ||
        tail[2] > 6 || tail[1] == tail[2])
        return false;
    cards = c;
    result = tail[0];
    low = {tail[1], tail[2]};
    return true;
}

// Runs one state for one ClientStep call and is then discarded. It holds references, so whatever
// must last until the next tick belongs in the record. Each handler returns the next state;
// returning the current one means it is called again on the next tick.
class Machine {
public:
    Machine(PaiGowClientRecord& r, MessageChannel& ch, ClientHost& host, TableAnimation& table, int& result)
        : r(r), host(host), table(table), result(result), f{ch, r.message, r.state, kFailWriteCfg}
    {
    }

    int32_t Step();

private:
    int32_t WaitClientInit();
    int32_t WaitBeginPlay();
    int32_t WaitFirstDeal();
    int32_t WaitPlayerDone();
    int32_t BetSetup();
    int32_t Bet();
    int32_t ChoiceSetup();
    int32_t Choice();
    int32_t DoneChoice();
    int32_t MoveToLow(int card);
    int32_t MoveBack(int which);
    int32_t PauseSetup();
    int32_t Result();
    void Voice(const char* file) { host.PlayWave(file, 0, lumbra::kWaveVoice); }

    PaiGowClientRecord& r;
    ClientHost& host;
    TableAnimation& table;
    int& result;
    lumbra::ClientFrame f;
};

int32_t Machine::WaitClientInit()
{
    // The first callback reads the answer's values into the record and the second sets up what
    // follows and names the next state. The last bet starts at the minimum until WaitBeginPlay
    // looks for a remembered one.
    return f.Await(
        lumbra::kClientInitAnswer,
        [this](AnswerCheck& a) { lumbra::ReadMoneyAndLimits(a, r.money, r.minBet, r.maxBet); },
        [this]() -> int32_t {
            r.lastBet = r.minBet;
            r.bet = 0;
            return kBuildBeginPlay;
        });
}

int32_t Machine::WaitBeginPlay()
{
    return f.Await(
        lumbra::kBeginPlayAnswer, [this](AnswerCheck& a) { lumbra::ReadBeginPlayMoney(a, r.money); },
        [this]() -> int32_t {
            // The message does not stop the round: the player still reaches the bet, where he can
            // leave.
            if (r.money <= 0)
                host.Box("Your credit balance is low.", kGameTitle, win::MB_ICONEXCLAMATION);
            r.shownMoney = r.money;
            host.ShowMoney(r.money);
            lumbra::RestoreLastAnte(host, r.lastBet, r.maxBet);
            lumbra::LogLastAnte(host, r.lastBet);
            return kBetSetup;
        });
}

int32_t Machine::WaitFirstDeal()
{
    return f.Await(
        lumbra::kFirstDealAnswer,
        [this](AnswerCheck& a) {
            std::string text;
            a.Text("FIRSTCARDS", text, "WAITFIRSTDEAL: Can't find tag FIRSTCARDS");
            // The list is parsed only if its tag was found, so an absent tag is reported as such
            // and not as bad card data.
            if (a)
                a.Require(lumbra::ReadCardList(text.c_str(), r.playerCards, kJokerCard),
                          "WAITFIRSTDEAL: Can't get FIRSTCARDS data");
            // The new balance has to be the one with the stake already taken off, since Result
            // adds the bet back on a win and on a push.
            a.Amount("MONEYLEFT", r.money, "WAITFIRSTDEAL: Can't find tag MONEYLEFT",
                     "WAITFIRSTDEAL: Can't get MONEYLEFT data");
        },
        [this]() -> int32_t {
            host.ShowMoney(r.money);
            return kDeal;
        });
}

// "ok" settles the split, "cardfail" sends the player back to choose.
int32_t Machine::WaitPlayerDone()
{
    // Two answers are valid here, which is why this state polls the channel itself and does not
    // use Await. Until a packet has arrived the state stays the same.
    if (!f.channel.IsReady() || !f.channel.Poll())
        return kWaitPlayerDone;
    AnswerCheck a(f.channel);
    a.Command("PLAYERDONEANSWER", "WAITDONEANSWER: Invalid answerstring: wanted PLAYERDONEANSWER");
    if (!a)
        return f.Fatal(a.Message());
    if (f.channel.IsAnswer("cardfail")) {
        f.channel.ReleasePacket();
        if (!host.IsPlaying())
            host.Box("Your 2nd highest is better than your highest", "Invalid Second Hand", 0);
        // Drops the done press that led here, or DoneChoice would send the same split again at
        // once. Building the request had disabled the buttons, so the two low spots are enabled
        // again. Both spots are still filled, so Choice moves straight on to kDoneSetup, which
        // brings back the Done button.
        ClearClientCommands(r);
        host.EnableButton(L::kRowLowFirst);
        host.EnableButton(L::kRowLowSecond);
        return kChoice;
    }
    AnswerCheck ok(f.channel);
    ok.Ok("WAITDONEANSWER: Wanted answed cardfail");
    std::string text;
    ok.Text("DEALERCARDS", text, "WAITDONEANSWER: Can't find tag DEALERCARDS");
    if (ok)
        ok.Require(ReadDealerCards(text, r.playerCards, r.dealerCards, r.result, r.dealerLow),
                   "WAITDONEANSWER: Can't get DEALERCARDS data");
    if (!ok)
        return f.Fatal(ok.Message());
    f.channel.ReleasePacket();
    // Shows the balance still without any winnings; Result adds them after both hands have been
    // shown.
    host.ShowMoney(r.money);
    return kOrderHands;
}

int32_t Machine::BetSetup()
{
    ClearClientCommands(r);
    host.DisableGameButtons();
    // With no bet yet there is nothing to deal on, so the deal button stays disabled.
    if (r.bet > 0)
        host.EnableButton(L::kRowDeal);
    host.EnableButton(L::kRowBetArea);
    host.EnableButton(L::kRowExit);
    host.DrawButtons();
    host.SetStatusMsg("Place your bet please");
    r.betStarted = false;
    return kBet;
}

int32_t Machine::Bet()
{
    // Runs once per betting phase, on the first tick after BetSetup cleared the flag: the chips
    // are opened and the balance is shown less the bet already placed.
    if (!r.betStarted) {
        r.betStarted = true;
        r.chipsAllowed = 1;
        host.ShowMoney(r.money - r.bet);
    }
    // A deal counts only from the minimum bet upwards: with a minimum of 5, a bet of 4 stays in
    // this state. The chips are closed before the request is built, so that the bet sent is the
    // bet shown.
    if (r.deal && r.bet >= r.minBet) {
        r.chipsAllowed = 0;
        ClearClientCommands(r);
        host.SetStatusMsg("");
        host.DisableGameButtons();
        host.DrawButtons();
        return kBuildFirstDeal;
    }
    if (r.exitRequest) {
        r.chipsAllowed = 0;
        ClearClientCommands(r);
        return kBuildQuitEndPlay;
    }
    return kBet;
}

int32_t Machine::ChoiceSetup()
{
    ClearClientCommands(r);
    host.DisableGameButtons();
    for (int row = L::kRowFirstCard; row <= L::kRowLastCard; ++row)
        host.EnableButton(row);
    // lowSlot holds card positions from 1 to 7, with 0 for a free spot. positionMap turns a
    // position into a place among the seven, also counted from 1, and starts as the identity.
    r.lowSlot = {0, 0};
    for (int i = 0; i < 7; ++i)
        r.positionMap[static_cast<std::size_t>(i)] = i + 1;
    if (r.continueFlag)
        host.SetStatusMsg("Choose...");
    return kChoice;
}

// Later tests override earlier ones: a card going back wins over a card going low, and both win
// over finishing. Among the card presses the highest position wins, so presses on 2 and 5 lead to
// kMoveCard5. The seven move states must be consecutive for this sum to hold.
int32_t Machine::Choice()
{
    int32_t next = kChoice;
    if (r.lowSlot[0] != 0 && r.lowSlot[1] != 0)
        next = kDoneSetup;
    for (int k = 0; k < 7; ++k)
        if (r.moveCard[static_cast<std::size_t>(k)])
            next = kMoveCard1 + k;
    if (r.moveBack[0])
        next = kMoveBackFirst;
    if (r.moveBack[1])
        next = kMoveBackSecond;
    return next;
}

// Both low spots are full here, so presses on the seven cards are not looked at. Done is tested
// last and therefore wins over a card going back in the same tick.
int32_t Machine::DoneChoice()
{
    int32_t next = kDoneChoice;
    if (r.moveBack[0])
        next = kMoveBackFirst;
    if (r.moveBack[1])
        next = kMoveBackSecond;
    if (r.done)
        next = kBuildPlayerDone;
    return next;
}

// Card k (1 to 7) to the first free low spot; nothing while both are taken.
int32_t Machine::MoveToLow(int k)
{
    // Positions count from 1 and arrays from 0. The frame count belongs to the position, so the
    // move back in MoveBack takes as long as this one.
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const int slot = r.positionMap[i] - 1;
    const int32_t card = r.playerCards[static_cast<std::size_t>(std::clamp(slot, 0, 6))];
    const int frames = L::kMoveFrames[i];
    for (std::size_t spot = 0; spot < 2; ++spot) {
        // A card that already lies in a low spot must not fill the second one too; leaving the
        // loop drops the press below.
        if (r.lowSlot[0] == k || r.lowSlot[1] == k)
            break;
        if (r.lowSlot[spot] != 0)
            continue;
        const int done = spot == 0 ? table.MoveToLowFirstStep(card, slot, frames)
                                   : table.MoveToLowSecondStep(card, slot, frames);
        // The state is kept while the card is moving. lowSlot changes only on landing, so each
        // call of the flight finds the same free spot.
        if (!done)
            return r.state;
        // Presses made during the flight are dropped with the one just served; without this,
        // Choice would start the same move again.
        ClearClientCommands(r);
        r.lowSlot[spot] = k;
        host.DisableButton(L::kRowFirstCard - 1 + k);
        host.EnableButton(L::kRowLowFirst + static_cast<int>(spot));
        return kChoice;
    }
    // Both spots are taken (or the card is in one): the press is dropped so the choice
    // does not come back to it.
    r.moveCard[i] = 0;
    return kChoice;
}

// The card of low spot `which` (0, 1) back to its place among the seven.
int32_t Machine::MoveBack(int which)
{
    const std::size_t w = static_cast<std::size_t>(which);
    const int k = r.lowSlot[w];
    if (k == 0) {
        // The spot is empty, so the press is dropped; left set, it would make Choice return here
        // on each tick.
        r.moveBack[w] = 0;
        return kChoice;
    }
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const int slot = r.positionMap[i] - 1;
    const int32_t card = r.playerCards[static_cast<std::size_t>(std::clamp(slot, 0, 6))];
    const int frames = L::kMoveFrames[i];
    const int done = which == 0 ? table.MoveBackFromFirstStep(card, slot, frames)
                                : table.MoveBackFromSecondStep(card, slot, frames);
    if (!done)
        return r.state;
    ClearClientCommands(r);
    r.lowSlot[w] = 0;
    host.DisableButton(L::kRowLowFirst + which);
    // kDoneSetup may have disabled the seven cards, so those not in a low spot are enabled again.
    // With spots 2 and 6 and the first one emptied, positions 1 to 5 and 7 can be pressed.
    for (int row = L::kRowFirstCard; row <= L::kRowLastCard; ++row) {
        const int position = row - L::kRowFirstCard + 1;
        if (position != r.lowSlot[0] && position != r.lowSlot[1])
            host.EnableButton(row);
    }
    // A split needs two low cards, and one has just left.
    host.DisableButton(L::kRowDone);
    host.DrawButtons();
    return kChoice;
}

int32_t Machine::PauseSetup()
{
    // Cleared before the pause so that a continue from earlier does not end it on its first tick.
    r.continueFlag = 0;
    ClearClientCommands(r);
    SetClientStatusMsg(r, host, lumbra::OpenPause(host, L::kRowExit, L::kRowNewGame));
    host.DrawButtons();
    return kPause;
}

// The stake left the balance at the deal, so a loss changes nothing. Starting from 900 after a bet
// of 100, a win gives 900 + 95 + 100 = 1095, a push gives 1000 and a loss leaves 900. The next
// BEGINPLAY answer replaces this local figure.
int32_t Machine::Result()
{
    switch (r.result) {
    case kResultPlayer:
        r.win = 0.95 * r.bet;
        table.ShowWin(r.win);
        r.money = r.money + r.win + r.bet;
        Voice("../wav/PlyWins.wav");
        break;
    case kResultDealer:
        Voice("../wav/DeaWins.wav");
        break;
    default:
        r.money = r.money + r.bet;
        Voice("../wav/Push.wav");
        break;
    }
    host.ShowMoney(r.money);
    return kPauseSetup;
}

int32_t Machine::Step()
{
    const int32_t s = r.state;
    switch (s) {
    case kBuildClientInit:
        return f.Build("CLIENTINIT", kSendClientInit, [this] {
            r.win = 0;
            host.PrintModeMsg();
        });
    case kSendClientInit:
    case kSendBeginPlay:
    case kSendFirstDeal:
    case kSendPlayerDone:
        // Relies on each of these send states being followed directly by its wait state in the
        // numbering; a state inserted between the two would break the request.
        return f.Send(s + 1);
    case kWaitClientInit:
        return WaitClientInit();
    case kBuildBeginPlay:
        // Each round starts here: the step count returns to 0, the chips get a new jitter and
        // DrawDeck switches the back design. The spoken prompt is left out if the player has
        // already asked to leave.
        return f.Build("BEGINPLAY", kSendBeginPlay, [this] {
            r.stepCounter = 0;
            table.RandomizeChipJitter();
            table.DrawDeck();
            if (!r.exitRequest)
                Voice("../wav/Place.wav");
        });
    case kWaitBeginPlay:
        return WaitBeginPlay();
    case kBetSetup:
        return BetSetup();
    case kBet:
        return Bet();
    case kBuildFirstDeal:
        return f.Build("FIRSTDEAL", kSendFirstDeal, [this] {
            char text[64];
            // The bet travels as text with six decimals, so 25 is sent as 25.000000.
            std::snprintf(text, sizeof text, "%f", r.bet);
            f.channel.AddTag("BET");
            f.channel.SetValue(text);
        });
    case kWaitFirstDeal:
        return WaitFirstDeal();
    case kDeal:
        return table.DealStep(r.playerCards, r.bet) ? kChoiceSetup : s;
    case kChoiceSetup:
        return ChoiceSetup();
    case kChoice:
        return Choice();
    case kDoneSetup:
        // The cards are locked once two are chosen. The low spots keep the buttons MoveToLow
        // enabled, so a card can still be taken back.
        for (int row = L::kRowFirstCard; row <= L::kRowLastCard; ++row)
            host.DisableButton(row);
        host.EnableButton(L::kRowDone);
        host.DrawButtons();
        return kDoneChoice;
    case kDoneChoice:
        return DoneChoice();
    case kBuildPlayerDone:
        return f.Build("PLAYERDONE", kSendPlayerDone, [this] {
            host.DisableGameButtons();
            char text[32];
            // Positions are sent as they are kept, counted from 1, for example 2,6. Both are
            // non-zero, because kDoneChoice is reached only with two filled spots.
            std::snprintf(text, sizeof text, "%i,%i", r.lowSlot[0], r.lowSlot[1]);
            f.channel.AddTag("SECONDCARDS");
            f.channel.SetValue(text);
        });
    case kWaitPlayerDone:
        return WaitPlayerDone();
    case kOrderHands:
        // The player's positions count from 1 and are lowered to the index OrderForDisplay
        // expects; the dealer's were read as 0 to 6 and go in unchanged. Only the player's hand
        // value is kept.
        r.playerDisplay = OrderForDisplay(r.playerCards, r.lowSlot[0] - 1, r.lowSlot[1] - 1, &r.handValue);
        r.dealerDisplay = OrderForDisplay(r.dealerCards, r.dealerLow[0], r.dealerLow[1]);
        return kShowPlayer;
    case kShowPlayer:
        return table.ShowPlayerHandsStep(r.playerDisplay) ? kShowDealer : s;
    case kShowDealer:
        return table.ShowDealerHandsStep(r.dealerDisplay) ? kResult : s;
    case kResult:
        return Result();
    case kPauseSetup:
        return PauseSetup();
    case kPause:
        // A wish to leave ends the pause as well, but the chips and cards are still cleared and
        // the round is still closed through kBuildEndPlay.
        if (!r.continueFlag && !r.exitRequest)
            return s;
        host.SetStatusMsg("");
        return kCollect;
    // The names run crosswise: kCollect plays the chips' payout and kPayout the collection of the
    // cards.
    case kCollect:
        return table.PayoutStep(r.result, r.bet, r.win) ? kPayout : s;
    case kPayout:
        if (!table.CollectCardsStep(r.playerDisplay, r.dealerDisplay))
            return s;
        // Reset only after both animations, since PayoutStep is given the two amounts on each
        // tick. The next round thus starts without a bet.
        r.win = r.bet = 0;
        return kBuildEndPlay;
    default:
        // The shared endings are tried first; an empty return means the state is not one of them.
        // Only these endings can set the result that ClientStep returns.
        if (const auto next = lumbra::StepEnding(f, host, kEnding, result))
            return *next;
        // The state number yields the position, so kMoveCard3 gives 3. In the same way
        // kMoveBackSecond has to be kMoveBackFirst + 1.
        if (s >= kMoveCard1 && s <= kMoveCard7)
            return MoveToLow(s - kMoveCard1 + 1);
        if (s == kMoveBackFirst || s == kMoveBackSecond)
            return MoveBack(s - kMoveBackFirst);
        return f.Fatal("ClientStep: Invalid state");
    }
}

} // namespace

// The caller owns the record and passes it to each ClientStep. The jitter is drawn here too, so
// stacks painted before the first round are not laid out from an all-zero table.
std::unique_ptr<PaiGowClientRecord> ClientInit(TableAnimation& table)
{
    auto r = std::make_unique<PaiGowClientRecord>();
    table.RandomizeChipJitter();
    return r;
}

void ClientFree(std::unique_ptr<PaiGowClientRecord>& r)
{
    r.reset();
}

int ClientStep(PaiGowClientRecord& r, MessageChannel& channel, ClientHost& host, TableAnimation& table)
{
    // Comes before the state runs, with the number of the step about to be taken.
    host.Replay(r.stepCounter);
    channel.Flush();
    int result = 0;
    const int32_t before = r.state;
    // The record's state is replaced only after Step returns, so a handler that returns r.state
    // stays where it is.
    r.state = Machine(r, channel, host, table, result).Step();
    // Counts changes of state and not ticks: an animation adds one step however many ticks it
    // lasts, with or without animations.
    if (r.state != before)
        ++r.stepCounter;
    return result;
}

// Only records the press; the state machine acts on it in a later step, if the state then running
// looks at that flag. kCommandCard1 + 2 sets moveCard[2], which Choice turns into kMoveCard3.
// Unknown codes are ignored.
void SetClientCommand(PaiGowClientRecord& r, int code)
{
    if (code >= kCommandCard1 && code <= kCommandCard7) {
        r.moveCard[static_cast<std::size_t>(code - kCommandCard1)] = 1;
        return;
    }
    switch (code) {
    case kCommandDeal:
        r.deal = 1;
        break;
    case kCommandExit:
        r.exitRequest = 1;
        break;
    case kCommandNewGame:
        r.newGame = 1;
        break;
    case kCommandDone:
        r.done = 1;
        break;
    case kCommandBackFirst:
        r.moveBack[0] = 1;
        break;
    case kCommandBackSecond:
        r.moveBack[1] = 1;
        break;
    default:
        break;
    }
}

// exitRequest and continueFlag are left alone on purpose of the flow: a wish to leave made during
// an animation must last until Bet or the pause looks at it.
void ClearClientCommands(PaiGowClientRecord& r)
{
    r.deal = r.newGame = r.done = 0;
    r.moveCard = {};
    r.moveBack = {};
}

void SetClientStatusMsg(PaiGowClientRecord& r, ClientHost& host, const char* suffix)
{
    host.SetStatusMsg(
        lumbra::StatusWithSuffix(r.statusSuffix, r.statusText, suffix, kStatusSuffixMax).c_str());
}

} // namespace pg
