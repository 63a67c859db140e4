// The hit map: a half-resolution 8-bit index picture whose pixel value is the number of
// the button (the row of the program's button table) under that 2x2 block of the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace lumbra {

struct HitMap {
    int16_t x0 = 0;
    int16_t y0 = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> rows; // bottom-up, each padded to a multiple of 4 bytes

    std::size_t Stride() const { return (static_cast<std::size_t>(width) + 3) & ~std::size_t{3}; }
};

// An 8-bit BMP file whose rows lie at its bits offset; none when the file is missing, is
// not such a bitmap, or holds fewer than stride x height bytes of rows.
std::unique_ptr<HitMap> LoadHitMap(const char* file);
std::unique_ptr<HitMap> ParseHitMap(std::span<const uint8_t> file);
// The button number 0 to 255 at screen point (x, y); -1 outside the map (or without one).
// The halving truncates toward zero, so x = -1 still falls in the first column.
int HitMapLookup(const HitMap* map, int x, int y);
void FreeHitMap(std::unique_ptr<HitMap>& map);

} // namespace lumbra
