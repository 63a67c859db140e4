// Packets (the input split on NUL bytes, each a tag-list text) into the stepping server:
// it never answers twice to one request, never speaks after its exchange has ended, and
// the balance stays a finite amount of at least 0.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/ro/server/RouletteServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000;
    services.names = lumbra::DbErrorNames::WithProperty;
    auto server = lumbra::ro::ServerInit(services, lumbra::ro::kRouletteGameName);
    lumbra::MessageChannel client, serverChannel;
    lumbra::JoinChannels(client, serverChannel);

    bool ended = false;
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        std::string packet = input.substr(start, end - start);
        start = end + 1;

        bool taken = serverChannel.Receive(packet.c_str()) == 1;
        bool endedBefore = ended;
        int answers = 0;
        for (int i = 0; i < 6; ++i) {
            int result = lumbra::ro::ServerStep(*server, serverChannel, 1);
            if (client.IsHolding()) {
                ++answers;
                client.ReleasePacket();
            }
            if (result < 0)
                ended = true;
            else if (ended)
                std::abort(); // the end is for good
        }
        if (answers > (taken ? 1 : 0) || (endedBefore && answers > 0))
            std::abort();
        if (!std::isfinite(services.balance) || services.balance < 0)
            std::abort();
    }
    return 0;
}
