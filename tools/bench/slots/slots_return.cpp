// slots_return: the slot client against the built-in server over a joined channel pair,
// this program acting as the window (coins in, bets, the spin key), animations off and a
// view that draws nothing. Measures the return to the player against the exact one from
// the pay table.
//
//   slots_return [N] [--coins 1|2|3] [--value V] [--seed S]
//
// N is the round count (1000000 by default; --rounds N says the same).
//
// Prints exact=..., the rounds per second, and last
// "return=0.xxxxxx stderr=0.xxxxxx rounds=N" of the shared return meter, each round
// staking its coins and returning the whole coins won. Exits 1 when the measured return
// lies more than four standard errors from the exact one.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/Limits.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/Random.h"
#include "lumbra/sl/SlotClient.h"
#include "lumbra/sl/server/SlotServer.h"
#include "tools/bench/return_meter/ReturnMeter.h"

namespace {

using namespace lumbra;
using namespace lumbra::sl;

class NullView final : public SlotView {
public:
    void PrintModeMsg() override {}
    void SetStatusMsg(const char*) override {}
    void MarkMachine(double) override {}
    void ShowMoney(double) override {}
    void ShowCredit(double) override {}
    void ShowWin(double) override {}
    void ShowBet(double) override {}
    void EnableButton(int) override {}
    void DisableButton(int) override {}
    void DisableAllButtons() override {}
    void DrawButtons() override {}
    void PlayWaveLoop(const char*) override {}
    void StopSound() override {}
    int StopReel(int, int) override { return 1; }
    int PayoutStep(int) override { return 1; }
    void SpinReel(int) override {}
    int CashOutStep(int) override { return 1; }
    int CoinInStep() override { return 1; }
    int LeverStep() override { return 1; }
    void MessageBox(const char* text, const char* caption) override
    {
        std::fprintf(stderr, "%s: %s\n", caption, text);
    }
    void WriteCasinoCfg() override {}
};

struct Options {
    long long rounds = 1000000;
    int coins = 1;
    double value = 1.0;
    uint32_t seed = 20240601;
};

bool ParseRounds(const char* text, long long& rounds)
{
    char* end = nullptr;
    rounds = std::strtoll(text, &end, 10);
    return *text && !*end && rounds >= 2;
}

bool ParseOptions(int argc, char** argv, Options& o)
{
    int i = 1;
    // The round count comes first, like the other return tools' own.
    if (i < argc && argv[i][0] != '-' && !ParseRounds(argv[i++], o.rounds))
        return false;
    for (; i < argc; ++i) {
        std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* text = argv[++i];
        char* end = nullptr;
        if (name == "--rounds") {
            if (!ParseRounds(text, o.rounds))
                return false;
        } else if (name == "--coins") {
            o.coins = static_cast<int>(std::strtol(text, &end, 10));
            if (*end || o.coins < 1 || o.coins > 3)
                return false;
        } else if (name == "--value") {
            o.value = std::strtod(text, &end);
            if (*end || !(o.value >= 0.25 && o.value <= 5))
                return false;
        } else if (name == "--seed") {
            o.seed = static_cast<uint32_t>(std::strtoul(text, &end, 10));
            if (*end)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

double ExactReturn(int coins)
{
    int64_t paid = 0;
    for (int a = 0; a < kSlotStops; ++a)
        for (int b = 0; b < kSlotStops; ++b)
            for (int c = 0; c < kSlotStops; ++c)
                paid += SlotWinCoins({a, b, c}, coins);
    return static_cast<double>(paid) / (static_cast<double>(kSlotStops * kSlotStops * kSlotStops) * coins);
}

} // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::fprintf(stderr, "usage: slots_return [N>=2] [--coins 1|2|3] [--value 0.25..5] [--seed S]\n");
        return 2;
    }
    double exact = ExactReturn(o.coins);
    std::printf("exact=%.6f\n", exact);

    // A balance and a credit no run can use up; both stay exact in doubles.
    SetMoney(1e15);
    SetRandomState(o.seed);
    LocalServerServices services;
    MessageChannel clientChannel, serverChannel;
    JoinChannels(clientChannel, serverChannel);
    SlotModule module;
    module.animations = 0;
    module.soundEffects = 0;
    module.coinValue = o.value;
    NullView view;
    auto client = ClientInit(module, view);
    auto server = ServerInit(services);
    SlotClient& c = *client;
    auto tick = [&] {
        int result = ClientStep(c, clientChannel);
        ServerStep(*server, serverChannel, 1);
        if (result != 0) {
            std::fprintf(stderr, "the client ended: %s\n", c.message.c_str());
            std::exit(1);
        }
    };
    auto runTo = [&](int32_t state) {
        while (c.state != state)
            tick();
    };
    runTo(kWaitBet);
    c.credit = 1e12;

    bench::ReturnMeter meter;
    auto start = std::chrono::steady_clock::now();
    for (long long i = 0; i < o.rounds; ++i) {
        c.credit -= o.coins;
        c.bet = o.coins;
        RequestSpin(c, kSpinKey);
        runTo(kSendBeginPlayReq);
        runTo(kWaitBet);
        meter.Add(o.coins, static_cast<double>(static_cast<int64_t>(c.win)));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("rounds_per_second=%.0f\n", seconds > 0 ? static_cast<double>(o.rounds) / seconds : 0.0);
    std::printf("%s\n", meter.LastLine().c_str());
    return std::fabs(meter.Return() - exact) <= 4 * meter.StdErr() ? 0 : 1;
}
