// The roulette client against the real server over a joined channel pair, drawing into a
// headless back buffer over a sheet whose pictures each have a colour of their own, with
// an outside that records sounds and boxes. A scripted draw below 38 is the spin's
// result.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/testing/StepLoop.h"
#include "lumbra/ro/client/RouletteClient.h"
#include "lumbra/ro/client/Table.h"
#include "lumbra/ro/client/Wheel.h"
#include "lumbra/ro/layout.h"
#include "lumbra/ro/server/RouletteServer.h"

namespace lumbra::ro::test {

namespace L = layout;
using namespace client;

// Sheet colours: the table, the chips (+ index), the markers, the balls, the wheel
// frames (+ frame), the small frames (+ frame), the digits (+ ink).
constexpr int kKeyIndex = 0, kTableIndex = 10, kChipIndex = 50, kWinMarkerIndex = 60, kSelectIndex = 61,
              kBallIndex = 62, kSmallBallIndex = 63, kWheelIndex = 100, kIdleIndex = 150, kDigitIndex = 200;

struct Sheet {
    Sheet()
    {
        sheet.Create(L::kSheetW, L::kSheetH);
        sheet.Fill(0, 0, L::kSheetW, L::kSheetH, kTableIndex);
        auto fill = [&](const L::Rect& r, int index) { sheet.Fill(r.x, r.y, r.w, r.h, index); };
        for (int i = 0; i < 5; ++i)
            fill({L::kChipSprite[i].x, L::kChipSprite[i].y, L::kChipW, L::kChipH}, kChipIndex + i);
        fill(L::kWinMarker, kWinMarkerIndex);
        fill(L::kSelectMarker, kSelectIndex);
        fill(L::kBall, kBallIndex);
        fill(L::kSmallBall, kSmallBallIndex);
        for (int f = 0; f < L::kWheelFrames; ++f)
            fill(L::WheelFrame(f), kWheelIndex + f);
        for (int f = 0; f < L::kIdleFrames; ++f)
            fill(L::IdleFrame(f), kIdleIndex + f);
        for (int ink = 0; ink < 3; ++ink)
            for (int d = 0; d < 10; ++d) {
                const L::Point p = L::DigitSource(d, static_cast<L::DigitInk>(ink));
                fill({p.x, p.y, L::kGlyphW, L::kGlyphH}, kDigitIndex + ink);
            }
        // The key pixel in the ball's corner, as the recipe draws it.
        *sheet.PixelAddress(L::kSpriteKeyPixel.x, L::kSpriteKeyPixel.y) = kKeyIndex;
        buffer.Create(nullptr, &sheet, 640, 480);
        font = FontFromCells(L::kFont, L::kLineHeight);
    }
    Drawing Draw() { return {&buffer, &sheet, &font, kKeyIndex | kKeyFlag, 1 | kKeyFlag}; }
    int At(int x, int y) const { return *buffer.Background().PixelAddress(x, y); }

    Dib sheet;
    BackBuffer buffer;
    BitmapFont font;
};

struct Recorder {
    RouletteOutside Outside()
    {
        RouletteOutside o;
        o.table.playWave = [this](const char* file, int wait, int) {
            sounds.push_back(std::string(file) + (wait ? " wait" : ""));
        };
        o.table.box = [this](const char* text, const char* caption, unsigned) {
            boxes.push_back(std::string(caption) + ": " + text);
            return 1;
        };
        o.table.showOptions = [] { return true; };
        o.table.postClose = [this] { ++closes; };
        o.table.writeCasinoCfg = [this] { ++cfgWrites; };
        o.playLoop = [this](const char* file) { sounds.push_back(std::string(file) + " loop"); };
        o.fatalBox = [this](const char* text) { fatal.emplace_back(text); };
        o.animations = [this] { return animations; };
        return o;
    }
    int Count(const std::string& sound) const
    {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }
    std::vector<std::string> sounds, boxes, fatal;
    int closes = 0, cfgWrites = 0;
    bool animations = true;
};

// The client and the server, stepped in the shell's order: client, then server.
class Spins : public lumbra::testing::StepLoop {
public:
    explicit Spins(double balance = 4000.0)
        : StepLoop(5000), table(recorder.Outside()),
          wheel([this](const char* f) { recorder.sounds.emplace_back(f); })
    {
        services.balance = balance;
        services.names = DbErrorNames::WithProperty;
        server = ServerInit(services, kRouletteGameName);
        table.AttachDrawing(sheet.Draw());
        wheel.Attach(sheet.Draw());
        client = ClientInit(table);
        table.Attach(client.get(), nullptr, nullptr);
        JoinChannels(clientChannel, serverChannel);
    }

    int Tick() override
    {
        visited.push_back(client->state);
        last = ClientStep(*client, clientChannel, table, wheel);
        ServerStep(*server, serverChannel, 1);
        return last;
    }
    int32_t ClientState() const override { return client->state; }
    int Visits(int32_t state) const
    {
        return static_cast<int>(std::count(visited.begin(), visited.end(), state));
    }
    // Betting open, then the spin with `result` up to the wait for a key.
    void SpinTo(int result)
    {
        services.draws.push_back(result);
        table.Spin();
        ASSERT_TRUE(RunTo(kWaitKey)) << "state " << client->state;
    }

    Sheet sheet;
    Recorder recorder;
    lumbra::testing::ScriptedServices services;
    std::unique_ptr<RouletteServerRecord> server;
    RouletteTable table;
    RouletteWheel wheel;
    std::unique_ptr<RouletteClientRecord> client;
    MessageChannel clientChannel;
    MessageChannel serverChannel;
    std::vector<int32_t> visited;
    int last = 0;
};

} // namespace lumbra::ro::test
