// The slot server on a channel whose link records its answers; requests are handed to
// the channel as the transport would.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/tests/RecordingLink.h"
#include "lumbra/sl/server/SlotServer.h"

namespace lumbra::sl::test {

// "tag=value&..." with the values as they are, for readable comparisons.
inline std::string Plain(const std::string& packetText)
{
    TagList list;
    list.FromText(packetText.c_str());
    std::string out;
    for (const TagCell* c = list.Head(); c; c = c->Next()) {
        if (!out.empty())
            out += '&';
        out += c->Tag();
        out += '=';
        out += c->Value();
    }
    return out;
}

class ServerHarness {
public:
    explicit ServerHarness(double balance = 100.0)
    {
        services.balance = balance;
        services.names = DbErrorNames::WithGameRunning;
        auto recording = std::make_unique<lumbra::test::RecordingLink>();
        link = recording.get();
        channel.SetLink(std::move(recording));
        server = ServerInit(services);
    }

    // Hands the request over and steps until an answer goes out (two more steps settle
    // the result). The answer in plain form; empty when none came.
    std::string Ask(const std::string& request)
    {
        EXPECT_EQ(channel.Receive(request.c_str()), 1) << request;
        std::size_t before = link->sent.size();
        for (int i = 0; i < 8 && link->sent.size() == before; ++i)
            result = ServerStep(*server, channel, 1);
        if (link->sent.size() == before)
            return {};
        result = ServerStep(*server, channel, 1);
        result = ServerStep(*server, channel, 1);
        const std::string& sent = link->sent.back();
        return Plain(sent.substr(0, sent.size() - 1));
    }

    // The requests answered "ok" that bring the server to a waiting state.
    void Prefix(const std::vector<std::string>& requests)
    {
        for (const std::string& r : requests) {
            std::string answer = Ask(r);
            ASSERT_NE(answer.find("answer=ok"), std::string::npos) << r << " -> " << answer;
        }
    }

    lumbra::testing::ScriptedServices services;
    MessageChannel channel;
    lumbra::test::RecordingLink* link;
    std::unique_ptr<SlotLocalServer> server;
    int result = 0;
};

} // namespace lumbra::sl::test
