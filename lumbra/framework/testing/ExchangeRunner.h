// A harness client for a built-in game server: a client channel joined to the server's
// channel in one process, requests written as tag/value lists and answers read back as
// exact tag/value lists. Tests run tables of rows through it; the game tools play
// whole rounds with it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/framework/MessageChannel.h"

namespace lumbra::testing {

using TagPairs = std::vector<std::pair<std::string, std::string>>;

// The pairs of a list in order.
TagPairs PairsOf(const TagList& list);
// "a=1 b=2" for messages.
std::string Describe(const TagPairs& pairs);

class ExchangeRunner {
public:
    // One step of the server on its channel: 0 running, -1 over, -2 failed.
    using ServerStepFn = std::function<int(MessageChannel& serverChannel)>;

    explicit ExchangeRunner(ServerStepFn step);

    // Sends the request and steps the server until an answer reaches the client (at most
    // `maxSteps` steps), then steps it once more for its settled result. The answer's pairs,
    // released on the client; nullopt when the server took no request or never answered.
    std::optional<TagPairs> Exchange(const TagPairs& request, int maxSteps = 32);
    // The same with a packet's raw text handed straight to the server's channel, as a
    // fuzz target feeds it; refused (nullopt) while the server still holds a packet.
    std::optional<TagPairs> ExchangeText(const char* text, int maxSteps = 32);
    // Steps the server `steps` times with nothing sent; the number of packets it sent
    // meanwhile (a server that has answered must stay quiet).
    int Idle(int steps);
    // The result of the server's last step.
    int LastResult() const { return lastResult; }

    struct Row {
        TagPairs request;
        TagPairs answer; // exact, in order
        int result = 0;  // LastResult after the answer
    };
    // Runs the rows in order; empty when every answer and result matched, else what the
    // first mismatch was.
    std::string Run(const std::vector<Row>& rows);

    MessageChannel& Client() { return client; }
    MessageChannel& Server() { return server; }

    // "a=1&b=2": the pairs as a packet's text writes them, for exact comparisons.
    static std::string Text(const TagPairs& pairs);
    // The value of the first pair with exactly this tag, or null.
    static const std::string* Find(const TagPairs& pairs, const char* tag);

private:
    int StepServer();
    // Steps the server until an answer reaches the client, then once more.
    std::optional<TagPairs> Collect(int maxSteps);
    ServerStepFn step;
    MessageChannel client;
    MessageChannel server;
    int lastResult = 0;
};

} // namespace lumbra::testing
