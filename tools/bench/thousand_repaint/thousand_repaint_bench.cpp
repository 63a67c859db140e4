// The full repaint of the 1000 table in the middle of a trick (phase 8): every picture
// and card loaded from its file, copied and released per draw, as the program does.
// Goal: a median under 10 ms, so a click answers at once. BM_LoadOnly loads and releases
// the same bitmaps without drawing them: its median over the repaint's is the share
// spent loading bitmaps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <set>
#include <vector>

#include "games/thousand/App.h"
#include "games/thousand/RecordingSurface.h"
#include "games/thousand/Resources.h"
#include "games/thousand/View.h"
#include "games/thousand/thousand_layout.h"

namespace {

using namespace afx;
namespace L = thousand::layout;

class BenchApp : public CWinApp {
public:
    BenchApp() : CWinApp("1000") {}
};

// A deal in its third trick: seven cards left to the human, the computers' hands, two
// cards on the table and a trump.
void MidTrick(thousand::GameState& g)
{
    for (int c = 0; c < thousand::kCardCount; ++c)
        g.cardState[static_cast<size_t>(c)] = c < 6 ? thousand::kHuman : c < 12 ? 1 : c < 18 ? 2 : 9;
    g.cardState[12] = 4;
    g.cardState[6] = 5;
    g.phase = thousand::HumanPlays;
    g.gameStarted = 1;
    g.declarer = 1;
    g.leader = 1;
    g.trickCount = 3;
    g.trump = 2;
    g.announcedTrump = 2;
    g.rowCount = 2;
    g.totals = {{0, 0, 0}, {120, -100, 40}, {200, -100, 100}};
    g.marks = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
}

struct Table {
    win::ResourceTable resources = thousand::MakeResourceTable(
        (std::filesystem::path(THOUSAND_DIR) / thousand::kResourceFolder).string());
    BenchApp app;
    thousand::CMy1000View* view = nullptr;
    Table()
    {
        win::SetResourceTable(&resources);
        app.AddDocTemplate(thousand::MakeDocTemplate());
        CCommandLineInfo info;
        app.ProcessShellCommand(info);
        view =
            dynamic_cast<thousand::CMy1000View*>(dynamic_cast<CFrameWnd*>(app.m_pMainWnd)->GetActiveView());
        MidTrick(view->Game().State());
    }
    ~Table()
    {
        if (app.m_pMainWnd)
            app.m_pMainWnd->DestroyWindow();
    }
    // The bitmaps one repaint loads, in order.
    std::vector<int> LoadedIds()
    {
        thousand::RecordingSurface rec;
        thousand::LcgRandom rnd(1);
        thousand::ThousandGame copy(rec, rnd);
        copy.State() = view->Game().State();
        copy.RepaintAll();
        std::vector<int> ids;
        using Kind = thousand::RecordingSurface::Kind;
        for (const auto& call : rec.Calls()) {
            if (call.kind == Kind::Picture)
                ids.push_back(L::PictureResource(call.args[6]));
            else if (call.kind == Kind::Card)
                ids.push_back(call.args[1] == 1 ? L::kCardLitResource[static_cast<size_t>(call.args[0])]
                                                : L::kCardFaceResource[static_cast<size_t>(call.args[0])]);
            else if (call.kind == Kind::Hand)
                for (size_t i = 3; i < call.args.size(); ++i)
                    ids.push_back(call.args[1] == 0 ||
                                          (call.args[1] == 1 && (call.args[0] == 1 || call.args[0] == 2))
                                      ? L::kCardBackResource
                                      : L::kCardFaceResource[static_cast<size_t>(call.args[i])]);
        }
        return ids;
    }
};

void BM_RepaintMidTrick(benchmark::State& state)
{
    Table t;
    for (auto _ : state)
        t.view->Game().RepaintAll();
}
BENCHMARK(BM_RepaintMidTrick)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_LoadOnly(benchmark::State& state)
{
    Table t;
    std::vector<int> ids = t.LoadedIds();
    state.counters["bitmaps"] = static_cast<double>(ids.size());
    for (auto _ : state) {
        for (int id : ids) {
            CBitmap b;
            benchmark::DoNotOptimize(b.LoadBitmap(static_cast<UINT>(id)));
        }
    }
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
