// A game server played from a table for client tests: each request the client sends is
// answered with the text scripted for its command.
#pragma once

#include <map>
#include <string>

#include "lumbra/framework/MessageChannel.h"

namespace lumbra::testing {

struct ScriptedPeer {
    std::map<std::string, std::string> answers;
    std::string lastCommand;

    // Answers the request the server's channel holds; false when it held none or the
    // answer could not be delivered (a command without a scripted answer gets an empty one).
    bool Step(MessageChannel& server, MessageChannel& client)
    {
        if (!server.Poll())
            return false;
        server.Rewind();
        server.FindTag("command");
        lastCommand = server.TagValue() ? server.TagValue() : "";
        server.ReleasePacket();
        return client.Receive(answers[lastCommand].c_str()) != 0;
    }
};

} // namespace lumbra::testing
