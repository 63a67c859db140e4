// The client and the machine joined to the real server over a channel pair, without a
// window: the machine records what it would play, ask and log, and counts the flip
// frames it would draw.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "lumbra/VP/client/VideoPokerClient.h"
#include "lumbra/VP/client/VideoPokerMachine.h"
#include "lumbra/VP/tests/VpHarness.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/StepLoop.h"

namespace vp::test {

using namespace vp::client;

// Keeps the real drawing and betting code and replaces only the callbacks to the world outside, so
// a test reads back what happened from the public fields.
class TestMachine : public VideoPokerMachine {
public:
    TestMachine() : VideoPokerMachine(Outside()) {}

    void DrawCardRotated(int slot, int32_t angle, bool back) override
    {
        ++rotatedFrames;
        VideoPokerMachine::DrawCardRotated(slot, angle, back);
    }

    // Each callback holds this, so the object must stay in place while the base class can call
    // them.
    MachineOutside Outside()
    {
        MachineOutside o;
        // A null file is recorded as "(stop)", because a std::string cannot be built from a null
        // pointer.
        o.playSound = [this](const char* file, win::DWORD) { sounds.emplace_back(file ? file : "(stop)"); };
        o.box = [this](const char* text, const char* caption, unsigned) {
            boxes.push_back(std::string(caption) + ": " + text);
            return 1;
        };
        o.writeCasinoCfg = [this] { ++cfgWrites; };
        o.postClose = [this] { ++closes; };
        o.animations = [this] { return animations; };
        o.logButton = [this](int32_t row, int32_t step) { pressed.emplace_back(row, step); };
        o.takeValue = [this](int32_t button) {
            // A value is handed out once and then erased. A button with no entry gives 0, so the
            // machine cannot tell a stored 0 from a missing one.
            auto it = replayed.find(button);
            if (it == replayed.end())
                return 0.0f;
            const float v = it->second;
            replayed.erase(it);
            return v;
        };
        o.addValue = [this](int32_t button, float value) { logged.emplace_back(button, value); };
        return o;
    }

    bool animations = true;
    int rotatedFrames = 0;
    int cfgWrites = 0;
    int closes = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;
    std::vector<std::pair<int32_t, int32_t>> pressed;
    std::map<int32_t, float> replayed;
    std::vector<std::pair<int32_t, float>> logged;
};

// The client, the machine and the real server, stepped in the shell's order.
class Table : public lumbra::testing::StepLoop {
public:
    explicit Table(double balance = 1000.0)
    {
        services.balance = balance;
        server = ServerInit(kServerTag, services);
        client = ClientInit();
        machine.Attach(client.get(), nullptr, nullptr);
        lumbra::JoinChannels(clientChannel, serverChannel);
    }
    // Members are destroyed in reverse order, the client before the machine, so the machine lets
    // go of the client pointer first.
    ~Table() { machine.Attach(nullptr, nullptr, nullptr); }

    // Call it before the first BEGINPLAY, since the shuffle there takes the draws. The first five
    // cards are the deal and the next ones replace cards not held, from left to right.
    void Stack(const std::vector<std::string>& cards)
    {
        auto draws = DrawsDealing(cards);
        services.draws.assign(draws.begin(), draws.end());
    }

    int Tick() override
    {
        // The client steps first, then one of the two servers, then the machine; the result kept
        // for the test loop is the client's.
        last = ClientStep(*client, clientChannel, machine);
        if (scripted)
            Answer();
        else
            serverResult = ServerStep(*server, serverChannel, 1, services);
        machine.Tick();
        return last;
    }
    int32_t ClientState() const override { return client->state; }
    // Betting open, `dollars` inserted, `coins` bet, Deal pressed.
    void Bet(double dollars, int coins)
    {
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(RunTo(kBetting)) << client->state;
        Tick();
        machine.InsertMoney(dollars);
        machine.BetCoins(coins);
        machine.OnTableMouse(0, 0, lumbra::kPressLeft, 0, layout::kRowDeal);
    }
    // Each key is a flag for the client: "12" keeps the first two cards and an empty string keeps
    // none. The tick between lets the client take the holds before Deal is flagged.
    void Hold(const std::string& keys)
    {
        ASSERT_TRUE(RunTo(kHold)) << client->state;
        for (char k : keys)
            SetClientFlag(*client, k);
        Tick();
        SetClientFlag(*client, 'D');
    }

    // A scripted server in place of the real one: the answer of each command.
    void Answer()
    {
        if (!serverChannel.Poll())
            return;
        serverChannel.Rewind();
        serverChannel.FindTag("command");
        // The command is copied into lastCommand before the packet it came from is released.
        lastCommand = serverChannel.TagValue() ? serverChannel.TagValue() : "";
        serverChannel.ReleasePacket();
        // at() throws for a command that has no scripted answer, so a gap in the script fails the
        // test instead of stalling it.
        ASSERT_TRUE(clientChannel.Receive(answers.at(lastCommand).c_str())) << lastCommand;
    }

    lumbra::testing::ScriptedServices services;
    std::unique_ptr<VideoPokerServerRecord> server;
    TestMachine machine;
    std::unique_ptr<VideoPokerClientRecord> client;
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    // Set it before the first tick, or the real server answers CLIENTINIT.
    bool scripted = false;
    std::map<std::string, std::string> answers;
    std::string lastCommand;
    int last = 0;
    int serverResult = 0;
};

} // namespace vp::test
