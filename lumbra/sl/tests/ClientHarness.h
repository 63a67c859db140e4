// The slot client in tests: alone on a channel whose link records its requests (answers
// are handed in as the transport would), or joined to the real server as the main
// client joins them OFFLINE, with the test acting as the window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/tests/RecordingLink.h"
#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/server/SlotServer.h"
#include "lumbra/sl/tests/RecordingView.h"
#include "lumbra/sl/tests/ServerHarness.h"

namespace lumbra::sl::test {

// The window's actions on the client record.
struct WindowActions {
    // Borrowed, like the module below, from the fixture that hands this out, so the actions are
    // good only while that fixture lives.
    SlotClient& c;
    SlotModule& m;

    // Nothing checks that the money covers the bill, so money can go below zero. On a 0.25 machine
    // 5 dollars add 20 coins.
    void Insert(double dollars)
    {
        c.credit += dollars / m.coinValue;
        c.money -= dollars;
        m.coinIn = 1;
    }
    void BetOne()
    {
        if (c.credit >= 1 && c.bet < 3) {
            c.bet += 1;
            c.credit -= 1;
        }
    }
    void BetThree()
    {
        // Only the credit counts here, not the coins already bet: bet 1 with credit 2 does
        // nothing, while bet 1 with credit 5 ends as bet 3 with credit 3.
        if (c.credit >= 3) {
            c.credit = c.credit + c.bet - 3;
            c.bet = 3;
            m.spinLock = 1;
            RequestSpin(c, kSpinKey);
        }
    }
    void Spin()
    {
        RequestSpin(c, kSpinKey);
        m.spinLock = 1;
    }
    void CashOut()
    {
        // Worked out before credit and bet are cleared. The coin count leaves the bet out: bet 1
        // and credit 4 at 0.25 return 1.25 dollars but set cashOutCoins to 4.
        c.money += (c.bet + c.credit) * m.coinValue;
        m.cashOutCoins = static_cast<int32_t>(c.credit);
        c.credit = 0;
        c.bet = 0;
        m.cashOut = 1;
    }
};

class SoloClient {
public:
    SoloClient()
    {
        auto recording = std::make_unique<lumbra::test::RecordingLink>();
        // Taken before the move, which leaves `recording` empty; the tests read the sent requests
        // through this pointer.
        link = recording.get();
        ch.SetLink(std::move(recording));
        c = ClientInit(module, view);
    }
    int Step() { return ClientStep(*c, ch); }
    void StepUntil(int32_t state, int max = 200)
    {
        // The state is tested before each step, so a client already there takes none.
        for (int i = 0; i < max && c->state != state; ++i)
            Step();
        ASSERT_EQ(c->state, state);
    }
    // The last request, plain.
    std::string LastRequest() const
    {
        if (link->sent.empty())
            return {};
        const std::string& s = link->sent.back();
        return Plain(s.substr(0, s.size() - 1));
    }
    void Answer(const std::string& text)
    {
        ASSERT_EQ(ch.Receive(text.c_str()), 1);
        Step();
    }
    WindowActions Window() { return {*c, module}; }

    SlotModule module;
    RecordingView view;
    MessageChannel ch;
    lumbra::test::RecordingLink* link;
    // Declared last and so destroyed first, while the module and view it was built on still exist.
    std::unique_ptr<SlotClient> c;
};

class JoinedPair {
public:
    explicit JoinedPair(double balance = 100.0)
    {
        services.balance = balance;
        services.names = DbErrorNames::WithGameRunning;
        JoinChannels(client, server);
        // Both channels share this callback, so `packets` mixes requests and answers in the order
        // they were sent.
        auto record = [this](MessageChannel& ch, int code) {
            if (code == kEventSent)
                packets.push_back(Plain(ch.Out().ToText().value_or("")));
        };
        client.SetEventCallback(record);
        server.SetEventCallback(record);
        c = ClientInit(module, view);
        s = ServerInit(services);
    }
    void Tick()
    {
        // The client steps before the server, and both results hold the latest tick's value only.
        clientResult = ClientStep(*c, client);
        serverResult = ServerStep(*s, server, 1);
    }
    // Ticks until `done` holds (at most `max` ticks); whether it held.
    template <class Done> bool RunUntil(Done done, int max = 500)
    {
        for (int i = 0; i < max; ++i) {
            if (done())
                return true;
            Tick();
        }
        // One more check after the last tick, so a condition met by that tick still counts.
        return done();
    }
    bool RunToState(int32_t state)
    {
        return RunUntil([&] { return c->state == state; });
    }
    // The cast is unchecked: it holds only while the client's link is a LoopbackLink.
    LoopbackLink& ClientLink() { return *static_cast<LoopbackLink*>(client.GetLink()); }
    WindowActions Window() { return {*c, module}; }

    lumbra::testing::ScriptedServices services;
    SlotModule module;
    RecordingView view;
    MessageChannel client;
    MessageChannel server;
    std::unique_ptr<SlotClient> c;
    std::unique_ptr<SlotLocalServer> s;
    std::vector<std::string> packets;
    int clientResult = 0;
    int serverResult = 0;
};

} // namespace lumbra::sl::test
