// One card frame of the video poker flip: BackBuffer::DrawRotated of a 53x73 card at each
// angle of a deal flip (40 to 240, then 792 to 992), against a plain opaque DrawSprite of
// the same card. Goal: a rotated frame costs at most twice the plain blit (compare the
// two medians per frame).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "lumbra/framework/BackBuffer.h"
#include "lumbra/framework/Dib.h"

namespace {

constexpr int kCardW = 53, kCardH = 73;
constexpr int kAngles[] = {40, 80, 120, 160, 200, 240, 792, 832, 872, 912, 952, 992};

struct Scene {
    lumbra::Dib picture, sheet;
    lumbra::BackBuffer buffer;
    Scene()
    {
        picture.Create(640, 480);
        sheet.Create(700, 980);
        for (int y = 0; y < 980; ++y)
            for (int x = 0; x < 700; ++x)
                *sheet.PixelAddress(x, y) = static_cast<uint8_t>(x * 7 + y * 3);
        buffer.Create(nullptr, &picture, 640, 480);
    }
};

void BM_RotatedFrame(benchmark::State& state)
{
    Scene s;
    int i = 0;
    for (auto _ : state) {
        const int angle = kAngles[i++ % 12];
        benchmark::DoNotOptimize(
            s.buffer.DrawRotated(156, 268, &s.sheet, 0, 548, kCardW, kCardH, 0, angle, 0));
        s.buffer.Refresh(lumbra::kRefreshSprites);
    }
}
BENCHMARK(BM_RotatedFrame)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_PlainFrame(benchmark::State& state)
{
    Scene s;
    for (auto _ : state) {
        s.buffer.DrawSprite(156, 267, &s.sheet, 0, 548, kCardW, kCardH, lumbra::kOpaque);
        benchmark::ClobberMemory();
        s.buffer.Refresh(lumbra::kRefreshSprites);
    }
}
BENCHMARK(BM_PlainFrame)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
