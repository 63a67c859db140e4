// Answers from outside into the stepping client, drawn into a headless back buffer: each
// line of the input answers the client's next request, whatever it was. The first byte
// picks the bet, the two cards of the 2nd hand and the animation switch, so every answer
// state is reached with bytes it did not expect and nothing unchecked is drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/FuzzPackets.h"
#include "lumbra/pg/client/Draw.h"
#include "lumbra/pg/testing/ClientHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace L = lumbra::pg::layout;
    using namespace pg::client;
    const int choice = size > 0 ? data[0] : 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0)
        text.remove_prefix(1);
    static lumbra::Dib sheet = [] {
        lumbra::Dib d;
        d.Create(L::kSheetW, L::kSheetH);
        return d;
    }();
    lumbra::BackBuffer buffer;
    buffer.Create(nullptr, &sheet, 640, 480);
    pg::test::RecordingHost host;
    pg::DrawingOutside outside;
    outside.animations = [choice] { return (choice & 0x40) != 0; };
    outside.random = [] { return 7; };
    pg::PaiGowDrawing drawing(outside);
    drawing.Attach(&buffer, &sheet, 0);
    drawing.BuildStrips();
    auto client = pg::ClientInit(drawing);
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    lumbra::JoinChannels(clientChannel, serverChannel);
    const int low1 = choice % 7, low2 = (choice / 7) % 7 == low1 ? (low1 + 1) % 7 : (choice / 7) % 7;
    for (int tick = 0; tick < 20000; ++tick) {
        if (client->state == kBet && client->bet == 0) {
            client->bet = 1 + (choice & 0x0f);
            pg::SetClientCommand(*client, text.empty() ? pg::kCommandExit : pg::kCommandDeal);
        }
        if (client->state == kChoice)
            pg::SetClientCommand(*client, pg::kCommandCard1 + (client->lowSlot[0] == 0 ? low1 : low2));
        if (client->state == kDoneChoice)
            pg::SetClientCommand(*client, pg::kCommandDone);
        if (client->state == kPause)
            client->continueFlag = 1;
        if (pg::ClientStep(*client, clientChannel, host, drawing) != 0)
            break;
        if (!lumbra::testing::AnswerWithNextLine(serverChannel, clientChannel, text))
            break;
    }
    return 0;
}
