// A Lumbra-style frame: 50 dirty rectangles composed into a 640x480 8-bit picture and
// presented through the selected palette (DIB_PAL_COLORS, identity indices) onto a
// window's 32-bit surface. Goal: under 1 ms per frame. Next to it, the whole-screen
// 8-to-32-bit conversion per megapixel and a plain memcpy of the same output bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/win/dc_registry.h"

namespace {

using namespace win;

constexpr int kW = 640, kH = 480, kStride = 640;

// Holds what a frame needs: the target surface with its DC and palette, the 8-bit picture, and the
// sprites with their places. The DC is registered with the address of the surface member, so a
// Scene must stay where it was built.
struct Scene {
    Surface surface;
    HDC dc = nullptr;
    HPALETTE palette = nullptr;
    std::vector<uint8_t> header;  // 40-byte header + 256 16-bit indices
    std::vector<uint8_t> picture; // bottom-up 8-bit rows
    std::vector<uint8_t> sheet;   // a sprite sheet of the same size
    struct Rect {
        int x, y, w, h, sx, sy;
    };
    std::vector<Rect> rects;

    Scene()
    {
        surface.Resize(kW, kH);
        WindowDcTarget info;
        info.hwnd = MakeHandle<HWND>(1, 1);
        info.surface = &surface;
        dc = RegisterWindowDc(info);
        // A LOGPALETTE laid out by hand: a 2-byte version, a 2-byte entry count and 4 bytes per
        // entry. The words are little-endian, so byte 1 set to 3 gives version 0x300 and byte 3
        // set to 1 gives 256.
        std::vector<uint8_t> lp(4 + 4 * 256);
        lp[1] = 3;
        lp[3] = 1; // 256 entries
        for (int i = 0; i < 256; ++i) {
            // Red, green and blue of entry i, the flags left 0; entry 100 becomes 100, 155 and 188
            // (700 modulo 256).
            lp[static_cast<size_t>(4 + 4 * i)] = static_cast<uint8_t>(i);
            lp[static_cast<size_t>(5 + 4 * i)] = static_cast<uint8_t>(255 - i);
            lp[static_cast<size_t>(6 + 4 * i)] = static_cast<uint8_t>(i * 7);
        }
        palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(lp.data()));
        SelectPalette(dc, palette, FALSE);
        header.assign(40 + 512, 0);
        BITMAPINFOHEADER h;
        h.biSize = 40;
        h.biWidth = kW;
        // A positive height means the rows are stored bottom-up, which the row arithmetic in the
        // benchmarks relies on.
        h.biHeight = kH;
        h.biPlanes = 1;
        h.biBitCount = 8;
        std::memcpy(header.data(), &h, sizeof h);
        // Writes the low byte of each 16-bit index, the high byte staying 0, so pixel value i
        // selects palette entry i.
        for (int i = 0; i < 256; ++i)
            header[static_cast<size_t>(40 + 2 * i)] = static_cast<uint8_t>(i);
        picture.assign(kStride * kH, 0);
        sheet.resize(kStride * kH);
        // The fixed seed gives each Scene the same sheet and rectangles, which keeps runs
        // comparable.
        std::mt19937 rng(7);
        for (auto& b : sheet)
            b = static_cast<uint8_t>(rng());
        for (int i = 0; i < 50; ++i) {
            // Sides are 16 to 79 pixels, and the positions are drawn modulo what remains, so both
            // source and target lie inside 640x480.
            int w = 16 + static_cast<int>(rng() % 64), hh = 16 + static_cast<int>(rng() % 64);
            rects.push_back(Rect{static_cast<int>(rng() % (kW - w)), static_cast<int>(rng() % (kH - hh)), w,
                                 hh, static_cast<int>(rng() % (kW - w)),
                                 static_cast<int>(rng() % (kH - hh))});
        }
    }
    ~Scene()
    {
        // The DC goes first, since the palette is still selected into it.
        UnregisterWindowDc(dc);
        DeleteObject(palette);
    }
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header.data()); }
};

void BM_Frame50Rects(benchmark::State& state)
{
    Scene s;
    for (auto _ : state) {
        for (const auto& r : s.rects) {
            // Keyed compose (key 0) into the bottom-up picture, then present the rectangle.
            for (int y = 0; y < r.h; ++y) {
                // Turns a top-down row into a bottom-up one: screen row 100 is stored row 379.
                const uint8_t* src = s.sheet.data() + (kH - 1 - (r.sy + y)) * kStride + r.sx;
                uint8_t* dst = s.picture.data() + (kH - 1 - (r.y + y)) * kStride + r.x;
                for (int x = 0; x < r.w; ++x)
                    if (src[x])
                        dst[x] = src[x];
            }
        }
        // The source y counts from the bottom: a rectangle at y 100, 50 high, starts at 330 and
        // covers stored rows 330 to 379, those composed above.
        for (const auto& r : s.rects)
            StretchDIBits(s.dc, r.x, r.y, r.w, r.h, r.x, kH - r.h - r.y, r.w, r.h, s.picture.data(), s.Info(),
                          DIB_PAL_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(s.surface.pixels.data());
    }
}
BENCHMARK(BM_Frame50Rects)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Convert8to32FullScreen(benchmark::State& state)
{
    Scene s;
    // The picture starts out all zeros; the sheet's random bytes make the conversion look up
    // varied palette entries.
    s.picture = s.sheet;
    for (auto _ : state) {
        StretchDIBits(s.dc, 0, 0, kW, kH, 0, 0, kW, kH, s.picture.data(), s.Info(), DIB_PAL_COLORS, SRCCOPY);
        benchmark::DoNotOptimize(s.surface.pixels.data());
    }
    // An inverted rate is time divided by amount, here seconds per megapixel, with 0.3072
    // megapixels per iteration.
    state.counters["time_per_MP"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Convert8to32FullScreen)->Unit(benchmark::kMicrosecond);

void BM_MemcpySameOutputBytes(benchmark::State& state)
{
    // One 32-bit value per pixel, so each copy moves 1,228,800 bytes, as much as a full screen of
    // output.
    std::vector<uint32_t> a(kW * kH, 1), b(kW * kH);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.counters["time_per_MP"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kW * kH / 1e6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MemcpySameOutputBytes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
