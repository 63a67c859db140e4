/*
 * Turns an 8-bit bitmap into a HitMap and finds the byte under a screen point. ParseHitMap checks
 * the header against the file's size before it copies the rows, and HitMapLookup relies on that,
 * testing only column and row.
 */
#include "lumbra/framework/HitMap.h"

#include <algorithm>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/FileBytes.h"

namespace lumbra {

std::unique_ptr<HitMap> LoadHitMap(const char* file)
{
    auto bytes = ReadFileBytes(file);
    if (!bytes)
        return nullptr;
    return ParseHitMap(*bytes);
}

std::unique_ptr<HitMap> ParseHitMap(std::span<const uint8_t> file)
{
    constexpr std::size_t kHeaders = 14 + 40;
    if (file.size() < kHeaders || file[0] != 0x42 || file[1] != 0x4D)
        return nullptr;
    const uint32_t offBits = bytes::GetU32(file, 10);
    const uint32_t infoSize = bytes::GetU32(file, 14);
    const int32_t width = bytes::GetI32(file, 18);
    const int32_t height = bytes::GetI32(file, 22);
    const int bitCount = file[28] | file[29] << 8;
    // The upper limit lets both sizes fit the int16 fields they are cast to below.
    if (infoSize == 12 || bitCount != 8 || width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    auto map = std::make_unique<HitMap>();
    map->width = static_cast<int16_t>(width);
    map->height = static_cast<int16_t>(height);
    const std::size_t need = map->Stride() * static_cast<std::size_t>(height);
    // The offset is compared with the size first, since the unsigned subtraction would wrap for an
    // offset past the end.
    if (offBits < kHeaders || offBits > file.size() || file.size() - offBits < need)
        return nullptr;
    map->rows.assign(file.begin() + offBits, file.begin() + offBits + static_cast<std::ptrdiff_t>(need));
    return map;
}

int HitMapLookup(const HitMap* map, int x, int y)
{
    if (!map)
        return -1;
    const long column = (static_cast<long>(x) - map->x0) / 2;
    const long row = (static_cast<long>(y) - map->y0) / 2;
    if (column < 0 || row < 0 || column >= map->width || row >= map->height)
        return -1;
    // Rows are stored bottom-up: with y0 0 and height 240, screen y 5 is row 2, read from stored
    // row 237.
    return map->rows[static_cast<std::size_t>(map->height - row - 1) * map->Stride() +
                     static_cast<std::size_t>(column)];
}

void FreeHitMap(std::unique_ptr<HitMap>& map)
{
    map.reset();
}

} // namespace lumbra
