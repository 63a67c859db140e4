// Per-message cost of the queues: posted-message throughput and in-process
// SendMessage latency (goal: under 1 us each).
#include <benchmark/benchmark.h>

#include "platform/win/user.h"

namespace {

using namespace win;

// Each WM_USER gives back the running count plus wParam, so the third one sent with wParam 1
// returns 4. Any other message gets 0.
LRESULT CountProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    static LRESULT n = 0;
    return msg == WM_USER ? ++n + static_cast<LRESULT>(wParam) : 0;
}

HWND BenchWindow()
{
    // Registered and created on the first call only. Both benchmarks and their repeated runs share
    // this one window.
    static HWND hwnd = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = CountProc;
        wc.lpszClassName = "MsgLoopBench";
        RegisterClass(&wc);
        return CreateWindowEx(0, "MsgLoopBench", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                              nullptr);
    }();
    return hwnd;
}

void BM_PostAndDispatch(benchmark::State& state)
{
    HWND hwnd = BenchWindow();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The whole batch is queued before any of it is taken, so the queue grows to the batch
        // size.
        for (int i = 0; i < batch; ++i)
            PostMessage(hwnd, WM_USER, static_cast<WPARAM>(i), 0);
        MSG m;
        // PeekMessage returns false on an empty queue, which ends the pass; GetMessage would block
        // there.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessage(&m);
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostAndDispatch)->Arg(1)->Arg(100);

void BM_SendMessage(benchmark::State& state)
{
    HWND hwnd = BenchWindow();
    for (auto _ : state)
        benchmark::DoNotOptimize(SendMessage(hwnd, WM_USER, 1, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendMessage);

} // namespace

BENCHMARK_MAIN();
