// A harness client for a game server: requests written as tag/value lists and answers
// read back as exact tag/value lists. In its server form the client channel is joined to
// a built-in server's channel in one process and the runner steps the server; in its
// client form the channel's link reaches a server running in another process. Tests run
// tables of rows through it; the game tools play whole rounds with it.
#pragma once

#include <functional>
#include <memory>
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

// The link of the client form: it reaches a server in another process and brings that
// server's packets to the client's channel.
class RemoteLink : public Link {
public:
    // Waits at most `timeoutMs` for the server's next packet and hands it to `channel`; a
    // packet the channel cannot take yet stays in the link for the next call. True when
    // a packet was handed over.
    virtual bool Pump(MessageChannel& channel, int timeoutMs) = 0;
};

class ExchangeRunner {
public:
    // One step of the server on its channel: 0 running, -1 over, -2 failed.
    using ServerStepFn = std::function<int(MessageChannel& serverChannel)>;

    // The server form.
    explicit ExchangeRunner(ServerStepFn step);
    // The client form: requests go out on `link`, and an answer is waited for at most
    // `answerTimeoutMs`. The server's results are not seen here: LastResult stays 0 and
    // Run does not compare them.
    explicit ExchangeRunner(std::unique_ptr<RemoteLink> link, int answerTimeoutMs = 10000);

    // Sends the request and steps the server until an answer reaches the client (at most
    // `maxSteps` steps), then steps it once more for its settled result. The answer's pairs,
    // released on the client; nullopt when the server took no request or never answered.
    // The client form waits for the answer instead of stepping.
    std::optional<TagPairs> Exchange(const TagPairs& request, int maxSteps = 32);
    // The same with a packet's raw text handed straight to the server's channel, as a
    // fuzz target feeds it; refused (nullopt) while the server still holds a packet. The
    // client form sends the text as it stands.
    std::optional<TagPairs> ExchangeText(const char* text, int maxSteps = 32);
    // Steps the server `steps` times with nothing sent; the number of packets it sent
    // meanwhile (a server that has answered must stay quiet). The client form counts the
    // packets that have arrived unasked, without waiting.
    int Idle(int steps);
    // The result of the server's last step.
    int LastResult() const { return lastResult; }

    struct Row {
        TagPairs request;
        TagPairs answer; // exact, in order
        int result = 0;  // LastResult after the answer
        // When given, it judges the answer in place of the exact comparison, for answers
        // that hold draws: "" when the answer is right, else what is wrong with it.
        std::function<std::string(const TagPairs& answer)> check = {};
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
    ServerStepFn step;            // empty in the client form
    RemoteLink* remote = nullptr; // the client form's link, owned by the client channel
    int answerTimeoutMs = 0;
    MessageChannel client;
    MessageChannel server;
    int lastResult = 0;
};

} // namespace lumbra::testing
