// Answers from outside into the stepping client, drawn into a headless back buffer: each
// line of the input answers the client's next request, whatever it was. The first byte
// picks the ante and the choice (surrender or bet), so every answer state is reached with
// bytes it did not expect and nothing unchecked is drawn.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/client/Draw.h"
#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/FuzzPackets.h"

namespace {

class QuietHost : public cs::ClientHost {
public:
    void PrintModeMsg() override {}
    void SetStatusMsg(const char*) override {}
    void ShowMoney(double) override {}
    void DisableGameButtons() override {}
    void EnableButton(int) override {}
    void DrawButtons() override {}
    void PlayWave(const char*, int, int) override {}
    int Box(const char*, const char*, unsigned) override { return 1; }
    void WriteCasinoCfg() override {}
    bool NewGameButtonOption() override { return false; }
    void Replay(int32_t) override {}
    int32_t TakeButton(int32_t) override { return 0; }
    void AddButton(int32_t, int32_t) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int choice = size > 0 ? data[0] : 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0)
        text.remove_prefix(1);
    static lumbra::Dib sheet = [] {
        lumbra::Dib d;
        d.Create(lumbra::cs::layout::kSheetW, lumbra::cs::layout::kSheetH);
        return d;
    }();
    static lumbra::BitmapFont font =
        lumbra::FontFromCells(lumbra::cs::layout::kFont, lumbra::cs::layout::kLineHeight);
    lumbra::BackBuffer buffer;
    buffer.Create(nullptr, &sheet, 640, 480);
    QuietHost host;
    cs::DrawingOutside outside;
    outside.animations = [choice] { return (choice & 0x40) != 0; };
    outside.random = [] { return 7; };
    cs::CaribbeanDrawing drawing(outside);
    drawing.Attach(&buffer, &sheet, &font, 0);
    auto client = cs::ClientInit(drawing);
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    lumbra::JoinChannels(clientChannel, serverChannel);
    for (int tick = 0; tick < 20000; ++tick) {
        if (client->state == cs::client::kAnte && client->ante == 0) {
            client->ante = 1 + (choice & 0x0f);
            cs::SetClientCommand(*client, text.empty() ? 'E' : 'D');
        }
        if (client->state == cs::client::kChoice)
            cs::SetClientCommand(*client, (choice & 0x20) ? 'S' : 'B');
        if (client->state == cs::client::kPause)
            client->continueFlag = 1;
        if (cs::ClientStep(*client, clientChannel, host, drawing) != 0)
            break;
        if (!lumbra::testing::AnswerWithNextLine(serverChannel, clientChannel, text))
            break;
    }
    return 0;
}
