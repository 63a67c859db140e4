// Packets (the input split on NUL bytes, each a tag-list text) into the play-for-fun
// server: one answer to each request taken, never one unasked, and the balance stays a
// finite amount.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/Cash/server/LocalCashServer.h"
#include "lumbra/framework/LoopbackLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::AccountRecord account;
    account.SetBalance(4000.0);
    auto server = lumbra::cash::ServerInit(account);
    lumbra::MessageChannel client, channel;
    lumbra::JoinChannels(client, channel);

    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\0', start);
        if (end == std::string::npos)
            end = input.size();
        std::string packet = input.substr(start, end - start);
        start = end + 1;

        bool taken = channel.Receive(packet.c_str()) == 1 && channel.IsHolding();
        int answers = 0;
        for (int i = 0; i < 6; ++i) {
            int result = lumbra::cash::ServerStep(*server, channel);
            if (result != 0 && result != -1 && result != -2)
                std::abort();
            if (client.IsHolding()) {
                ++answers;
                client.ReleasePacket();
            }
        }
        if (answers != (taken ? 1 : 0))
            std::abort();
        if (!std::isfinite(account.GetBalance()) || account.GetBalance() < 0)
            std::abort();
    }
    return 0;
}
