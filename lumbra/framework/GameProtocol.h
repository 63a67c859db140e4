// The frame every module's client and built-in game server follow on the channel.
//
// A request is `command` = its name in capitals ("CLIENTINIT", "BEGINPLAY", ...) and its
// own tags. The answer is `command` = the name followed by "ANSWER", `answer` = "ok" or
// "fail", on failure `errormsg`, on success its own tags. Tags and commands compare
// without regard to case.
//
// Client, three states of its machine:
//   case SendX:  if (BeginRequest(ch, "FIRSTDEAL")) { ch.AddTag("BET"); ...; state = ...; }
//   case SentX:  if (ch.Send()) state = ...;
//   case WaitX:  if (!ch.Poll()) break;
//                AnswerCheck a(ch);
//                a.Command("FIRSTDEALANSWER", "WAITFIRSTDEAL: Invalid answerstring: ...")
//                    .Ok("WAITFIRSTDEAL: Answer != ok")
//                    .Double("MONEYLEFT", money, "...Can't find tag MONEYLEFT", "...Can't get ...");
//                if (!a) { message = a.Message(); state = Fatal; break; }  // packet stays held
//                ch.ReleasePacket(); ...
//
// Server, two states:
//   case Wait:   if (!BeginAnswer(ch, "BEGINPLAYANSWER")) break;
//                if (!ch.IsCommand("BEGINPLAY")) {
//                    ReplyUnexpected(ch, "BEGINPLAY"); state = SendFail; break;
//                }
//                ch.AddAnswer("ok"); ...; ch.ReleasePacket(); state = Send;
//   case Send:   if (ch.Send()) state = Wait;
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra {

inline constexpr const char* kAnswerOk = "ok";
inline constexpr const char* kAnswerFail = "fail";

// The client's fatal protocol error box.
inline constexpr const char* kFatalErrorTitle = "FATAL ERROR";
inline constexpr std::size_t kFatalTextMax = 159;

// The largest amount a client takes from a server (a balance, a limit, a stake): an
// amount kept as a pseudo button's step (10000 + the amount) still fits its int32.
inline constexpr double kMaxAmount = 1e9;

// "CLIENTINIT" -> "CLIENTINITANSWER".
std::string AnswerName(const char* request);

// Client step 1: when the channel is ready, begins a packet with `command` = `request`.
// 1 when the packet was begun (add the request's tags next), 0 while not ready.
int BeginRequest(MessageChannel& channel, const char* request);

// Client step 3, after Poll gave 1: checks the held answer in the order it is written.
// Each check that fails stores its message; after a failure every further check does
// nothing, so one chain reads a whole answer. The packet stays held either way (the
// fatal text reads its errormsg).
class AnswerCheck {
public:
    // Rewinds the held packet. A channel that holds nothing fails the first check.
    explicit AnswerCheck(MessageChannel& channel);

    // IsCommand of the answer name.
    AnswerCheck& Command(const char* answerName, const char* message);
    // IsAnswer of "ok".
    AnswerCheck& Ok(const char* message);
    // FindTag of `tag` (cursor moves on to it).
    AnswerCheck& Tag(const char* tag, const char* missing);
    // FindTag of `tag`, then its value scanned with "%lf", "%d"/"%ld" or "%f": one item
    // must convert. `missing` when the tag is absent, `unreadable` when it does not scan.
    AnswerCheck& Double(const char* tag, double& value, const char* missing, const char* unreadable);
    AnswerCheck& Long(const char* tag, int32_t& value, const char* missing, const char* unreadable);
    AnswerCheck& Float(const char* tag, float& value, const char* missing, const char* unreadable);
    // Double, and the value must be a finite number (the money display and the chip
    // enabling compute with it); `value` is written only when it is.
    AnswerCheck& Amount(const char* tag, double& value, const char* missing, const char* unreadable);
    // FindTag of the card's own `tag`, then ReadCard into `deck` (range-checked).
    AnswerCheck& Card(const char* tag, CardDeck& deck, const char* missing, const char* unreadable);
    // FindTag of `tag` and a copy of its value.
    AnswerCheck& Text(const char* tag, std::string& value, const char* missing);
    // A check of the caller's own (a card read with GetCardTags, a value test).
    AnswerCheck& Require(bool ok, const char* message);

    explicit operator bool() const { return ok; }
    // The message of the failed check; empty while all passed.
    const std::string& Message() const { return message; }

private:
    AnswerCheck& Fail(const char* text);
    MessageChannel& channel;
    bool held;
    bool ok = true;
    std::string message;
};

// Server step 1: when the channel is ready and a request is held, begins the answer with
// `command` = `answerName` and rewinds the request for the command test. 1 when begun.
int BeginAnswer(MessageChannel& channel, const char* answerName);

// The reply to an unexpected command: (BeginPacket: a packet already begun is kept, so a
// begun answer then carries two commands) AddAnswerCommand, `answer` "fail" and
// "Got <received> wanted <expected>". The request stays held. Send it next.
void ReplyUnexpected(MessageChannel& channel, const char* expected);

// `answer` "fail" and `errormsg` = `text` (as DbErrorName of a failed money call).
void AnswerFail(MessageChannel& channel, const char* text);

// The text of the client's fatal protocol error box: "CLIENT: " and the client's message,
// then, when the held packet has an errormsg, a line feed, "SERVER: " and its value; all
// cut to 159 characters. Shown by the shell in a box titled kFatalErrorTitle.
std::string FatalProtocolText(const MessageChannel& channel, const char* clientMessage);

} // namespace lumbra
