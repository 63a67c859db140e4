/*
 * Carries tag/value requests over a MessageChannel and copies each answer out before releasing the
 * packet. Exchange and ExchangeText differ in how the request is sent and share Collect for the
 * answer; Run checks a table of rows on top of Exchange. A set `remote` selects waiting on the
 * link, otherwise `step` drives the server in this process.
 */
#include "lumbra/framework/testing/ExchangeRunner.h"

#include "lumbra/framework/LoopbackLink.h"

#include <string>

namespace lumbra::testing {

TagPairs PairsOf(const TagList& list)
{
    TagPairs pairs;
    // A null tag or value becomes an empty string, so the two cannot be told apart in the result.
    for (const TagCell* c = list.Head(); c; c = c->Next())
        pairs.emplace_back(c->Tag() ? c->Tag() : "", c->Value() ? c->Value() : "");
    return pairs;
}

std::string Describe(const TagPairs& pairs)
{
    std::string text;
    for (const auto& [tag, value] : pairs) {
        if (!text.empty())
            text += ' ';
        text += tag + "=" + value;
    }
    return text;
}

ExchangeRunner::ExchangeRunner(ServerStepFn fn) : step(std::move(fn))
{
    JoinChannels(client, server);
}

ExchangeRunner::ExchangeRunner(std::unique_ptr<RemoteLink> link, int timeoutMs)
    : remote(link.get()), answerTimeoutMs(timeoutMs)
{
    // `remote` was taken from the pointer before this move and stays usable only while the client
    // channel keeps the link.
    client.SetLink(std::move(link));
}

int ExchangeRunner::StepServer()
{
    if (step)
        lastResult = step(server);
    return lastResult;
}

std::optional<TagPairs> ExchangeRunner::Exchange(const TagPairs& request, int maxSteps)
{
    if (!client.IsReady() || !client.BeginPacket())
        return std::nullopt;
    for (const auto& [tag, value] : request) {
        client.AddTag(tag.c_str());
        client.SetValue(value.c_str());
    }
    if (!client.Send()) {
        // The server still holds a packet: this one is dropped (Init keeps the link).
        client.Init();
        return std::nullopt;
    }
    return Collect(maxSteps);
}

std::optional<TagPairs> ExchangeRunner::ExchangeText(const char* text, int maxSteps)
{
    // The link gets the terminating zero as well: "a=1" goes out as 4 bytes.
    if (remote ? !remote->Send(text, std::char_traits<char>::length(text) + 1) : !server.Receive(text))
        return std::nullopt;
    return Collect(maxSteps);
}

std::optional<TagPairs> ExchangeRunner::Collect(int maxSteps)
{
    if (remote) {
        // A packet already held is taken as the answer without pumping the link.
        if (!client.IsHolding() && !remote->Pump(client, answerTimeoutMs))
            return std::nullopt;
        TagPairs answer = PairsOf(client.In());
        client.ReleasePacket();
        return answer;
    }
    for (int i = 0; i < maxSteps; ++i) {
        StepServer();
        if (client.IsHolding()) {
            TagPairs answer = PairsOf(client.In());
            client.ReleasePacket();
            // This step comes after the release and on top of the limit, so 32 allowed steps can
            // become 33. Its result is the one Run compares.
            StepServer();
            return answer;
        }
    }
    return std::nullopt;
}

std::string ExchangeRunner::Text(const TagPairs& pairs)
{
    std::string text;
    for (const auto& [tag, value] : pairs) {
        if (!text.empty())
            text += '&';
        // Tags and values are written unescaped, so an '&' or '=' inside one is not marked.
        text += tag + "=" + value;
    }
    return text;
}

// The pointer leads into `pairs` and lasts only as long as that list is unchanged.
const std::string* ExchangeRunner::Find(const TagPairs& pairs, const char* tag)
{
    for (const auto& [name, value] : pairs)
        if (name == tag)
            return &value;
    return nullptr;
}

int ExchangeRunner::Idle(int steps)
{
    int sent = 0;
    for (int i = 0; i < steps; ++i) {
        StepServer();
        if (remote)
            remote->Pump(client, 0);
        if (client.IsHolding()) {
            ++sent;
            // Releasing makes room for the next packet; at most one is counted per step.
            client.ReleasePacket();
        }
    }
    return sent;
}

std::string ExchangeRunner::Run(const std::vector<Row>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        std::string where = "row " + std::to_string(i) + " (" + Describe(row.request) + "): ";
        std::optional<TagPairs> answer = Exchange(row.request);
        if (!answer)
            return where + "no answer";
        // A check replaces only the comparison of pairs; the server's result is still compared
        // below.
        if (row.check) {
            if (std::string wrong = row.check(*answer); !wrong.empty())
                return where + "answer " + Describe(*answer) + ": " + wrong;
        } else if (*answer != row.answer) {
            return where + "answer " + Describe(*answer) + ", wanted " + Describe(row.answer);
        }
        if (step && lastResult != row.result)
            return where + "result " + std::to_string(lastResult) + ", wanted " + std::to_string(row.result);
    }
    return {};
}

} // namespace lumbra::testing
