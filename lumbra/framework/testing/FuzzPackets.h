// The server fuzz targets' common loop: each line of `text` is one packet's tag/value
// text, handed to the server channel as its transport would, and the server is stepped a
// few times after each. After every step the result must be 0, -1 or -2 and never change
// once negative, and the game's own `holds()` must be true; a violation aborts.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MessageChannel.h"

namespace lumbra::testing {

inline void FuzzRequire(bool ok)
{
    if (!ok)
        std::abort();
}

// `step(server)` is one server step (its result); `holds()` the game's invariants.
template <class Step, class Holds> void RunFuzzPackets(std::string_view text, Step step, Holds holds)
{
    MessageChannel client;
    MessageChannel server;
    JoinChannels(client, server);
    int last = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string packet(text.substr(at, end - at));
        server.Receive(packet.c_str());
        for (int i = 0; i < 4; ++i) {
            const int result = step(server);
            FuzzRequire(result == 0 || result == -1 || result == -2);
            FuzzRequire(last == 0 || result == last);
            last = result;
            FuzzRequire(holds());
            client.ReleasePacket();
        }
        at = end + 1;
    }
}

} // namespace lumbra::testing
