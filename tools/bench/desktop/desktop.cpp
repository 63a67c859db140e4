// Calls between two processes on a private desktop: a SendMessage round trip and a
// WM_COPYDATA of 1 KB, median and 99th percentile per call (goal: median under 50 us,
// p99 under 500 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "platform/desktop/private_desktop.h"
#include "platform/desktop/tests/peer_messages.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace {

using namespace win;
using Steady = std::chrono::steady_clock;

struct Peer {
    std::unique_ptr<desk::PrivateDesktop> desktop;
    HWND window = nullptr;
    HWND self = nullptr;
};

// The desktop and the peer process are started on the first call and then shared by the
// benchmarks, so the start stays outside their timed loops.
Peer& ThePeer()
{
    static Peer p = [] {
        Peer p;
        p.desktop = std::make_unique<desk::PrivateDesktop>(false);
        p.desktop->Start(DESK_PEER);
        // Waits up to 10 seconds for the peer's window; the two message benchmarks skip with an
        // error when the handle is null.
        p.window = p.desktop->Auto().Wait(desktest::kPeerClass, 10000);
        WNDCLASS wc;
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "DesktopBench";
        RegisterClass(&wc);
        // A window of this process, there to be named as the sender in WM_COPYDATA.
        p.self = CreateWindow("DesktopBench", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        return p;
    }();
    return p;
}

// Times each call by itself, because the library's mean would hide the slow tail.
template <class Fn> void Timed(benchmark::State& state, Fn fn)
{
    std::vector<double> us;
    // Room for 65,536 samples, more than the 20,000 iterations used here, so the vector does not
    // grow during the run.
    us.reserve(1 << 16);
    for (auto _ : state) {
        auto t0 = Steady::now();
        fn();
        us.push_back(std::chrono::duration<double, std::micro>(Steady::now() - t0).count());
    }
    if (us.empty())
        return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // With 20,000 sorted samples the median is at index 10,000 and the 99th percentile at index
    // 19,800.
    state.counters["p99_us"] = us[std::min(us.size() - 1, us.size() * 99 / 100)];
}

void BM_CrossProcessSendMessage(benchmark::State& state)
{
    Peer& p = ThePeer();
    if (!p.window) {
        state.SkipWithError("the peer did not start");
        return;
    }
    Timed(state, [&] { benchmark::DoNotOptimize(SendMessage(p.window, desktest::kNegative, 0, 0)); });
}
BENCHMARK(BM_CrossProcessSendMessage)->Iterations(20000)->UseRealTime();

void BM_CrossProcessCopyData1K(benchmark::State& state)
{
    Peer& p = ThePeer();
    if (!p.window) {
        state.SkipWithError("the peer did not start");
        return;
    }
    std::vector<char> bytes(1024, 'x');
    // Points into bytes without copying; both outlive the loop, and SendMessage returns only after
    // the message was handled.
    COPYDATASTRUCT cds{0, static_cast<DWORD>(bytes.size()), bytes.data()};
    Timed(state, [&] {
        benchmark::DoNotOptimize(SendMessage(p.window, WM_COPYDATA, reinterpret_cast<WPARAM>(p.self),
                                             reinterpret_cast<LPARAM>(&cds)));
    });
}
BENCHMARK(BM_CrossProcessCopyData1K)->Iterations(20000)->UseRealTime();

// A question to the service alone, for comparison.
void BM_ServiceRoundTrip(benchmark::State& state)
{
    // Makes sure the desktop is started when a filter runs this benchmark alone; the peer's window
    // is not needed.
    ThePeer();
    Timed(state, [&] { benchmark::DoNotOptimize(GetForegroundWindow()); });
}
BENCHMARK(BM_ServiceRoundTrip)->Iterations(20000)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
