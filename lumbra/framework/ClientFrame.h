// The steps every module's client state machine repeats, beside the protocol frame of
// GameProtocol.h: build a request, send it, wait for its answer and check it with an
// AnswerCheck, and the failure road (the client's message stored, the machine moved to
// the first of its leaving states). A state's function returns the next state, or the
// same state to stay.
//
//     ClientFrame f{channel, record.message, record.state, kFailWriteCfg};
//     case kBuildHit:  return f.Build("PLAYERHIT", kSendHit);
//     case kSendHit:   return f.Send(kWaitHit);
//     case kWaitHit:   return f.Await(kHitAnswer,
//                          [&](AnswerCheck& a) { a.Card("PLAYERCARD", hand, ..., ...); },
//                          [&] { return kHitAnimationReset; });
//     case kLeave:     return f.Leave(result, -1);
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "lumbra/framework/GameProtocol.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra {

// An answer's name and the client's texts for a wrong command and for an answer not "ok".
struct AnswerNames {
    const char* command;
    const char* wrongCommand;
    const char* notOk;
};

// The answers every game's client waits for under the same names and texts.
inline constexpr AnswerNames kClientInitAnswer{
    "CLIENTINITANSWER", "CLIENTINITANSWER: Invalid answerstring: wanted CLIENTINITANSWER",
    "WAITCLIENTINIT: Answer != ok"};
inline constexpr AnswerNames kBeginPlayAnswer{"BEGINPLAYANSWER",
                                              "WAITBEGINPLAY: Invalid answerstring: wanted BEGINPLAYANSWER",
                                              "WAITBEGINPLAY: Answer != ok"};
inline constexpr AnswerNames kFirstDealAnswer{"FIRSTDEALANSWER",
                                              "WAITFIRSTDEAL: Invalid answerstring: wanted FIRSTDEALANSWER",
                                              "WAITFIRSTDEAL: Answer != ok"};

struct ClientFrame {
    MessageChannel& channel;
    std::string& message; // the client's message, shown in the fatal box
    int32_t state;        // the state being stepped
    int32_t fatalState;   // the first state of the failure road

    int32_t Stay() const { return state; }

    // When the channel is ready: begins `request`, lets `tags` add the request's tags, and
    // goes to `next`.
    int32_t Build(const char* request, int32_t next, const std::function<void()>& tags = {});
    // `next` once the packet went out.
    int32_t Send(int32_t next);
    // When an answer is held: Command and Ok of `names`, then `check` reads the answer's
    // own tags into the same chain. A failed chain is Fatal with its message (the packet
    // stays held for the fatal box's server text); a whole one releases the packet and
    // goes where `then` says.
    int32_t Await(const AnswerNames& names, const std::function<void(AnswerCheck&)>& check,
                  const std::function<int32_t()>& then);
    // Stores the text and goes to the failure road.
    int32_t Fatal(const std::string& text);
    // The fatal box's text: the client's message and the server's errormsg.
    std::string FatalText() const { return FatalProtocolText(channel, message.c_str()); }
    // The last state: the exit notice to the main client; once it went through, `result`
    // becomes `code` (-1 a normal leave, -2 after a fatal error).
    int32_t Leave(int& result, int code);
};

// The CLIENTINIT answer's MONEYAMOUNT, MINBET and MAXBET with the card tables' texts:
// finite amounts, 0 < minimum <= maximum <= kMaxAmount; the three are stored only when
// all of them check.
void ReadMoneyAndLimits(AnswerCheck& a, double& money, double& minimum, double& maximum);
// The BEGINPLAY answer's MONEYAMOUNT.
void ReadBeginPlayMoney(AnswerCheck& a, double& money);

// The status suffix (at most `max` bytes) and the sticky text it makes: the suffix and a
// blank. The text, for the host's SetStatusMsg.
const std::string& StatusWithSuffix(std::string& suffix, std::string& text, const char* s, std::size_t max);

// The pause after a round: the game rows off, Exit on, New game on when the switch says
// so. The prompt that goes with it.
template <class Host> const char* OpenPause(Host& host, int exitRow, int newGameRow)
{
    host.DisableGameButtons();
    host.EnableButton(exitRow);
    if (!host.NewGameButtonOption())
        return "Press anywhere to continue";
    host.EnableButton(newGameRow);
    return "Press new game to continue";
}

// The states a card client ends its rounds and itself with: ENDPLAY after a round (then
// `nextRound`), the way out (ENDPLAY, CLIENTEXIT) and the failure road, each numbered as
// the game numbers them.
struct EndingStates {
    int32_t buildEndPlay, sendEndPlay, waitEndPlay, nextRound;
    int32_t buildQuitEndPlay, sendQuitEndPlay, waitQuitEndPlay;
    int32_t buildClientExit, sendClientExit, waitClientExit;
    int32_t failWriteCfg, fatalBox, leaveWriteCfg, leave, leaveFatal;
};

// One step of those states (the host writes Rududa.cfg and shows the fatal box); none
// when the frame's state is not one of them.
template <class Host>
std::optional<int32_t> StepEnding(ClientFrame& f, Host& host, const EndingStates& e, int& result)
{
    const int32_t s = f.state;
    const auto plain = [&f](const AnswerNames& names, int32_t next) {
        return f.Await(names, nullptr, [next] { return next; });
    };
    if (s == e.buildEndPlay)
        return f.Build("ENDPLAY", e.sendEndPlay);
    if (s == e.sendEndPlay)
        return f.Send(e.waitEndPlay);
    if (s == e.waitEndPlay)
        return plain({"ENDPLAYANSWER", "WAITENDPLAYANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                      "WAITENDPLAYANSWER: Answer != ok"},
                     e.nextRound);
    if (s == e.buildQuitEndPlay)
        return f.Build("ENDPLAY", e.sendQuitEndPlay);
    if (s == e.sendQuitEndPlay)
        return f.Send(e.waitQuitEndPlay);
    if (s == e.waitQuitEndPlay)
        return plain({"ENDPLAYANSWER", "WAITENDPLAYQUITANSWER: Invalid answerstring: wanted ENDPLAYANSWER",
                      "WAITENDPLAYQUITANSWER: Answer != ok"},
                     e.buildClientExit);
    if (s == e.buildClientExit)
        return f.Build("CLIENTEXIT", e.sendClientExit);
    if (s == e.sendClientExit)
        return f.Send(e.waitClientExit);
    if (s == e.waitClientExit)
        return plain({"CLIENTEXITANSWER",
                      "WAITCLIENTEXITANSWER: Invalid answerstring: wanted CLIENTEXITANSWER",
                      "WAITCLIENTEXITANSWER: Answer != ok"},
                     e.leaveWriteCfg);
    if (s == e.failWriteCfg || s == e.leaveWriteCfg) {
        host.WriteCasinoCfg();
        return s == e.failWriteCfg ? e.fatalBox : e.leave;
    }
    if (s == e.fatalBox) {
        host.Box(f.FatalText().c_str(), kFatalErrorTitle, 0);
        return e.leaveFatal;
    }
    if (s == e.leave || s == e.leaveFatal)
        return f.Leave(result, s == e.leave ? -1 : -2);
    return std::nullopt;
}

} // namespace lumbra
