// Packets relayed OFFLINE through the real main client: a stand-in module sends each
// packet on its client channel, the main client hands it to the module's server channel,
// the stand-in's echo server answers and the main client hands the answer back. The
// figure is the median round trip of one packet. Beside it, measured in the same run, the
// median round trip of a bare ping-pong between two processes over a Unix socket pair:
// the relay's packet makes four such hops (goal: within four times the baseline).
#include <benchmark/benchmark.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "lumbra/mainclient/layout.h"
#include "platform/desktop/automation.h"
#include "platform/desktop/private_desktop.h"
#include "platform/kernel/process.h"

namespace {

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;

constexpr int kRounds = 2000;

void AddStandin(const fs::path& games, const std::string& folder, const std::string& exe,
                const std::string& cfg)
{
    fs::create_directories(games / folder);
    fs::copy_file(STANDIN, games / folder / exe, fs::copy_options::overwrite_existing);
    std::ofstream(games / folder / "mod.inf")
        << "name:" << folder << "\r\nloadstring:x\r\nversion:1.0\r\nexefile:" << exe
        << ".exe\r\nid:1\r\nidstring:" << folder << "\r\n";
    std::ofstream(games / folder / "standin.cfg") << cfg;
}

// The median round trip in microseconds of `rounds` small messages between this process and
// a forked echo over a socket pair; negative when the pair cannot be made.
double UnixPingPongMedianUs(int rounds)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child < 0)
        return -1;
    char buf[64];
    if (child == 0) {
        close(fds[0]);
        for (;;) {
            const ssize_t n = read(fds[1], buf, sizeof buf);
            if (n <= 0 || write(fds[1], buf, static_cast<size_t>(n)) != n)
                _exit(0);
        }
    }
    close(fds[1]);
    const char msg[] = "command=ECHO&round=1000";
    std::vector<double> trips;
    trips.reserve(static_cast<size_t>(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (write(fds[0], msg, sizeof msg) != static_cast<ssize_t>(sizeof msg))
            break;
        size_t got = 0;
        while (got < sizeof msg) {
            const ssize_t n = read(fds[0], buf + got, sizeof msg - got);
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        if (got < sizeof msg)
            break;
        trips.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    close(fds[0]);
    waitpid(child, nullptr, 0);
    if (trips.empty())
        return -1;
    std::sort(trips.begin(), trips.end());
    return trips[trips.size() / 2];
}

bool WaitFor(const std::function<bool()>& pred, int seconds)
{
    for (int i = 0; i < seconds * 100; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return pred();
}

void BM_OfflineRelayRoundTrip(benchmark::State& state)
{
    for (auto _ : state) {
        auto desktop = std::make_unique<win::desk::PrivateDesktop>(false);
        const fs::path install = fs::path(desktop->Folder()) / "install";
        fs::create_directories(install / "GAMES");
        fs::copy(fs::path(DIST) / "res", install / "res", fs::copy_options::recursive);
        AddStandin(install / "GAMES", "relay", "standin", "rounds " + std::to_string(kRounds) + "\n");
        // Not maximized, so that the picture sits at the client area's corner; no sound
        // effects or music.
        const char cfg[10] = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
        std::ofstream(install / "Rududa.cfg", std::ios::binary).write(cfg, sizeof cfg);
        // A cashier, so that the module scan shows no box.
        AddStandin(install / "GAMES", "cashier", "cashier", "");
        auto main =
            desktop->Start(std::string(DIST) + "/mainclient", {}, install.string(), win::SW_SHOWNORMAL);
        auto& a = desktop->Auto();
        win::HWND w = a.Wait("MainClientWindowClass", 10000);
        if (!w) {
            state.SkipWithError("the main client did not start");
            return;
        }
        // The intro comes after the welcome sound; the lobby right after the click.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        a.Click(w, L::kIntroOffline.x + 10, L::kIntroOffline.y + 10);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
        a.Click(w, slot.x + slot.w / 2, slot.y + slot.h / 2);
        const fs::path rounds = install / "GAMES" / "relay" / "rounds.txt";
        if (!WaitFor([&] { return fs::exists(rounds) && fs::file_size(rounds) > 0; }, 60)) {
            for (const auto& info : a.List(false))
                std::fprintf(stderr, "window %s \"%s\" %s\n", info.cls.c_str(), info.title.c_str(),
                             info.visible ? "visible" : "hidden");
            if (auto log = a.Log(main.pid, false))
                for (const auto& e : *log)
                    std::fprintf(stderr, "%s: %s\n", e.kind.c_str(), e.text.c_str());
            desktop->Kill(main);
            state.SkipWithError("no round trips measured");
            return;
        }
        long median = 0, count = 0;
        long legs[5] = {};
        std::ifstream(rounds) >> median >> count >> legs[0] >> legs[1] >> legs[2] >> legs[3] >> legs[4];
        desktop->Kill(main);
        const double baseline = UnixPingPongMedianUs(kRounds);
        state.counters["median_us"] = static_cast<double>(median);
        state.counters["packets"] = static_cast<double>(count);
        state.counters["unix_pingpong_us"] = baseline;
        // The legs' medians: the send call, main client to the server channel, the echo's
        // wait, the echo's send call, main client back to the client channel.
        const char* names[5] = {"send_us", "to_server_us", "echo_wait_us", "echo_send_us", "to_client_us"};
        for (int i = 0; i < 5; ++i)
            state.counters[names[i]] = static_cast<double>(legs[i]);
        if (baseline > 0)
            state.counters["ratio"] = static_cast<double>(median) / baseline;
    }
}
BENCHMARK(BM_OfflineRelayRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
