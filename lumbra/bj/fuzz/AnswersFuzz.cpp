// Answers from outside into the stepping client: each line of the input answers the
// client's next request, whatever it was. The first byte picks the player's decision at
// each decision state (stand, hit, double, split) and the insurance answer, so every
// answer state is reached with bytes it did not expect.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "lumbra/bj/client/BlackJackClient.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/testing/FuzzPackets.h"

namespace {

// Runs the client's state machine against answers taken from the fuzz input, with no window, sound
// or waiting. QuietHost drops the output and InstantTable reports animations as finished, so ticks
// are not spent on pictures. On each tick the loop first plays the player's part for the current
// state, then steps the client, then lets the next input line answer through the joined channels.
class QuietHost : public bj::ClientHost {
public:
    void PrintModeMsg() override {}
    void SetStatusMsg(const char*) override {}
    void ShowPromptWithResult(const std::string&) override {}
    void ShowMoney(double, bool) override {}
    void DisableGameButtons() override {}
    void EnableButton(int) override {}
    void DrawButtons() override {}
    void PlayWave(const char*, int, int) override {}
    int Box(const char*, const char*, unsigned) override { return answer; }
    void WriteCasinoCfg() override {}
    bool NewGameButtonOption() override { return false; }
    bool VoiceSamples() override { return true; }
    void Replay(int32_t) override {}
    int32_t TakeButton(int32_t) override { return 0; }
    void AddButton(int32_t, int32_t) override {}
    // What Box returns; the fuzzer sets it from the first byte before the first step.
    int answer = 7;
};

// The client's states read 1 as landed or finished. A 0 would keep them in the same state tick
// after tick.
class InstantTable : public bj::TableAnimation {
public:
    void FillChipJitter() override {}
    void ClearDisplayHands() override {}
    void DrawChipStacks(const bj::ChipSpots&) override {}
    void EraseChipStacks(const bj::ChipSpots&) override {}
    void ResetDealAnimation() override {}
    int DealNextCard(const lumbra::CardDeck&, const lumbra::CardDeck&, int) override { return 1; }
    void StartFaceDown() override {}
    int FaceDownStep(const lumbra::CardDeck&) override { return 1; }
    void ResetSplitAnimation(const bj::BlackJackClientRecord&) override {}
    int SplitCardsStep() override { return 1; }
    int StepMoves() override { return 1; }
    void StartSplitChips(const bj::BlackJackClientRecord&) override {}
    void StartBustChips(const bj::BlackJackClientRecord&) override {}
    void StartSettlementChips(const bj::BlackJackClientRecord&) override {}
    void StartReturnChips(const bj::BlackJackClientRecord&) override {}
    void EraseTotalLabels() override {}
    void BeginCollect(int) override {}
    int CollectStep(int) override { return 1; }
    void StartFaceDownCollect() override {}
    int FaceDownCollectStep() override { return 1; }
    void SpeakTotal(const lumbra::CardDeck&, int, int, int) override {}
    void AnnounceSplitResults(int, int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One byte steers the whole run: the low four bits the bet, 0x10 the box answer, the two bits
    // above it the decision. For 0x53 the bet is 5 + 3 = 8, the answer 6 and the decision index 2,
    // 'O'.
    const int choice = size > 0 ? data[0] : 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size > 0)
        text.remove_prefix(1);
    QuietHost host;
    host.answer = (choice & 0x10) ? 6 : 7;
    InstantTable table;
    auto client = bj::ClientInit(table);
    lumbra::MessageChannel clientChannel;
    lumbra::MessageChannel serverChannel;
    lumbra::JoinChannels(clientChannel, serverChannel);
    const char decisions[4] = {'S', 'H', 'O', 'P'};
    // The cap ends runs in which the client would wait for ever.
    for (int tick = 0; tick < 5000; ++tick) {
        if (client->state == bj::client::kBetting) {
            client->bet = 5 + (choice & 0x0f);
            // With no lines left, 'E' is requested instead of another deal.
            bj::RequestAction(*client, text.empty() ? 'E' : 'D');
        }
        if (client->state == bj::client::kDecision)
            bj::RequestAction(*client, decisions[(choice >> 5) & 3]);
        // There is no mouse here, so the loop itself continues. It must do so in this state, since
        // ResultPrompt clears the flag on the way in.
        if (client->state == bj::client::kResultWait)
            client->continueRequested = 1;
        if (bj::ClientStep(*client, clientChannel, host, table) != 0)
            break;
        if (!lumbra::testing::AnswerWithNextLine(serverChannel, clientChannel, text))
            break;
    }
    return 0;
}
