// The Pai Gow client joined to the real server over a channel pair, with a host that
// records what the table would show and play. The animations are the caller's: the
// drawing over a headless back buffer, or one that finishes every step at once. Shared by
// the client tests and the answers fuzz target.
#pragma once

#include <string>
#include <vector>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/RecordingTableHost.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/testing/StepLoop.h"
#include "lumbra/pg/client/PaiGowClient.h"
#include "lumbra/pg/server/PaiGowServer.h"

namespace pg::test {

using namespace pg::client;

class RecordingHost : public lumbra::testing::RecordingTableHost<ClientHost> {
public:
    void ShowMoney(double amount) override { shownMoney = amount; }
    void DisableButton(int row) override { enabled.erase(row); }
    bool IsPlaying() override { return playing; }

    double shownMoney = 0;
    bool playing = false;
};

// Every animation done on its first call; what the client asked for is remembered.
class InstantTable : public TableAnimation {
public:
    void RandomizeChipJitter() override { ++jitterFills; }
    void DrawDeck() override { ++decks; }
    void DrawBetChips(double amount) override { betChips = amount; }
    void ShowWin(double amount) override { shownWin = amount; }
    int DealStep(const Seven& cards, double) override
    {
        dealt = cards;
        return 1;
    }
    int MoveToLowFirstStep(int32_t card, int slot, int frames) override { return Moved(card, slot, frames); }
    int MoveToLowSecondStep(int32_t card, int slot, int frames) override { return Moved(card, slot, frames); }
    int MoveBackFromFirstStep(int32_t card, int slot, int frames) override
    {
        return Moved(card, slot, frames);
    }
    int MoveBackFromSecondStep(int32_t card, int slot, int frames) override
    {
        return Moved(card, slot, frames);
    }
    int ShowPlayerHandsStep(const DisplayHand& player) override
    {
        shownPlayer = player;
        return 1;
    }
    int ShowDealerHandsStep(const DisplayHand& dealer) override
    {
        shownDealer = dealer;
        return 1;
    }
    int PayoutStep(int32_t result, double bet, double win) override
    {
        payout = {static_cast<double>(result), bet, win};
        return 1;
    }
    int CollectCardsStep(const DisplayHand&, const DisplayHand&) override { return 1; }

    struct Move {
        int32_t card, slot, frames;
    };
    int jitterFills = 0, decks = 0;
    double betChips = -1, shownWin = -1;
    Seven dealt{};
    std::vector<Move> moves;
    DisplayHand shownPlayer, shownDealer;
    std::array<double, 3> payout{-1, -1, -1};

private:
    int Moved(int32_t card, int slot, int frames)
    {
        moves.push_back({card, slot, frames});
        return 1;
    }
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

    // The next deal: the player's seven, then the dealer's seven card numbers.
    void Deal(const std::vector<int32_t>& player, const std::vector<int32_t>& dealer)
    {
        for (int32_t c : player)
            services.draws.push_back(c);
        for (int32_t c : dealer)
            services.draws.push_back(c);
    }

    int Tick() override
    {
        last = ClientStep(*client, clientChannel, host, table);
        ServerStep(*server, serverChannel, 1, services);
        return last;
    }
    int32_t ClientState() const override { return client->state; }
    // The bet placed as the chips would, Deal pressed, the cards dealt: true in state 12.
    bool Bet(double amount)
    {
        if (!RunTo(kBet))
            return false;
        Tick();
        client->bet = amount;
        client->lastBet = amount;
        SetClientCommand(*client, kCommandDeal);
        return RunTo(kChoice);
    }
    // Card k (1 to 7) pressed in the choice: it moves (at once here) and the choice goes on.
    void Choose(int k)
    {
        SetClientCommand(*client, kCommandCard1 + k - 1);
        Tick();
        Tick();
    }
    // Cards a and b to the 2nd hand and Done pressed: the split is on its way.
    bool Split(int a, int b)
    {
        Choose(a);
        Choose(b);
        if (!RunTo(kDoneChoice))
            return false;
        SetClientCommand(*client, kCommandDone);
        Tick();
        return client->state == kBuildPlayerDone;
    }

    lumbra::testing::ScriptedServices services;
    std::unique_ptr<PaiGowServerRecord> server;
    RecordingHost host;
    InstantTable instant;
    TableAnimation& table;
    std::unique_ptr<PaiGowClientRecord> client;
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    int last = 0;
};

} // namespace pg::test
