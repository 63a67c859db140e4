// ClientStep: the Caribbean Poker client's state machine, one state per step: the
// requests (build, send, wait for the answer), the ante, the choice, the animations
// between requests and the leaving road.
#include <cmath>
#include <cstdio>
#include <span>
#include <string>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/layout.h"
#include "lumbra/framework/ClientFrame.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/PlayWave.h"
#include "lumbra/framework/ScanList.h"
#include "platform/ui/ui_constants.h"

namespace cs {

using namespace client;
using lumbra::AnswerCheck;
using lumbra::MessageChannel;
namespace L = lumbra::cs::layout;

namespace {

// The client runs as a state machine: each ClientStep builds a short-lived Machine over the
// record, runs the handler of the current state and stores the state it returns. What must outlive
// a step is kept in the record. Each request passes through a build, a send and a wait state, and
// answer data is checked before the hand moves on. Between requests, the player's flags and the
// animation steps decide when to go on. Card numbers in the bet's answer must lie in 0 to 51,
// which IsCard tests.
bool IsCard(int32_t c)
{
    return c >= 0 && c <= 51;
}

// The endings every card client shares, at Caribbean Poker's state numbers.
constexpr lumbra::EndingStates kEnding{
    kBuildEndPlay,    kSendEndPlay,     kWaitEndPlay,     kBuildBeginPlay, kBuildQuitEndPlay,
    kSendQuitEndPlay, kWaitQuitEndPlay, kBuildClientExit, kSendClientExit, kWaitClientExit,
    kFailWriteCfg,    kFatalBox,        kLeaveWriteCfg,   kLeave,          kLeaveFatal};

// SECONDCARDS: the dealer's cards 2 to 5, the result 0 to 3 and a finite balance.
bool ReadSecondCards(const std::string& text, std::array<int32_t, 10>& cards, int32_t& result,
                     double& balance)
{
    // Values are parsed into locals first, so a rejected answer leaves the caller's cards, result
    // and balance as they were.
    std::array<int32_t, 4> c{};
    int32_t res = -1;
    double money = 0, more = 0;
    // Seven targets are offered but exactly six must be filled: the extra one catches an answer
    // with a surplus value, and a short answer fails the same test.
    if (lumbra::ScanList(text.c_str(), ',', {&c[0], &c[1], &c[2], &c[3], &res, &money, &more}) != 6)
        return false;
    for (int32_t v : c)
        if (!IsCard(v))
            return false;
    // The finite test is needed apart from the limit, because a NaN compares false with kMaxAmount
    // and would pass.
    if (res < kPlayerWins || res > kPush || !std::isfinite(money) || std::fabs(money) > lumbra::kMaxAmount)
        return false;
    // Places 6 to 9 are filled behind the six cards of FIRSTCARDS, which stay as they are.
    std::copy(c.begin(), c.end(), cards.begin() + 6);
    result = res;
    balance = money;
    return true;
}

// Holds references only and lives for one step. Anything a later step needs has to go into the
// record, and result is how an ending reaches ClientStep's return value.
class Machine {
public:
    Machine(CaribbeanClientRecord& r, MessageChannel& ch, ClientHost& host, TableAnimation& table,
            int& result)
        : r(r), host(host), table(table), result(result), f{ch, r.message, r.state, kFailWriteCfg}
    {
    }

    int32_t Step();

private:
    int32_t WaitClientInit();
    int32_t WaitBeginPlay();
    int32_t WaitFirstDeal();
    int32_t WaitBet();
    int32_t AnteSetup();
    int32_t Ante();
    int32_t Choice();
    int32_t PauseSetup();
    int32_t Result();
    void Voice(const char* file) { host.PlayWave(file, 0, lumbra::kWaveVoice); }

    CaribbeanClientRecord& r;
    ClientHost& host;
    TableAnimation& table;
    int& result;
    lumbra::ClientFrame f;
};

// As in the other waits, the first callback checks and reads the answer, and the second acts on it
// and names the next state. lastAnte starts at the minimum and ante at 0, so the first hand opens
// with no chips placed.
int32_t Machine::WaitClientInit()
{
    return f.Await(
        lumbra::kClientInitAnswer,
        [this](AnswerCheck& a) { lumbra::ReadMoneyAndLimits(a, r.money, r.minAnte, r.maxAnte); },
        [this]() -> int32_t {
            r.lastAnte = r.minAnte;
            r.ante = 0;
            return kBuildBeginPlay;
        });
}

int32_t Machine::WaitBeginPlay()
{
    return f.Await(
        lumbra::kBeginPlayAnswer, [this](AnswerCheck& a) { lumbra::ReadBeginPlayMoney(a, r.money); },
        [this]() -> int32_t {
            // A full hand costs three antes, one for the ante and two for the bet. With a minimum
            // of 5, a balance of 14 brings the box and 15 does not. It is just a warning: the ante
            // opens either way.
            if (3 * r.minAnte > r.money)
                host.Box("Your credit balance is low.", kGameTitle, win::MB_ICONEXCLAMATION);
            host.ShowMoney(r.money);
            lumbra::RestoreLastAnte(host, r.lastAnte, r.maxAnte);
            // Logged after the restore, so the log is given the value this hand really starts
            // with.
            lumbra::LogLastAnte(host, r.lastAnte);
            return kAnteSetup;
        });
}

int32_t Machine::WaitFirstDeal()
{
    return f.Await(
        lumbra::kFirstDealAnswer,
        [this](AnswerCheck& a) {
            std::string text;
            a.Text("FIRSTCARDS", text, "WAITFIRSTDEAL: Can't find tag FIRSTCARDS");
            if (a)
                a.Require(lumbra::ReadCardList(text.c_str(), std::span<int32_t>(r.cards).first(6), 51),
                          "WAITFIRSTDEAL: Can't get FIRSTCARDS data");
            a.Amount("MONEYLEFT", r.money, "WAITFIRSTDEAL: Can't find tag MONEYLEFT",
                     "WAITFIRSTDEAL: Can't get MONEYLEFT data");
        },
        [this]() -> int32_t {
            // The server's MONEYLEFT has replaced the client's own figure, and later sums start
            // from it.
            host.ShowMoney(r.money);
            return kDeal;
        });
}

int32_t Machine::WaitBet()
{
    return f.Await(
        {"PLAYERBETANSWER", "WAITBETANSWER: Invalid answerstring: wanted PLAYERBETANSWER",
         "WAITBETANSWER: Answer != ok"},
        [this](AnswerCheck& a) {
            std::string text;
            a.Text("SECONDCARDS", text, "WAITBETANSWER: Can't find tag PLAYERCARD");
            if (a)
                a.Require(ReadSecondCards(text, r.cards, r.result, r.serverBalance),
                          "WAITBETANSWER: Can't get SECONDCARDS data");
        },
        [this]() -> int32_t {
            // The stake is taken off locally: with 990 left and an ante of 10 the display falls to
            // 970. The server's final balance waits in serverBalance, so the player does not see
            // the outcome before the cards are turned.
            r.money -= 2 * r.ante;
            host.ShowMoney(r.money);
            r.sortInput = r.cards;
            Five player{}, dealer{};
            std::copy(r.sortInput.begin(), r.sortInput.begin() + 5, player.begin());
            // The dealer's hand is the up card at place 5 plus places 6 to 9.
            dealer[0] = r.sortInput[5];
            std::copy(r.sortInput.begin() + 6, r.sortInput.end(), dealer.begin() + 1);
            // The sorted hands go into their own arrays, because TurnDealerCardsStep still needs
            // r.cards in the order dealt. Both hands are sorted before OrderHandsForDisplay
            // arranges them for the table.
            SortCardsByRank(player, r.playerDisplay);
            SortCardsByRank(dealer, r.dealerDisplay);
            r.display.playerCategory = 0;
            r.display.dealerCategory = 0;
            OrderHandsForDisplay(r.playerDisplay, r.dealerDisplay, r.display);
            return kTurnDealer;
        });
}

int32_t Machine::AnteSetup()
{
    // Drops a Deal, Bet or Surrender press left over from the last hand, which would otherwise act
    // at once. An exit request survives and is taken up in Ante.
    ClearClientCommands(r);
    host.DisableGameButtons();
    host.EnableButton(L::kRowAnte);
    host.EnableButton(L::kRowExit);
    host.DrawButtons();
    host.SetStatusMsg("Place your ante please");
    // Makes the next step of Ante open the chips and show the money again for the new hand.
    r.anteStarted = false;
    return kAnte;
}

int32_t Machine::Ante()
{
    if (!r.anteStarted) {
        r.anteStarted = true;
        // Chips are allowed before ShowMoney, because the chip rows follow the displayed amount
        // only while this is set.
        r.chipsAllowed = 1;
        host.ShowMoney(r.money - r.ante);
    }
    if (r.deal && r.ante >= r.minAnte) {
        int32_t next = kAnteBox;
        // The money must cover ante and bet together. With 100, an ante of 33 gives 3.03 and is
        // dealt; 34 gives 2.94 and leads to the box.
        if (r.money / r.ante >= 3.0) {
            r.chipsAllowed = 0;
            ClearClientCommands(r);
            host.SetStatusMsg("");
            next = kBuildFirstDeal;
        } else {
            r.deal = 0;
            r.chipsAllowed = 0;
        }
        host.DisableGameButtons();
        host.DrawButtons();
        return next;
    }
    // Tested after Deal, so if both are set in one step the hand is dealt first and the exit
    // request waits until the pause.
    if (r.exitRequest) {
        r.chipsAllowed = 0;
        ClearClientCommands(r);
        return kBuildQuitEndPlay;
    }
    return kAnte;
}

// Surrender wins if both flags are set. An exit request is not looked at here: the player has to
// choose first, and the request takes effect at the pause.
int32_t Machine::Choice()
{
    if (!r.surrender && !r.bet)
        return kChoice;
    const int32_t next = r.surrender ? kBuildSurrender : kBuildBet;
    ClearClientCommands(r);
    host.DisableGameButtons();
    return next;
}

int32_t Machine::PauseSetup()
{
    // Cleared before the prompt opens, so an earlier press cannot skip the pause.
    r.continueFlag = 0;
    SetClientStatusMsg(r, host, lumbra::OpenPause(host, L::kRowExit, L::kRowNewGame));
    host.DrawButtons();
    return kPause;
}

// Works the wins out from the balances. Say the ante is 10 and the money after both stakes is 970.
// If the server reports 1030, net is 1030 - 970 - 30 = 30, made up of 10 for the ante and a betWin
// of 1030 - 970 - 40 = 20.
int32_t Machine::Result()
{
    const double net = r.serverBalance - r.money - 3 * r.ante;
    switch (r.result) {
    case kPlayerWins:
        Voice("../wav/PlyWins.wav");
        table.ShowWin(net, r.ante);
        r.anteWin = r.ante;
        r.payoutFlag = 1;
        r.betWin = r.serverBalance - r.money - 4 * r.ante;
        break;
    case kDealerWins:
        Voice("../wav/DeaWins.wav");
        // The stakes go to the dealer; anteWin and betWin are still 0 from the start of the hand.
        r.payoutFlag = 0;
        break;
    // Only the ante wins here. With the same stakes the balance is 1010, so net is 10 and ShowWin
    // has nothing left for the bet's stack; betWin stays 0.
    case kNoQualifier:
        Voice("../wav/dnq.wav");
        table.ShowWin(net, r.ante);
        r.anteWin = r.ante;
        r.payoutFlag = 1;
        break;
    // ReadSecondCards lets through just 0 to 3, so this is the push: the stakes go back to the
    // player with no winnings.
    default:
        Voice("../wav/Push.wav");
        r.payoutFlag = 1;
        break;
    }
    // The next hand starts without an ante. The payout still to come uses anteCopy and betAmount,
    // which are kept for that reason.
    r.ante = 0;
    return kPauseSetup;
}

int32_t Machine::Step()
{
    const int32_t s = r.state;
    switch (s) {
    case kBuildClientInit:
        return f.Build("CLIENTINIT", kSendClientInit, [this] { host.PrintModeMsg(); });
    case kSendClientInit:
    case kSendBeginPlay:
    case kSendFirstDeal:
    case kSendSurrender:
    case kSendBet:
        // Relies on the enum's numbering: every send state here is followed directly by its wait
        // state, as with kSendBet 17 and kWaitBet 18. A state inserted between the two would break
        // this.
        return f.Send(s + 1);
    case kWaitClientInit:
        return WaitClientInit();
    case kBuildBeginPlay:
        return f.Build("BEGINPLAY", kSendBeginPlay, [this] {
            r.stepCounter = 0;
            table.RandomizeChipJitter();
            table.DrawDeck();
            // Result sets only the amounts its outcome needs, so the last hand's values must be
            // gone, or a loss could carry an old win into the payout.
            r.serverBalance = r.anteCopy = r.anteWin = r.betAmount = r.betWin = 0;
            r.payoutFlag = 0;
            // A player who is already leaving is not asked for an ante.
            if (!r.exitRequest)
                Voice("../wav/anteplea.wav");
        });
    case kWaitBeginPlay:
        return WaitBeginPlay();
    case kAnteSetup:
        return AnteSetup();
    case kAnte:
        return Ante();
    case kBuildFirstDeal:
        return f.Build("FIRSTDEAL", kSendFirstDeal, [this] {
            char text[64];
            // Sends the ante with six decimals: 25 becomes 25.000000.
            std::snprintf(text, sizeof text, "%lf", r.ante);
            f.channel.AddTag("ANTE");
            f.channel.SetValue(text);
            // The payout needs this copy, since ante is set to 0 before the chips move.
            r.anteCopy = r.ante;
        });
    case kWaitFirstDeal:
        return WaitFirstDeal();
    case kChoiceSetup:
        // Presses made while the cards were being dealt must not decide the hand.
        ClearClientCommands(r);
        host.DisableGameButtons();
        host.EnableButton(L::kRowBet);
        host.EnableButton(L::kRowSurrender);
        host.DrawButtons();
        if (r.continueFlag)
            host.SetStatusMsg("Choose...");
        return kChoice;
    case kChoice:
        return Choice();
    case kBuildSurrender:
        // betPlaced at 0 tells the collection that the cards still lie as dealt, and payoutFlag at
        // 0 sends the ante to the dealer.
        return f.Build("PLAYERSUR", kSendSurrender, [this] { r.betPlaced = r.payoutFlag = 0; });
    case kWaitSurrender:
        return f.Await({"PLAYERSURANSWER",
                        "WAITSURRENDERANSWER: Invalid answerstring: wanted PLAYERSURANSWER",
                        "WAITSTANDANSWER: Answer != ok"},
                       nullptr, [this]() -> int32_t {
                           Voice("../wav/DeaWins.wav");
                           r.ante = 0;
                           return kPauseSetup;
                       });
    case kBuildBet:
        return f.Build("PLAYERBET", kSendBet, [this] {
            // The bet's chips are drawn as the request is built, before the server answers, and
            // betAmount keeps the stake for the payout.
            r.betPlaced = 1;
            table.DrawBetChips(r.ante);
            r.betAmount = 2 * r.ante;
        });
    case kWaitBet:
        return WaitBet();
    case kAnteBox:
        host.Box("Ante must be 1/3 of total money!", "Invalid Ante", 0);
        return kAnte;
    case kDeal:
        // Like the other animations, the state returns itself until the step reports 1, so one
        // drawing step runs per tick.
        return table.DealStep(r.cards) ? kChoiceSetup : s;
    case kPauseSetup:
        return PauseSetup();
    case kPause:
        // An exit request also ends the pause, but the cards are still collected and the chips
        // paid before the ending states take over.
        if (!r.continueFlag && !r.exitRequest)
            return s;
        host.SetStatusMsg("");
        return kCollect;
    case kTurnDealer:
        return table.TurnDealerCardsStep(r.cards) ? kShowSorted : s;
    case kCollect: {
        Five five{};
        int32_t sixth = 0;
        // The collection has to know what lies in slots 4 and 9. After a bet these are the last
        // cards of the two display hands; after a surrender they are the player's fifth card and
        // the dealer's up card as dealt.
        if (r.betPlaced) {
            five = r.playerDisplay;
            sixth = r.dealerDisplay[4];
        } else {
            std::copy(r.cards.begin(), r.cards.begin() + 5, five.begin());
            sixth = r.cards[5];
        }
        return table.CollectCardsStep(five, sixth) ? kPayout : s;
    }
    case kShowSorted:
        return table.ShowSortedHandsStep(r.playerDisplay, r.dealerDisplay) ? kResult : s;
    case kResult:
        return Result();
    case kPayout:
        return table.PayoutStep(r.anteWin, r.anteCopy, r.betWin, r.betAmount, r.payoutFlag) ? kBuildEndPlay
                                                                                            : s;
    default:
        // The shared ending states are handled here, and they set result when the module is to
        // stop. An empty answer means the number belongs to no state at all, which is fatal.
        if (const auto next = lumbra::StepEnding(f, host, kEnding, result))
            return *next;
        return f.Fatal("ClientStep: Invalid state");
    }
}

} // namespace

// A new record starts in state 0, kBuildClientInit, so the first step already builds the first
// request.
std::unique_ptr<CaribbeanClientRecord> ClientInit(TableAnimation& table)
{
    auto r = std::make_unique<CaribbeanClientRecord>();
    table.RandomizeChipJitter();
    return r;
}

void ClientFree(std::unique_ptr<CaribbeanClientRecord>& r)
{
    r.reset();
}

int ClientStep(CaribbeanClientRecord& r, MessageChannel& channel, ClientHost& host, TableAnimation& table)
{
    // Replay comes before the handler, so a press it plays back is seen in this same step.
    host.Replay(r.stepCounter);
    int result = 0;
    const int32_t before = r.state;
    r.state = Machine(r, channel, host, table, result).Step();
    // Flushed after the handler, so whatever it put into the channel is passed on in the same
    // tick.
    channel.Flush();
    // Counts changes only, so waiting ticks leave the number alone. Building BEGINPLAY sets it to
    // 0, and the move on to kSendBeginPlay makes it 1.
    if (r.state != before)
        ++r.stepCounter;
    return result;
}

// Only latches a flag. The state that wants it, such as Ante or Choice, reads it at its next step,
// and the setup states clear what came too early.
void SetClientCommand(CaribbeanClientRecord& r, char letter)
{
    switch (letter) {
    case 'B':
        r.bet = 1;
        break;
    case 'D':
        r.deal = 1;
        break;
    case 'E':
        r.exitRequest = 1;
        break;
    case 'S':
        r.surrender = 1;
        break;
    default:
        break;
    }
}

void ClearClientCommands(CaribbeanClientRecord& r)
{
    r.deal = r.surrender = r.bet = 0;
}

void SetClientStatusMsg(CaribbeanClientRecord& r, ClientHost& host, const char* suffix)
{
    // The joined text is a temporary that lives only until this call returns.
    host.SetStatusMsg(
        lumbra::StatusWithSuffix(r.statusSuffix, r.statusText, suffix, kStatusSuffixMax).c_str());
}

} // namespace cs
