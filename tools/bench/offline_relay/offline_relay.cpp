// Packets relayed OFFLINE through the real main client: a stand-in module sends each
// packet on its client channel, the main client hands it to the module's server channel,
// the stand-in's echo server answers and the main client hands the answer back. The
// figure is the median round trip of one packet (goal: under 200 us).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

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
        std::ifstream(rounds) >> median >> count;
        state.counters["median_us"] = static_cast<double>(median);
        state.counters["packets"] = static_cast<double>(count);
        desktop->Kill(main);
    }
}
BENCHMARK(BM_OfflineRelayRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
