// Small .bmp files made in the tests, well formed or broken on purpose.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace corveltest {

struct BmpSpec {
    int width = 1, height = 1, bits = 8;
    std::vector<uint32_t> colours; // 0x00RRGGBB
    uint32_t colorsUsed = 0;       // the header's field (0: the table's size)
    std::vector<uint8_t> rows;     // width bytes per row, top row first (8-bit)
    int truncateBits = 0;          // pixel bytes left out at the end
};

inline void Put(std::vector<uint8_t>& b, uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline std::vector<uint8_t> MakeBmp(const BmpSpec& s)
{
    const int stride = (s.width * s.bits + 31) / 32 * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(stride * s.height), 0);
    if (s.bits == 8)
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                size_t i = static_cast<size_t>(y * s.width + x);
                pixels[static_cast<size_t>((s.height - 1 - y) * stride + x)] =
                    i < s.rows.size() ? s.rows[i] : 0;
            }
    const uint32_t table = static_cast<uint32_t>(s.colours.size()) * 4;
    std::vector<uint8_t> b{'B', 'M'};
    Put(b, 14 + 40 + table + static_cast<uint32_t>(pixels.size()), 4);
    Put(b, 0, 4);
    Put(b, 14 + 40 + table, 4);
    Put(b, 40, 4);
    Put(b, static_cast<uint32_t>(s.width), 4);
    Put(b, static_cast<uint32_t>(s.height), 4);
    Put(b, 1, 2);
    Put(b, static_cast<uint32_t>(s.bits), 2);
    Put(b, 0, 4);
    Put(b, static_cast<uint32_t>(pixels.size()), 4);
    Put(b, 2835, 4);
    Put(b, 2835, 4);
    Put(b, s.colorsUsed ? s.colorsUsed : static_cast<uint32_t>(s.colours.size()), 4);
    Put(b, 0, 4);
    for (uint32_t c : s.colours)
        Put(b, c, 4); // blue, green, red, reserved
    b.insert(b.end(), pixels.begin(), pixels.end() - s.truncateBits);
    return b;
}

inline void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace corveltest
