// The slot machine's client ONLINE: its channel on a connection to lumbra-server, which
// plays the slot server on the account. The reels cannot be scripted: each round's win is
// checked against the pay table for the stops shown, and the server's balance against
// the stakes and wins.
#include <gtest/gtest.h>

#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/server/SlotPayTable.h"
#include "lumbra/sl/tests/ClientHarness.h"
#include "peers/lumbra-server/tests/PeerFixture.h"

namespace {

using namespace lumbra::sl;

class SlotOnline : public lumbratest::PeerFixture {
protected:
    void SetUp() override
    {
        StartPeer({{"sl", "slots", "Slot", "1.0"}}, "1000");
        auto l = Play("slots");
        link = l.get();
        channel.SetLink(std::move(l));
        module.animations = 0;
        client = ClientInit(module, view);
    }
    // Ticks until `done` holds or the client ends; whether it held.
    template <class Done> bool RunUntil(Done done, int most = 2000)
    {
        for (int i = 0; i < most && !done(); ++i) {
            result = ClientStep(*client, channel);
            if (result != 0)
                break;
            link->Settle(channel);
        }
        return done();
    }
    test::WindowActions Window() { return {*client, module}; }

    SlotModule module;
    test::RecordingView view;
    lumbra::MessageChannel channel;
    lumbratest::PeerLink* link = nullptr;
    std::unique_ptr<SlotClient> client;
    int result = 0;
};

TEST_F(SlotOnline, RoundsMoveTheAccountByTheirStakesAndWinsThenTheClientLeaves)
{
    ASSERT_TRUE(RunUntil([&] { return client->state == kWaitBet; })) << client->message;
    EXPECT_EQ(client->moneyAmount, 1000);
    double balance = 1000; // the server's: each round takes its coins and pays its win
    Window().Insert(20);
    for (int round = 0; round < 12; ++round) {
        const int coins = round % 3 + 1;
        const double creditBefore = client->credit;
        for (int c = 0; c < coins; ++c)
            Window().BetOne();
        Window().Spin();
        const int answers = link->received;
        // SPIN, ENDPLAY and the next BEGINPLAY.
        ASSERT_TRUE(RunUntil([&] { return link->received == answers + 3 && client->state == kWaitBet; }))
            << "round " << round << ": " << client->message;
        EXPECT_EQ(client->win, SlotWinCoins(module.stops, coins)) << round;
        EXPECT_EQ(client->credit, creditBefore - coins + client->win) << round;
        balance += client->win - coins;
        EXPECT_EQ(client->moneyAmount, balance) << round;
        if (client->credit < 3)
            Window().Insert(20);
    }
    client->quitRequested = 1;
    ASSERT_TRUE(RunUntil([&] { return result != 0; }));
    EXPECT_EQ(result, -1) << client->message;
    EXPECT_EQ(view.Count("MessageBox"), 0);
    char text[64];
    std::snprintf(text, sizeof text, "%lf\n", balance);
    EXPECT_EQ(BalanceOf("ann"), text);
}

} // namespace
