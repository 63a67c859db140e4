// Answers from outside into the stepping client: each line of the input answers the
// client's next request, whatever it was. The first byte picks the chips laid before
// each spin, so the bet list, the win list and the payout see bytes they did not expect.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/FuzzPackets.h"
#include "lumbra/ro/client/RouletteClient.h"
#include "lumbra/ro/client/Table.h"
#include "lumbra/ro/client/Wheel.h"

namespace {

// No window, no sounds: only the animation switch.
lumbra::ro::RouletteOutside Quiet(bool animations)
{
    lumbra::ro::RouletteOutside o;
    o.animations = [animations] { return animations; };
    return o;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumbra::ro;
    const int choice = size > 0 ? data[0] : 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0)
        text.remove_prefix(1);
    RouletteTable table(Quiet((choice & 0x80) != 0));
    RouletteWheel wheel;
    auto client = ClientInit(table);
    table.Attach(client.get(), nullptr, nullptr);
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    lumbra::JoinChannels(clientChannel, serverChannel);
    for (int tick = 0; tick < 5000; ++tick) {
        if (client->state == client::kBetting) {
            if (text.empty()) {
                client->quitRequest = 1;
            } else {
                table.SelectChip(choice % 5);
                table.PlaceChip(kFirstSpot + (choice * 7) % (kLastSpot - kFirstSpot + 1));
                table.Spin();
            }
        }
        if (client->state == client::kWaitKey)
            table.keyPressed = true;
        if (ClientStep(*client, clientChannel, table, wheel) != 0)
            break;
        if (!lumbra::testing::AnswerWithNextLine(serverChannel, clientChannel, text))
            break;
    }
    return 0;
}
