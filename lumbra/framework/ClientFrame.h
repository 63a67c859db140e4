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

} // namespace lumbra
