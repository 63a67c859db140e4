// Any bytes as a hit-map file: either no map, or a map whose every lookup stays inside
// its rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "lumbra/framework/HitMap.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto map = lumbra::ParseHitMap(std::span<const uint8_t>(data, size));
    if (!map)
        return 0;
    if (map->rows.size() < map->Stride() * static_cast<size_t>(map->height))
        std::abort();
    const int w = map->width * 2, h = map->height * 2;
    const int points[][2] = {{-2, 0}, {-1, -1}, {0, 0}, {w - 1, h - 1}, {w, 0}, {0, h}, {w / 2, h / 2}};
    for (const auto& p : points) {
        const int v = lumbra::HitMapLookup(map.get(), p[0], p[1]);
        if (v < -1 || v > 255)
            std::abort();
    }
    return 0;
}
