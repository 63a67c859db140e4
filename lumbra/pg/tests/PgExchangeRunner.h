// A harness client for a built-in game server: two channels joined in one process, the
// requests written as tag/value lists and each answer read back as one, so a test (or a
// return-measuring tool) drives whole rounds and compares answers exactly.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::pg::testing {

using TagPairs = std::vector<std::pair<std::string, std::string>>;

class ExchangeRunner {
public:
    // One server step on its channel; 0 while running, as ServerStep returns.
    using Step = std::function<int(MessageChannel& server)>;

    explicit ExchangeRunner(Step step) : step(std::move(step)) { JoinChannels(client, server); }
    ExchangeRunner(const ExchangeRunner&) = delete;
    ExchangeRunner& operator=(const ExchangeRunner&) = delete;

    // Sends the request's pairs in order (the first is normally `command`), then steps
    // the server until an answer has come back, the step result is non-zero or
    // `maxSteps` steps have run. The answer's pairs, or nullopt when none came.
    std::optional<TagPairs> Exchange(const TagPairs& request, int maxSteps = 32)
    {
        if (!client.BeginPacket())
            return std::nullopt;
        for (const auto& [tag, value] : request) {
            client.AddTag(tag.c_str());
            client.SetValue(value.c_str());
        }
        if (!client.Send())
            return std::nullopt;
        return Collect(maxSteps);
    }

    // The same with a packet's raw text delivered straight to the server channel; the
    // text is refused (nullopt) while the server still holds a packet.
    std::optional<TagPairs> ExchangeText(const char* text, int maxSteps = 32)
    {
        if (!server.Receive(text))
            return std::nullopt;
        return Collect(maxSteps);
    }

    // Steps the server with no request, as the module's tick does between packets.
    int Idle(int steps = 1)
    {
        for (int i = 0; i < steps; ++i)
            last = step(server);
        return last;
    }

    int LastStepResult() const { return last; }
    MessageChannel& Client() { return client; }
    MessageChannel& Server() { return server; }

    struct Row {
        TagPairs request;
        TagPairs answer;
    };
    // Plays the rows in order; empty when every answer equals its row exactly, else a
    // description of the first difference.
    std::string Run(std::span<const Row> rows)
    {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            auto got = Exchange(rows[i].request);
            std::string want = Text(rows[i].answer);
            std::string have = got ? Text(*got) : "(no answer)";
            if (have != want)
                return "row " + std::to_string(i) + ": wanted " + want + " got " + have;
        }
        return {};
    }

    static std::string Text(const TagPairs& pairs)
    {
        std::string s;
        for (const auto& [tag, value] : pairs)
            s += (s.empty() ? "" : "&") + tag + "=" + value;
        return s;
    }

    // The value of the first pair with this tag (exact), or null.
    static const std::string* Find(const TagPairs& pairs, const char* tag)
    {
        for (const auto& p : pairs)
            if (p.first == tag)
                return &p.second;
        return nullptr;
    }

private:
    std::optional<TagPairs> Collect(int maxSteps)
    {
        for (int i = 0; i < maxSteps && !client.IsHolding(); ++i) {
            last = step(server);
            if (last != 0)
                break;
        }
        if (!client.IsHolding())
            return std::nullopt;
        TagPairs answer;
        for (TagCell* c = client.In().Head(); c; c = c->Next())
            answer.emplace_back(c->Tag() ? c->Tag() : "", c->Value() ? c->Value() : "");
        client.ReleasePacket();
        return answer;
    }

    MessageChannel client;
    MessageChannel server;
    Step step;
    int last = 0;
};

} // namespace lumbra::pg::testing
