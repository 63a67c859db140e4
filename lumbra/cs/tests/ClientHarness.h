// The Caribbean Poker client joined to the real server over a channel pair, with a host
// that records what the table would show and play and answers the boxes from a script.
// The animations are the caller's: the drawing over a headless back buffer, or a recorder
// that finishes every step at once.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "lumbra/cs/client/CaribbeanClient.h"
#include "lumbra/cs/server/CaribbeanServer.h"
#include "lumbra/cs/tests/Cards.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/RecordingTableHost.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/testing/StepLoop.h"

namespace cs::test {

using namespace cs::client;

class RecordingHost : public lumbra::testing::RecordingTableHost<ClientHost> {
public:
    void ShowMoney(double amount) override { shownMoney = amount; }

    double shownMoney = 0;
};

// Every animation done on its first call; what the client asked for is remembered.
class InstantTable : public TableAnimation {
public:
    void RandomizeChipJitter() override { ++jitterFills; }
    void DrawDeck() override {}
    void DrawAnteChips(double) override {}
    void DrawBetChips(double ante) override { betChips = ante; }
    void ShowWin(double netWin, double ante) override
    {
        shownWin = netWin;
        shownAnte = ante;
    }
    int DealStep(const std::array<int32_t, 10>&) override { return 1; }
    int TurnDealerCardsStep(const std::array<int32_t, 10>&) override { return 1; }
    int ShowSortedHandsStep(const Five&, const Five&) override { return 1; }
    int CollectCardsStep(const Five& five, int32_t sixth) override
    {
        collected = five;
        collectedSixth = sixth;
        return 1;
    }
    int PayoutStep(double anteWin, double ante, double betWin, double bet, int flag) override
    {
        payout = {anteWin, ante, betWin, bet, static_cast<double>(flag)};
        return 1;
    }
    int jitterFills = 0;
    double betChips = -1, shownWin = -1, shownAnte = -1;
    Five collected{};
    int32_t collectedSixth = -1;
    std::array<double, 5> payout{-1, -1, -1, -1, -1};
};

// The client and the real server, stepped in the shell's order: client, then server.
class Table : public lumbra::testing::StepLoop {
public:
    explicit Table(double balance = 1000.0, TableAnimation* drawing = nullptr)
        : table(drawing ? *drawing : instant)
    {
        services.balance = balance;
        server = ServerInit(kServerTag, services);
        client = ClientInit(table);
        lumbra::JoinChannels(clientChannel, serverChannel);
    }

    // The next deal: the player's five, then the dealer's five, his up card first.
    void Deal(const char* player, const char* dealer)
    {
        for (int32_t c : testing::Hand(player))
            services.draws.push_back(c);
        for (int32_t c : testing::Hand(dealer))
            services.draws.push_back(c);
    }

    int Tick() override
    {
        visited.push_back(client->state);
        last = ClientStep(*client, clientChannel, host, table);
        ServerStep(*server, serverChannel, 1, services);
        return last;
    }
    int32_t ClientState() const override { return client->state; }
    // The ante placed as the chips would, Deal pressed, the first cards dealt.
    void Ante(double amount)
    {
        ASSERT_TRUE(RunTo(kAnte));
        Tick();
        client->ante = amount;
        client->lastAnte = amount;
        SetClientCommand(*client, 'D');
        ASSERT_TRUE(RunTo(kChoice)) << "state " << client->state;
    }
    // The choice, then on to the pause after the game.
    void Choose(char letter)
    {
        SetClientCommand(*client, letter);
        ASSERT_TRUE(RunTo(kPause)) << "state " << client->state;
    }
    // From the pause to the next ante.
    void Continue()
    {
        client->continueFlag = 1;
        ASSERT_TRUE(RunTo(kAnte)) << "state " << client->state;
    }

    lumbra::testing::ScriptedServices services;
    std::unique_ptr<CaribbeanServerRecord> server;
    RecordingHost host;
    InstantTable instant;
    TableAnimation& table;
    std::unique_ptr<CaribbeanClientRecord> client;
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    std::vector<int32_t> visited;
    int last = 0;
};

} // namespace cs::test
