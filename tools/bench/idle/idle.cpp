// The real main client and the real Black Jack module on a private desktop (headless
// backend, real clocks), left alone: the share of one core each uses per second of wall
// time at the intro, in the lobby, hidden while the module plays and at an idle table,
// each over 10 s; and the time from the click on the lobby's slot to the table's first
// picture on the screen (median of 10 starts). The settings are a new player's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lumbra/bj/layout.h"
#include "lumbra/mainclient/layout.h"
#include "platform/desktop/automation.h"
#include "platform/desktop/private_desktop.h"
#include "platform/gdi/screenshot.h"

namespace {

namespace fs = std::filesystem;
namespace L = lumbra::mainclient::layout;
namespace B = lumbra::bj::layout;
using Clock = std::chrono::steady_clock;

constexpr int kMeasureSeconds = 10;
constexpr int kStarts = 10;

bool WaitFor(const std::function<bool()>& pred, int ms)
{
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
}

// User and system time of every thread of the process, in seconds.
std::optional<double> CpuSeconds(win::DWORD pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i < 14; ++i)
        rest >> field;
    unsigned long long utime = 0, stime = 0;
    if (!(rest >> utime >> stime))
        return std::nullopt;
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The share of a core each process used over the coming seconds, in percent.
std::vector<double> CpuPercent(const std::vector<win::DWORD>& pids)
{
    std::vector<std::optional<double>> before;
    for (win::DWORD pid : pids)
        before.push_back(CpuSeconds(pid));
    const auto t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(kMeasureSeconds));
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    std::vector<double> out;
    for (std::size_t i = 0; i < pids.size(); ++i) {
        const auto after = CpuSeconds(pids[i]);
        out.push_back(before[i] && after ? 100.0 * (*after - *before[i]) / wall : -1);
    }
    return out;
}

struct Session {
    std::unique_ptr<win::desk::PrivateDesktop> desktop;
    win::desk::PrivateDesktop::Program main;
    win::HWND lobby = nullptr;
    std::string install;
};

win::desk::Automation& Auto(Session& s)
{
    return s.desktop->Auto();
}

std::optional<win::desk::WindowInfo> Find(Session& s, const std::string& title)
{
    for (auto& w : Auto(s).List(false))
        if (w.title == title || w.cls == title)
            return w;
    return std::nullopt;
}

bool Visible(Session& s, win::HWND hwnd)
{
    for (const auto& w : Auto(s).List(false))
        if (w.hwnd == hwnd)
            return w.visible;
    return false;
}

// The table shows its picture: a fifth of the window (the 640x480 table centred in a
// maximized window is two fifths) is no longer the one colour it opens with.
bool ShowsPicture(Session& s, win::HWND hwnd)
{
    win::Surface shot;
    if (!win::LoadPng(Auto(s).Capture(hwnd), shot) || shot.pixels.empty())
        return false;
    const auto blank = std::count(shot.pixels.begin(), shot.pixels.end(), shot.pixels.front());
    return static_cast<std::size_t>(shot.pixels.size() - static_cast<std::size_t>(blank)) * 5 >=
           shot.pixels.size();
}

// A click at (x, y) of the main client's 640x480 picture, which stands centred in its window.
bool ClickPicture(Session& s, int x, int y)
{
    win::Surface shot;
    if (!win::LoadPng(Auto(s).Capture(s.lobby), shot))
        return false;
    return Auto(s).Click(s.lobby, (shot.width - 640) / 2 + x, (shot.height - 480) / 2 + y);
}

bool ClickSlot(Session& s)
{
    // A click on an inactive window only activates it.
    Auto(s).Activate(s.lobby);
    const L::ButtonRow& slot = L::kLobbyButtons[L::kRowFirstSlot];
    return ClickPicture(s, slot.x + slot.w / 2, slot.y + slot.h / 2);
}

// Exit on the table, answered by the box policy, and the lobby back.
bool LeaveTable(Session& s, win::HWND table)
{
    const lumbra::ButtonRow& r = B::kButtons[B::kRowExit];
    win::Surface shot;
    if (!win::LoadPng(Auto(s).Capture(table), shot))
        return false;
    const int x = (shot.width - 640) / 2 + r[lumbra::kBtnX] + r[lumbra::kBtnWidth] / 2;
    const int y = (shot.height - 480) / 2 + r[lumbra::kBtnY] + r[lumbra::kBtnHeight] / 2;
    for (int i = 0; i < 20; ++i) {
        Auto(s).Click(table, x, y);
        if (WaitFor([&] { return !Find(s, "Black Jack") && Visible(s, s.lobby); }, 500))
            return true;
    }
    return false;
}

bool Start(Session& s, benchmark::State& state)
{
    // Every box is answered with its first button: the missing cashier's note, Exit's
    // question.
    ::setenv("WIN_MSGBOX", "first", 1);
    s.desktop = std::make_unique<win::desk::PrivateDesktop>(false);
    s.install = (fs::path(s.desktop->Folder()) / "install").string();
    fs::create_directories(s.install);
    fs::copy(fs::path(DIST) / "res", fs::path(s.install) / "res", fs::copy_options::recursive);
    fs::create_directories(fs::path(s.install) / "GAMES");
    for (const char* folder : {"bj", "wav", "midi"})
        if (fs::exists(fs::path(DIST) / "GAMES" / folder))
            fs::copy(fs::path(DIST) / "GAMES" / folder, fs::path(s.install) / "GAMES" / folder,
                     fs::copy_options::recursive);
    s.main = s.desktop->Start(std::string(DIST) + "/mainclient", {}, s.install, 1);
    s.lobby = Auto(s).Wait("MainClientWindowClass", 10000);
    if (!s.lobby) {
        state.SkipWithError("the main client did not start");
        return false;
    }
    return true;
}

void BM_Idle(benchmark::State& state)
{
    for (auto _ : state) {
        Session s;
        if (!Start(s, state))
            return;
        // The intro comes after the welcome sound.
        std::this_thread::sleep_for(std::chrono::seconds(4));
        state.counters["intro_pct"] = CpuPercent({s.main.pid})[0];

        ClickPicture(s, L::kIntroOffline.x + 10, L::kIntroOffline.y + 10);
        std::this_thread::sleep_for(std::chrono::seconds(2));
        state.counters["lobby_pct"] = CpuPercent({s.main.pid})[0];

        std::vector<double> starts;
        std::vector<double> hidden, table;
        for (int i = 0; i < kStarts; ++i) {
            const auto clicked = Clock::now();
            if (!ClickSlot(s)) {
                state.SkipWithError("the slot could not be clicked");
                return;
            }
            std::optional<win::desk::WindowInfo> bj;
            if (!WaitFor(
                    [&] { return (bj = Find(s, "Black Jack")) && bj->visible && ShowsPicture(s, bj->hwnd); },
                    10000)) {
                for (const auto& w : Auto(s).List(false))
                    std::fprintf(stderr, "window %s \"%s\" %s\n", w.cls.c_str(), w.title.c_str(),
                                 w.visible ? "visible" : "hidden");
                if (auto log = Auto(s).Log(s.main.pid, false))
                    for (const auto& e : *log)
                        std::fprintf(stderr, "%s: %s\n", e.kind.c_str(), e.text.c_str());
                const auto png = Auto(s).Capture(s.lobby);
                std::ofstream("idle-failed.png", std::ios::binary)
                    .write(reinterpret_cast<const char*>(png.data()),
                           static_cast<std::streamsize>(png.size()));
                state.SkipWithError("the Black Jack table did not show");
                return;
            }
            starts.push_back(std::chrono::duration<double, std::milli>(Clock::now() - clicked).count());
            // The table settles (the deal of the opening, the chips) before it is measured.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            if (i == 0) {
                const auto pct = CpuPercent({s.main.pid, bj->pid});
                hidden.push_back(pct[0]);
                table.push_back(pct[1]);
            }
            if (!LeaveTable(s, bj->hwnd)) {
                state.SkipWithError("the table did not close");
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        std::sort(starts.begin(), starts.end());
        state.counters["hidden_pct"] = hidden.front();
        state.counters["table_pct"] = table.front();
        state.counters["start_ms_median"] = starts[starts.size() / 2];
        state.counters["start_ms_max"] = starts.back();
        s.desktop->Kill(s.main);
    }
}
BENCHMARK(BM_Idle)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
