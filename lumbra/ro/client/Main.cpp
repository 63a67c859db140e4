// ClientStep: roulette's client state machine, one state per step, with the win list's
// reader and the bet list's writer.
#include <cstdio>
#include <string>

#include "lumbra/framework/ClientFrame.h"
#include "lumbra/framework/GameProtocol.h"
#include "lumbra/ro/client/RouletteClient.h"
#include "lumbra/ro/client/Table.h"
#include "lumbra/ro/client/Wheel.h"
#include "lumbra/ro/server/BetList.h"
#include "platform/ui/ui_constants.h"

namespace lumbra::ro {

using namespace client;

namespace {

// Serves for a missing limit and for an unreadable one, so the message does not tell which limit
// or which fault it was.
constexpr const char* kLimitsText = "WAITCLIENTINITANSWER: Can't get one of the max/min amounts";

// Lives for a single ClientStep call. Whatever must last from step to step is kept in the record,
// the table or the wheel; the frame `f` does the sending, waiting and checking and goes to
// kFailWriteCfg when an answer is wrong.
class Machine {
public:
    Machine(RouletteClientRecord& r, MessageChannel& ch, RouletteTable& table, RouletteWheel& wheel,
            int& result)
        : r(r), ch(ch), table(table), wheel(wheel), result(result), f{ch, r.message, r.state, kFailWriteCfg}
    {
    }

    // Runs the current state and returns the next one; the caller stores it in the record.
    int32_t Step();

private:
    int32_t WaitClientInit();
    int32_t WaitBeginPlay();
    int32_t OpenBetting();
    int32_t Betting();
    int32_t WaitSpin();
    // Sets the status line and passes `next` through, so a state can do both in its return
    // statement.
    int32_t Status(const char* text, int32_t next)
    {
        table.SetStatus(text);
        return next;
    }

    RouletteClientRecord& r;
    MessageChannel& ch;
    RouletteTable& table;
    RouletteWheel& wheel;
    int& result;
    ClientFrame f;
};

// The amounts are read into locals first and copied to the record once all of them are good, so a
// failed answer leaves the record's money and limits alone.
int32_t Machine::WaitClientInit()
{
    return f.Await(
        {"CLIENTINITANSWER", "CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER",
         "WAITCLIENTINIT: Answer != ok"},
        [this](AnswerCheck& a) {
            double money = 0;
            RouletteLimits limits{};
            a.Amount("MONEYAMOUNT", money, "WAITCLIENTINITANSWER: Can't find tag MONEYAMOUNT",
                     "WAITCLIENTINITANSWER: Can't get moneyamount");
            for (int i = 0; i < kRouletteLimitCount; ++i)
                a.Amount(kRouletteLimitNames[i].answerTag, limits[static_cast<std::size_t>(i)], kLimitsText,
                         kLimitsText);
            if (a) {
                r.money = money;
                r.limits = limits;
            }
        },
        [this]() -> int32_t {
            // A new session starts with no bets and nothing to repeat, and with the first chip
            // selected.
            r.bets = {};
            r.lastBets = {};
            r.spinRequest = 0;
            table.SetStatus(kPlaceBetsText);
            table.SelectChip(0);
            return kBuildBeginPlay;
        });
}

// The server's amount replaces the record's at the start of each round. With nothing left the
// player gets a box, but betting still opens so that he can quit.
int32_t Machine::WaitBeginPlay()
{
    return f.Await(
        {"BEGINPLAYANSWER", "WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER",
         "WAITBEGINPLAY: Answer != ok"},
        [this](AnswerCheck& a) {
            a.Amount("MONEYAMOUNT", r.money, "WAITBEGINPLAYANSWER: Can't find tag MONEYAMOUNT",
                     "WAITBEGINPLAYANSWER: Can't get moneyAmount");
        },
        [this]() -> int32_t {
            table.ShowMoney(r.money);
            table.ShowTotalBet(r.totalBet);
            if (r.money <= 0)
                table.Box("Your credit balance is low.", win::MB_ICONEXCLAMATION);
            return kOpenBetting;
        });
}

// Clears a spin request left over from before, so a round starts on a press made while betting is
// open.
int32_t Machine::OpenBetting()
{
    ClearSpinFlag(r);
    table.DisableGameButtons();
    table.EnableButton(layout::kRowSpin);
    table.EnableButton(layout::kRowQuit);
    table.DrawButtons();
    table.OpenBetting();
    // Repeats the last bets when the player asked for it and can pay for all of them: with 150
    // left a last total of 200 is not repeated, not even in part. The request is dropped either
    // way.
    if (table.rebet && r.lastTotal <= r.money)
        table.RepeatLastBets();
    table.rebet = false;
    return kBetting;
}

// Quit is tested before spin, so when both are pending the game leaves without placing the bets.
int32_t Machine::Betting()
{
    if (r.quitRequest)
        return kBuildQuitEndPlay;
    if (!r.spinRequest)
        return f.Stay();
    ClearSpinFlag(r);
    // From here until kWheelRun clears it, this flag makes ClientStep turn the idle wheel while
    // the server's answer is awaited.
    r.spinning = 1;
    table.SetStatus("Spinning, please wait.");
    table.DisableGameButtons();
    table.DrawButtons();
    return kBuildSpin;
}

// The result and the wins arrive together here; the states that follow merely show them.
int32_t Machine::WaitSpin()
{
    return f.Await(
        {"SPINANSWER", "WAITSPINANSWER: Invalid answerstring: wanted SPINANSWER",
         "WAITSPINANSWER: Answer != ok"},
        [this](AnswerCheck& a) {
            std::string text;
            a.Text("WINLIST", text, "WAITSPINANSWER: Can't find tag WINLIST");
            // Without the tag there is nothing to parse, and the error already noted is the one to
            // report.
            if (!a)
                return;
            const std::optional<SpinResult> list = ReadWinList(text.c_str());
            a.Require(list.has_value(), "WAITSPINANSWER: Can't get WINLIST data");
            if (list) {
                r.wins = list->wins;
                table.result = list->result;
                table.anyWin = list->anyWin;
            }
        },
        [this]() -> int32_t {
            table.PlayLoop("../wav/roll2.wav");
            return Status("Spinning, please wait..", kWheelStart);
        });
}

// A state that has to wait returns f.Stay(), so the program keeps running between steps. A normal
// round goes from betting through spin, wheel, result and pause to ENDPLAY and back to BEGINPLAY.
int32_t Machine::Step()
{
    switch (r.state) {
    case kBuildClientInit:
        return f.Build("CLIENTINIT", kSendClientInit, [this] { table.PrintModeMsg(); });
    case kSendClientInit:
        return f.Send(kWaitClientInit);
    case kWaitClientInit:
        return WaitClientInit();
    case kBuildBeginPlay:
        return f.Build("BEGINPLAY", kSendBeginPlay, [this] { r.bets = {}; });
    case kSendBeginPlay:
        return f.Send(kWaitBeginPlay);
    case kWaitBeginPlay:
        return WaitBeginPlay();
    case kOpenBetting:
        return OpenBetting();
    case kBetting:
        return Betting();
    case kBuildSpin:
        // The bets and their total are kept for a repeat at the moment they are sent, because
        // kClearTable and kBuildBeginPlay wipe the current ones before betting opens again. The
        // old wins are emptied before the new answer arrives.
        return f.Build("SPIN", kSendSpin, [this] {
            ch.AddTag("BETLIST");
            ch.SetValue(BetListText(r.bets).c_str());
            r.lastBets = r.bets;
            r.lastTotal = r.totalBet;
            r.wins = {};
        });
    case kSendSpin:
        return f.Send(kWaitSpin);
    case kWaitSpin:
        return WaitSpin();
    case kWheelStart:
        wheel.SetWheelStart(table.result);
        return Status("Spinning, please wait...", kWheelRun);
    case kWheelRun:
        // Ends the idle turning so that it does not run alongside the animation. With animations
        // off the state passes straight on to the history.
        r.spinning = 0;
        if (table.Animations() && !wheel.AnimateWheel(table.result))
            return f.Stay();
        return kHistory;
    case kHistory:
        wheel.EraseIdleWheel();
        table.AddToHistory(table.result);
        return kMarkResult;
    case kMarkResult:
        table.RedrawStacksWithMarker(r.bets, r.wins, RouletteStraightSpot(table.result), table.result, 0);
        return kResultWait;
    case kResultWait:
        return table.WaitTicks() ? kSweep : f.Stay();
    case kSweep:
        // Called again on each step until it reports that the sweep is done.
        return table.SweepLosingBet(r.bets, r.wins, table.result) ? kAnnounce : f.Stay();
    case kAnnounce:
        wheel.EraseWheel();
        table.ShowTotalBet(r.totalBet);
        table.ShowResultName(table.result);
        table.ShowWinLine(0);
        table.Announce(table.result);
        if (table.anyWin)
            table.PlayEffect("../wav/plywins.wav");
        return kPayOut;
    case kPayOut:
        // Adds to the money shown now; the amount in the next BEGINPLAYANSWER then takes its
        // place.
        table.PayOut(r.wins, r.money);
        return kWaitKeySetup;
    case kWaitKeySetup:
        // Forgets keys pressed during the spin, which would otherwise end the pause before the
        // player has seen the result.
        table.keyPressed = false;
        table.rebet = false;
        return Status("Press any key, or space to bet last bet again.", kWaitKey);
    case kWaitKey:
        // A quit request ends the pause too. It is not cleared here, so Betting finds it in the
        // next round and leaves.
        return r.quitRequest || table.keyPressed ? kClearTable : f.Stay();
    case kClearTable:
        table.SetStatus(kPlaceBetsText);
        table.ClearLayout();
        wheel.EraseWheel();
        r.totalBet = 0;
        return kBuildEndPlay;
    case kBuildEndPlay:
        return f.Build("ENDPLAY", kSendEndPlay);
    case kSendEndPlay:
        return f.Send(kWaitEndPlay);
    case kWaitEndPlay:
        return f.Await({"ENDPLAYANSWER", "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                        "WAITENDPLAYANSWER: Answer != ok"},
                       nullptr, [] { return kBuildBeginPlay; });
    // The same ENDPLAY exchange as above but with states of its own, because its answer leads to
    // CLIENTEXIT and not to a new round.
    case kBuildQuitEndPlay:
        return f.Build("ENDPLAY", kSendQuitEndPlay);
    case kSendQuitEndPlay:
        return f.Send(kWaitQuitEndPlay);
    case kWaitQuitEndPlay:
        return f.Await({"ENDPLAYANSWER", "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                        "WAITENDPLAYQUITANSWER: Answer != ok"},
                       nullptr, [] { return kBuildClientExit; });
    case kBuildClientExit:
        return f.Build("CLIENTEXIT", kSendClientExit);
    case kSendClientExit:
        return f.Send(kWaitClientExit);
    case kWaitClientExit:
        return f.Await({"CLIENTEXITANSWER",
                        "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER",
                        "WAITCLIENTEXITANSWER: Answer != ok"},
                       nullptr, [] { return kLeaveWriteCfg; });
    // The way out after a failure: the settings are still written, then the message is shown, and
    // the game leaves with -2. A normal exit writes them too and leaves with -1.
    case kFailWriteCfg:
        table.WriteCasinoCfg();
        return kFatalBox;
    case kFatalBox:
        table.FatalBox(f.FatalText().c_str());
        return kLeaveFatal;
    case kLeaveWriteCfg:
        table.WriteCasinoCfg();
        return kLeave;
    case kLeave:
        return f.Leave(result, -1);
    case kLeaveFatal:
        return f.Leave(result, -2);
    default:
        return f.Stay();
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

// Reads the result number and hands the rest to ReadBetList: "17,5,10,0,0" gives the result 17 and
// the list "5,10,0,0". Anything malformed yields nullopt, which WaitSpin turns into a failed
// answer.
std::optional<SpinResult> ReadWinList(const char* text)
{
    if (!text)
        return std::nullopt;
    const char* p = text;
    while (IsBlank(*p))
        ++p;
    // One plus sign is accepted as number parsers usually do; a minus sign fails the digit test
    // below.
    if (*p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return std::nullopt;
    int result = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        result = result * 10 + (*p - '0');
        // Tested after each digit, so a long row of digits is refused early and the number cannot
        // overflow.
        if (result >= kResultCount)
            return std::nullopt;
    }
    // The comma must follow the number directly; a blank before it is refused.
    if (*p != ',')
        return std::nullopt;
    const std::optional<BetList> pairs = ReadBetList(p + 1);
    if (!pairs)
        return std::nullopt;
    SpinResult list;
    list.result = result;
    list.wins = pairs->bets;
    list.anyWin = pairs->total > 0;
    return list;
}

// Writes spot and amount for the spots that carry a bet, closed by the pair "0,0". Say 5 on spot 3
// and 10 on spot 7: "3,5,7,10,0,0". An empty table gives just "0,0".
std::string BetListText(const SpotBets& bets)
{
    std::string text;
    // Large enough for two 32-bit numbers of up to 11 characters with their commas and the final
    // zero, 25 in all.
    char pair[32];
    for (int id = kFirstSpot; id <= kLastSpot; ++id)
        if (const int32_t bet = bets[static_cast<std::size_t>(id)]; bet != 0) {
            std::snprintf(pair, sizeof pair, "%i,%i,", id, static_cast<int>(bet));
            text += pair;
        }
    return text + "0,0";
}

// Betting stays closed until the server has answered CLIENTINIT and BEGINPLAY; the kOpenBetting
// state then opens it.
std::unique_ptr<RouletteClientRecord> ClientInit(RouletteTable& table)
{
    table.CloseBetting();
    return std::make_unique<RouletteClientRecord>();
}

void ClientFree(std::unique_ptr<RouletteClientRecord>& r)
{
    r.reset();
}

// Returns 0 while the game goes on, -1 after a normal exit and -2 after a failure.
int ClientStep(RouletteClientRecord& r, MessageChannel& channel, RouletteTable& table, RouletteWheel& wheel)
{
    channel.Flush();
    int result = 0;
    Machine m(r, channel, table, wheel, result);
    r.state = m.Step();
    // Comes after the step, so the wheel turns from the very step in which the spin was accepted.
    if (r.spinning && table.Animations())
        wheel.IdleWheelTick();
    return result;
}

// Reacts to the exact key "S"; a null key or a longer name that starts with S changes nothing.
void SetSpinFlag(RouletteClientRecord& r, const char* key)
{
    if (key && key[0] == 'S' && key[1] == '\0')
        r.spinRequest = 1;
}

void ClearSpinFlag(RouletteClientRecord& r)
{
    r.spinRequest = 0;
}

// Returns 1 when a number was read, else 0 with `out` left alone. Text after the number is
// ignored, so "12x" reads as 12.
int GetDoubleTag(MessageChannel& channel, const char* tag, double& out)
{
    // Searches from the start of the message, so tags can be asked for in any order.
    channel.ResetCursor();
    if (!channel.FindTag(tag))
        return 0;
    const char* value = channel.TagValue();
    return value && std::sscanf(value, "%lf", &out) == 1 ? 1 : 0;
}

} // namespace lumbra::ro
