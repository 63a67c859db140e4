// One animated tick of the spin timer (the ring and the wheel stepped and painted, the
// ball drawn) and one redraw of the bet area with a stake on every spot, on the table's
// own pictures and animations. Goal: medians under 3 ms, far inside the 75 ms tick.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "corvel/casino/wire/RecordFile.h"
#include "corvel/vetrel/App.h"
#include "corvel/vetrel/Resources.h"
#include "corvel/vetrel/View.h"

namespace {

using namespace afx;
namespace fs = std::filesystem;

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp("vetrel") {}
};

struct Table {
    fs::path dir = fs::temp_directory_path() / "vetrel-tick-bench";
    win::ResourceTable resources = vetrel::res::MakeResourceTable();
    BenchApp app;
    vetrel::CVetrelView* view = nullptr;
    Table()
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string records = (dir / "VIRU.LMG").string();
        corvel::CRecordFile(records).Create("guest", "1000", "100000", "", "");
        fs::current_path(VETREL_DIR);
        resources.assetFolder = VETREL_DIR;
        win::SetResourceTable(&resources);
        vetrel::CVetrelView::ProtocolFactory() = [records] {
            return std::make_unique<vetrel::TableProtocol>("/NAME:guest /STLNE /PATH:" + records);
        };
        app.AddDocTemplate(vetrel::MakeDocTemplate());
        CCommandLineInfo info;
        app.ProcessShellCommand(info);
        auto* frame = dynamic_cast<vetrel::CMainFrame*>(app.m_pMainWnd);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
        view = dynamic_cast<vetrel::CVetrelView*>(frame->GetActiveView());
        // Sounds off: the tick's work is the drawing.
        frame->switches.sound = false;
    }
    ~Table()
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir);
    }
};

void BM_AnimatedTick(benchmark::State& state)
{
    Table t;
    // A spin whose answer has not come: the ticks go on without an end.
    t.view->table->result = -1;
    t.view->spinTicks = 1;
    {
        CClientDC dc(t.view);
        t.view->wheel.Start(dc);
        t.view->ring.Start(dc);
    }
    for (auto _ : state)
        t.view->SendMessage(WM_TIMER, vetrel::kBallTimer, 0);
    state.counters["loaded"] = t.view->wheel.IsLoaded() && t.view->ring.IsLoaded();
}
BENCHMARK(BM_AnimatedTick)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// A stake on every spot: $1 each (one chip a spot; the table's maximum of $100 keeps a
// real layout below this), and $1234 each (nine chips a spot) for the worst a stack draws.
void DrawStakes(benchmark::State& state, int32_t stake)
{
    Table t;
    for (int s = 1; s <= vetrel::kSpots; ++s)
        t.view->board.stakes[static_cast<size_t>(s)] = stake;
    CClientDC dc(t.view);
    for (auto _ : state)
        t.view->DrawStakes(&dc);
}
void BM_DrawStakesEverySpot(benchmark::State& state)
{
    DrawStakes(state, 1);
}
void BM_DrawStakesNineChipsEverySpot(benchmark::State& state)
{
    DrawStakes(state, 1234);
}
BENCHMARK(BM_DrawStakesEverySpot)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_DrawStakesNineChipsEverySpot)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
