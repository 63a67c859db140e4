// The server fuzz targets' common loop: each line of `text` is one packet's tag/value
// text, handed to the server channel as its transport would, and the server is stepped a
// few times after each. After every step the result must be 0, -1 or -2 and never change
// once negative, and the game's own `holds()` must be true; a violation aborts. And the
// client targets' feed: each line answers the client's next request.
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

// The client fuzz targets' answers: a request of the client waiting on `server` is taken
// and the next line of `lines` goes to `client` as its answer. False once a request finds
// no line left (the target ends there).
inline bool AnswerWithNextLine(MessageChannel& server, MessageChannel& client, std::string_view& lines)
{
    if (!server.Poll())
        return true;
    server.ReleasePacket();
    if (lines.empty())
        return false;
    const std::size_t end = lines.find('\n');
    const std::string answer(lines.substr(0, end));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
    client.Receive(answer.c_str());
    return true;
}

} // namespace lumbra::testing
