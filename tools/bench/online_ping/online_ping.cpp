// "ping" ONLINE: the main client's module link in this process sends it on its socket
// link, the relay stand-in carries it to the casino server peer and the answer back.
// The figures are the median and the 99th percentile of one round trip (goals: under
// 1 ms and under 5 ms).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "lumbra/mainclient/ModuleLinkSide.h"
#include "lumbra/mainclient/Report.h"
#include "peers/common/testing/ServerProcess.h"
#include "platform/desktop/private_desktop.h"
#include "platform/kernel/profile.h"
#include "platform/net/winsock.h"
#include "platform/win/message.h"
#include "platform/win/window.h"
#include "tests/e2e/online_harness.h"

namespace {

namespace fs = std::filesystem;
using namespace lumbra::mainclient;
using Clock = std::chrono::steady_clock;

// With 2000 sorted samples the 99th percentile is index 1980, which leaves 19 samples above it.
constexpr int kRounds = 2000;

// Builds the whole chain for one iteration, then times each ping by its own clock pair. The
// results go out as counters, because the framework's own time also covers the setup and teardown.
void BM_OnlinePing(benchmark::State& state)
{
    for (auto _ : state) {
        // Declared first, so it is destroyed after the peer and the link, which work with files in
        // its folder.
        win::desk::PrivateDesktop desktop(false);
        const fs::path dir = fs::path(desktop.Folder()) / "online";
        fs::create_directories(dir / "crypt");
        fs::create_directories(dir / "windows");
        fs::create_symlink(RELAY, dir / "crypt" / "Varnek");
        ::setenv("WIN_WINDIR", (dir / "windows").c_str(), 1);
        const fs::path home = fs::current_path();
        fs::current_path(dir);
        // Boxes go to stderr and are answered at once, so none waits for a click in an unattended
        // run.
        SetBoxFunction([](win::HWND, const char* text, const char* caption, win::UINT) {
            std::fprintf(stderr, "box %s: %s\n", caption, text);
            return 1;
        });
        win::WSADATA data;
        win::WSAStartup(win::MAKEWORD(1, 1), &data);
        // Port 0 leaves the choice of port to the server, so it must be running before its actual
        // port can be written to the Relay section.
        peertest::ServerProcess peer({LUMBRA_SERVER, "--db", (dir / "casino.db").string(), "--port", "0"}, 1);
        win::WritePrivateProfileString("Online", "RelayPort", std::to_string(e2e::online::FreePort()).c_str(),
                                       "LBCASINO.INI");
        win::WritePrivateProfileString("Relay", "Server",
                                       ("127.0.0.1:" + std::to_string(peer.ports["lumbra-server"])).c_str(),
                                       "LBCASINO.INI");
        auto side = std::make_unique<ModuleLinkSide>();
        win::HWND main = e2e::online::MakeMainWindow(*side);
        side->serverMode = ONLINE;
        side->mode = MAINCOMMUNICATE;
        side->RegisterSocketMessages();
        // The link counts as up only when the client state reads connected, so pumping goes on
        // after SetupLinks has succeeded.
        if (!side->SetupLinks(main) ||
            !e2e::online::PumpUntil(
                *side, [&] { return side->fromMainClient2ClientState == MAINCLIENT2CLIENTCONNECTED; }, 10000,
                1)) {
            state.SkipWithError("no connection through the relay");
            return;
        }
        lumbra::MessageChannel& ch = side->ServerChannel();
        std::vector<double> us;
        us.reserve(kRounds);
        // One ping is in flight at a time, so the figures are latency without queueing behind
        // earlier pings.
        for (int i = 0; i < kRounds; ++i) {
            const auto start = Clock::now();
            ch.BeginPacket();
            ch.AddCommand("ping");
            if (!ch.Send() || !e2e::online::PumpUntil(
                                  *side, [&] { return ch.IsHolding() == 1; }, 10000, 1)) {
                state.SkipWithError("ping went unanswered");
                break;
            }
            // The held answer is released before the clock is read, so the release is part of the
            // measured trip.
            ch.ReleasePacket();
            us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        }
        std::sort(us.begin(), us.end());
        // After a failed ping the trips gathered so far are still used; with none there is no
        // element to index.
        if (!us.empty()) {
            state.counters["median_us"] = us[us.size() / 2];
            state.counters["p99_us"] = us[us.size() * 99 / 100];
            state.counters["pings"] = static_cast<double>(us.size());
        }
        // The sockets close before WSACleanup, and the current link is cleared before its window
        // goes.
        side->CloseSockets();
        side->StopRelay();
        e2e::online::CurrentLink() = nullptr;
        win::DestroyWindow(main);
        win::WSACleanup();
        fs::current_path(home);
    }
}
BENCHMARK(BM_OnlinePing)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
