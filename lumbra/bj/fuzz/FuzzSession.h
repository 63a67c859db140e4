// Packets from outside stepped through the server, with what must hold after every step:
// a result of 0, -1 or -2 that never changes once negative, a record the server could
// reload, a balance that never goes below zero and always covers the pending stakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace bj::fuzz {

inline void Require(bool ok)
{
    if (!ok)
        std::abort();
}

// Each line of `text` is one packet's tag/value text, handed to the server channel as its
// transport would; the server is stepped a few times after each.
inline void RunPackets(BlackJackServerRecord& r, lumbra::testing::ScriptedServices& services,
                       std::string_view text)
{
    lumbra::MessageChannel client;
    lumbra::MessageChannel server;
    lumbra::JoinChannels(client, server);
    int last = 0;
    auto step = [&] {
        int result = ServerStep(r, server, 1, services);
        Require(result == 0 || result == -1 || result == -2);
        Require(last == 0 || result == last);
        last = result;
        Require(IsPlayableRecord(r));
        Require(services.balance >= 0);
        double pending = r.stake1 + r.stake2 + r.insuranceStake1 + r.insuranceStake2;
        Require(pending <= services.balance + 1e-6);
        client.ReleasePacket();
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string packet(text.substr(at, end - at));
        server.Receive(packet.c_str());
        for (int i = 0; i < 4; ++i)
            step();
        at = end + 1;
    }
}

} // namespace bj::fuzz
