// Any text as each answer the client waits for. The first byte picks the awaited
// answer, the rest is the answer. The client either takes it and goes on, or refuses
// it with its message and changes nothing of the machine.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/tests/RecordingLink.h"
#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/tests/RecordingView.h"

namespace {

using namespace lumbra;
using namespace lumbra::sl;

// Walks a client without a window to one of six waiting states, hands it the fuzzed answer and
// aborts when a rule is broken, which the fuzzer reports as a crash. Run holds the client with its
// module, recording view and channel, and its StepUntil and Answer play the scripted good answers
// on the way. Those steps are checked as well, so a client that no longer follows the normal
// course aborts before the fuzzed text is used.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

struct Run {
    SlotModule module;
    sl::test::RecordingView view;
    MessageChannel channel;
    std::unique_ptr<SlotClient> client;

    Run()
    {
        channel.SetLink(std::make_unique<lumbra::test::RecordingLink>());
        client = ClientInit(module, view);
    }
    void StepUntil(int32_t state)
    {
        // The limit of 100 steps turns a client that is stuck into a failed check instead of an
        // endless loop.
        for (int i = 0; i < 100 && client->state != state; ++i)
            ClientStep(*client, channel);
        Check(client->state == state);
    }
    void Answer(const char* text)
    {
        Check(channel.Receive(text) == 1);
        ClientStep(*client, channel);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Run run;
    SlotClient& c = *run.client;
    // From 0 to 5: client init, begin play, spin, end play, end play on quitting, client exit. A
    // first byte of 9 gives 3, the end play answer.
    int which = data[0] % 6;
    run.StepUntil(kWaitClientInitAnswer);
    if (which >= 1) {
        run.Answer("command=CLIENTINITANSWER&answer=ok&MONEYAMOUNT=100.000000");
        run.StepUntil(kWaitBeginPlayAnswer);
    }
    if (which >= 2) {
        run.Answer("command=BEGINPLAYANSWER&answer=ok&MONEYAMOUNT=100.000000");
        if (which >= 4) {
            c.quitRequested = 1;
            run.StepUntil(kWaitEndPlayQuitAnswer);
            if (which == 5) {
                run.Answer("command=ENDPLAYANSWER&answer=ok");
                run.StepUntil(kWaitClientExitAnswer);
            }
        } else {
            c.credit = 4;
            c.bet = 1;
            RequestSpin(c, kSpinKey);
            run.StepUntil(kWaitSpinAnswer);
            if (which == 3) {
                run.Answer("command=SPINANSWER&answer=ok&WINLIST=1,3,5,0.000000");
                run.StepUntil(kWaitEndPlayAnswer);
            }
        }
    }
    // Copies taken before the fuzzed answer, for comparison after a refusal.
    int32_t waiting = c.state;
    double credit = c.credit, money = c.money;
    SlotStops stops = run.module.stops;

    std::string answer(reinterpret_cast<const char*>(data + 1), size - 1);
    answer.push_back('\0');
    // The length includes the added zero, and zeros inside the fuzzed bytes are passed on too.
    if (!run.channel.Receive(answer.data(), answer.size()))
        return 0;
    ClientStep(c, run.channel);
    if (c.state == waiting) {
        // Only a dropped heartbeat leaves the client waiting.
        Check(!run.channel.IsHolding());
        return 0;
    }
    if (c.state == kFatalWriteCfg) {
        Check(c.message != "No error");
        Check(c.credit == credit && c.money == money && run.module.stops == stops);
        int result = 0;
        // The fatal path may take several steps before it ends with -2, and it must show its
        // message box once over all of them.
        for (int i = 0; i < 5 && result == 0; ++i)
            result = ClientStep(c, run.channel);
        Check(result == -2);
        Check(run.view.Count("MessageBox") == 1);
    } else {
        Check(c.message == "No error");
        Check(!run.channel.IsHolding());
        // A stop outside this range would not name a position on the reel.
        for (int32_t s : run.module.stops)
            Check(s >= 0 && s < kSlotStops);
    }
    return 0;
}
