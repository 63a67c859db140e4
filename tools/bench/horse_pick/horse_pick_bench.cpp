// One pick of a race as the window draws it: the lane erase tile over the horse, its next
// gallop frame 4 pixels on, and the drawing presented. Goal: under 100 µs median, so that
// only the speed delay paces a Fast race.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include "games/horse/HorseApp.h"
#include "games/horse/HorseWindow.h"
#include "games/horse/horse_layout.h"
#include "platform/gdi/gdi.h"

namespace {

namespace L = horse::layout;

void BM_Pick(benchmark::State& state)
{
    if (chdir(HORSE_DIR) != 0) {
        state.SkipWithError("no run-time tree");
        return;
    }
    horse::InstallResources(HORSE_DIR "/res");
    horse::THorseWindow window(nullptr, "Hoofrun V1.3");
    if (!window.Create()) {
        state.SkipWithError("no window");
        return;
    }
    win::ShowWindow(window.GetHandle(), win::SW_SHOW);
    horse::HorseScreen& screen = window.Screen();
    int32_t h = 1, frame = 1, x = L::kStartX;
    for (auto _ : state) {
        screen.EraseHorse(h, x);
        frame = frame % 4 + 1;
        x = x + L::kRaceStep >= L::kFinishX ? L::kStartX : x + L::kRaceStep;
        screen.DrawHorse(h, frame, x);
        win::GdiFlush();
        h = h % horse::kHorses + 1;
    }
}
BENCHMARK(BM_Pick)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

// The layer's entry point; the benchmark makes its window itself.
int OwlMain(int, char*[])
{
    return 0;
}

BENCHMARK_MAIN();
