// The steps every built-in game server's machine writes the same way: taking a request,
// the answers of "ok" alone, the refusals of a command out of turn, the sends, and the
// CLIENTINIT and BEGINPLAY balance answers with their amounts written "%f". They compose
// and answer only; the server's own state machine decides the next state from what they
// return, and whether a refused request is released.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra {

// What a wait found.
enum class RequestTaken {
    None,     // not ready to answer, or nothing held
    Expected, // the awaited command
    Other,    // another command: its refusal is composed, the request still held
};

// The start of a wait: room to answer and a request held, rewound for the command test.
bool TakeRequest(MessageChannel& channel);

// Begins the answer packet with `command` = `answerName`.
void StartAnswer(MessageChannel& channel, const char* answerName);

// `answerName` with "ok" and nothing more, and the request released.
void AnswerOk(MessageChannel& channel, const char* answerName);

// A wait that tests the command before composing: another command gets ReplyUnexpected
// ("Got <it> wanted <request>" under its own answer name).
RequestTaken TakeExpected(MessageChannel& channel, const char* request);

// A wait that begins `request`'s answer before the test (CLIENTINIT, BEGINPLAY): another
// command gets ReplyUnexpected behind the begun answer, so it carries two commands.
RequestTaken BeginExpectedAnswer(MessageChannel& channel, const char* request);

// TakeExpected of a request answered "ok" alone (ENDPLAY, CLIENTEXIT); on Expected that
// answer is composed and the request released.
RequestTaken AnswerPlainRequest(MessageChannel& channel, const char* request);

// The refusal of a command the state does not take at all: begins a packet (an answer
// already begun is kept), `command` = the request's own name and "ANSWER", `answer`
// "fail" and `text`. The request stays held. Send it next.
void ReplyWrongCommand(MessageChannel& channel, const char* text);

// What the wait after BEGINPLAYANSWER found.
enum class RoundRequest {
    None,    // nothing to take
    Play,    // the round's opening request (FIRSTDEAL, SPIN), held for its own step
    EndPlay, // answered "ok", released: the player leaves
    Other,   // "<its command>answer" fail kExpectedPlayText composed, the request held
};
// The clients of every game have always been shown this text, whatever they play.
inline constexpr const char* kExpectedPlayText = "Expected FIRSTDEAL/ENDPLAY command at this point";
RoundRequest TakeRoundRequest(MessageChannel& channel, const char* play);

// Sends the composed answer; `state` becomes `next` once it has gone.
void SendThen(MessageChannel& channel, int32_t& state, int32_t next);

// "%f" of any double (six decimals, every digit before the point).
std::string AmountText(double value);
// Appends `tag` with `value`; 1 when both went in.
int AddTextTag(MessageChannel& channel, const char* tag, const std::string& value);
int AddAmountTag(MessageChannel& channel, const char* tag, double value);

// A bet limit: its name in the host's limit table and its tag in CLIENTINITANSWER.
struct BetLimitField {
    const char* dbName;
    const char* answerTag;
};

// CLIENTINIT's reads: the balance, then each limit into `limits` (as many as `fields`), in
// order. 0, or the code of the first call that refused; nothing is read after it.
int ReadBalanceAndLimits(GameServerServices& services, int32_t userId, double& balance,
                         std::span<const BetLimitField> fields, std::span<double> limits);

// The "ok" answer of CLIENTINIT or BEGINPLAY: `answer` ok, MONEYAMOUNT, then each limit
// under its answer tag.
void AddBalanceAnswer(MessageChannel& channel, double balance, std::span<const BetLimitField> fields = {},
                      std::span<const double> limits = {});

} // namespace lumbra
