// The client joined to the real server over a channel pair, with a host that records what
// the table would show and play, and answers the boxes from a script. Without a window:
// the animations are the caller's (the drawing over a headless back buffer, or one that
// finishes every step at once).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/bj/testing/BjHarness.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/framework/testing/StepLoop.h"

namespace bj::test {

using namespace bj::client;

class RecordingHost : public ClientHost {
public:
    void PrintModeMsg() override { ++modeShown; }
    void SetStatusMsg(const char* text) override { status = text; }
    void ShowPromptWithResult(const std::string& text) override { status = text; }
    void ShowMoney(double amount, bool) override { shownMoney = amount; }
    void DisableGameButtons() override
    {
        for (int row = 9; row <= 16; ++row)
            enabled.erase(row);
    }
    void EnableButton(int row) override { enabled.insert(row); }
    void DrawButtons() override {}
    void PlayWave(const char* file, int, int) override { sounds.emplace_back(file); }
    int Box(const char* text, const char* caption, unsigned) override
    {
        boxes.push_back(std::string(caption) + ": " + text);
        if (answers.empty())
            return 1;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    void WriteCasinoCfg() override { ++cfgWrites; }
    bool NewGameButtonOption() override { return newGame; }
    bool VoiceSamples() override { return true; }
    void Replay(int32_t) override {}
    int32_t TakeButton(int32_t button) override
    {
        for (auto it = recorded.begin(); it != recorded.end(); ++it)
            if (it->first == button) {
                int32_t step = it->second;
                recorded.erase(it);
                return step;
            }
        return 0;
    }
    void AddButton(int32_t button, int32_t step) override { logged.emplace_back(button, step); }

    bool Played(const std::string& file) const
    {
        for (const auto& s : sounds)
            if (s == file)
                return true;
        return false;
    }

    int modeShown = 0;
    std::string status;
    double shownMoney = 0;
    std::set<int> enabled;
    std::vector<std::string> sounds;
    std::vector<std::string> boxes;
    std::deque<int> answers;
    int cfgWrites = 0;
    bool newGame = false;
    std::vector<std::pair<int32_t, int32_t>> recorded;
    std::vector<std::pair<int32_t, int32_t>> logged;
};

// Every animation done on its first step; the chip spots drawn are remembered.
class InstantTable : public TableAnimation {
public:
    void FillChipJitter() override {}
    void ClearDisplayHands() override {}
    void DrawChipStacks(const ChipSpots& s) override { drawn = s; }
    void EraseChipStacks(const ChipSpots&) override { drawn = {}; }
    void ResetDealAnimation() override {}
    int DealNextCard(const lumbra::CardDeck&, const lumbra::CardDeck&, int position) override
    {
        positions.push_back(position);
        return 1;
    }
    void StartFaceDown() override {}
    int FaceDownStep(const lumbra::CardDeck&) override { return 1; }
    void ResetSplitAnimation(const BlackJackClientRecord&) override {}
    int SplitCardsStep() override { return 1; }
    int StepMoves() override { return 1; }
    void StartSplitChips(const BlackJackClientRecord&) override {}
    void StartBustChips(const BlackJackClientRecord&) override {}
    void StartSettlementChips(const BlackJackClientRecord&) override {}
    void StartReturnChips(const BlackJackClientRecord&) override {}
    void EraseTotalLabels() override {}
    void BeginCollect(int) override {}
    int CollectStep(int) override { return 1; }
    void StartFaceDownCollect() override {}
    int FaceDownCollectStep() override { return 1; }
    void SpeakTotal(const lumbra::CardDeck&, int, int, int) override {}
    void AnnounceSplitResults(int, int) override {}
    ChipSpots drawn;
    std::vector<int> positions;
};

// The client and the real server, stepped in the shell's order: client, then server.
class Table : public lumbra::testing::StepLoop {
public:
    explicit Table(double balance = 1000.0, TableAnimation* drawing = nullptr)
        : StepLoop(2000), table(drawing ? *drawing : instant)
    {
        services.balance = balance;
        server = ServerInit(kServerTag, services);
        client = ClientInit(table);
        lumbra::JoinChannels(clientChannel, serverChannel);
    }

    // The deck of the next BEGINPLAY starts with these cards (see BjHarness.h).
    void Stack(const std::vector<std::string>& cards)
    {
        auto draws = DrawsDealing(cards);
        services.draws.assign(draws.begin(), draws.end());
    }

    int Tick() override
    {
        last = ClientStep(*client, clientChannel, host, table);
        serverResult = ServerStep(*server, serverChannel, 1, services);
        return last;
    }
    int32_t ClientState() const override { return client->state; }

    // Betting open, a bet of `amount` placed as the chip rows would, Deal pressed.
    void Bet(double amount)
    {
        ASSERT_TRUE(RunTo(kBetting));
        Tick();
        client->bet = amount;
        RequestAction(*client, 'D');
    }
    // At the decision, the player's letter.
    void Decide(char letter)
    {
        ASSERT_TRUE(RunTo(kDecision)) << "state " << client->state;
        RequestAction(*client, letter);
        for (int i = 0; i < 10 && client->state == kDecision; ++i)
            Tick();
        ASSERT_NE(client->state, kDecision) << "the decision " << letter << " was not taken";
    }
    // From the result prompt to the next hand's betting.
    void Continue()
    {
        ASSERT_TRUE(RunTo(kResultWait)) << "state " << client->state;
        client->continueRequested = 1;
        ASSERT_TRUE(RunTo(kBetting)) << "state " << client->state;
    }

    lumbra::testing::ScriptedServices services;
    std::unique_ptr<BlackJackServerRecord> server;
    RecordingHost host;
    InstantTable instant;
    TableAnimation& table;
    std::unique_ptr<BlackJackClientRecord> client;
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    int last = 0;
    int serverResult = 0;
};

} // namespace bj::test
