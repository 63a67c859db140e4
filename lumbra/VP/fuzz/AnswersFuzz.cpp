// Answers from outside into the stepping client and its machine: each line of the input
// answers the client's next request, whatever it was. The first byte picks the coin value,
// the bet, the cards held and whether the flips run, so every answer state is reached
// with bytes it did not expect. The machine's money and animations must stay in bounds.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumbra/VP/client/VideoPokerClient.h"
#include "lumbra/VP/client/VideoPokerMachine.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/FuzzPackets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int choice = size > 0 ? data[0] : 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0)
        text.remove_prefix(1);
    vp::MachineOutside outside;
    outside.animations = [choice] { return (choice & 0x80) != 0; };
    vp::VideoPokerMachine machine(outside);
    machine.coinValue = lumbra::vp::layout::kCoinValues[(choice & 3) % 3];
    auto client = vp::ClientInit();
    machine.Attach(client.get(), nullptr, nullptr);
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    lumbra::JoinChannels(clientChannel, serverChannel);
    for (int tick = 0; tick < 5000; ++tick) {
        if (client->state == vp::client::kBetting && machine.bettingOpen) {
            if (text.empty()) {
                client->quitRequested = 1;
            } else {
                machine.InsertMoney(5);
                machine.BetCoins(1 + ((choice >> 2) & 3));
                vp::SetClientFlag(*client, 'D');
            }
        }
        if (client->state == vp::client::kHold) {
            vp::SetClientFlag(*client, static_cast<char>('1' + ((choice >> 4) & 3)));
            vp::SetClientFlag(*client, 'D');
        }
        const int result = vp::ClientStep(*client, clientChannel, machine);
        machine.Tick();
        if (machine.payoutLength > 80 || machine.litRank < 0 || machine.litRank > 9)
            std::abort();
        if (result != 0)
            break;
        if (!lumbra::testing::AnswerWithNextLine(serverChannel, clientChannel, text))
            break;
    }
    machine.Attach(nullptr, nullptr, nullptr);
    return 0;
}
