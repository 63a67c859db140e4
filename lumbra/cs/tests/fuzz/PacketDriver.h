// Drives a server with packets cut from fuzz input at each NUL: each packet goes straight
// into the server's channel, the server steps, and the client side counts the answers.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace cs::fuzz {

inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

inline void DrivePackets(CaribbeanServerRecord& record, lumbra::testing::ScriptedServices& services,
                         const uint8_t* data, std::size_t size, bool checkBalance)
{
    lumbra::MessageChannel client, server;
    lumbra::JoinChannels(client, server);
    std::size_t at = 0;
    while (at <= size) {
        std::size_t end = at;
        while (end < size && data[end] != 0)
            ++end;
        std::string text(reinterpret_cast<const char*>(data) + at, end - at);
        at = end + 1;
        int taken = server.Receive(text.c_str());
        int answers = 0;
        for (int step = 0; step < 8; ++step) {
            int result = ServerStep(record, server, 1, services);
            Check(result == 0 || result == -1 || result == -2, "step result");
            if (client.IsHolding()) {
                ++answers;
                client.ReleasePacket();
            }
        }
        Check(answers <= taken, "at most one answer per request");
        if (checkBalance)
            Check(std::isfinite(services.balance) && services.balance >= 0,
                  "balance finite and not negative");
    }
}

} // namespace cs::fuzz
