// Helpers of the asset tests: a private temporary folder, little-endian reads and an
// independent command-line tool run when Debian's package is installed.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "assets/Bytes.h"

namespace assets::test {

inline uint32_t Le(const Bytes& b, size_t at, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; ++i)
        v |= uint32_t{b.at(at + i)} << (8 * i);
    return v;
}

class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("assets-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Save(const std::string& name, const Bytes& b) const
    {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
        return p;
    }

private:
    std::filesystem::path path_;
};

inline Bytes ReadFile(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// A 24-bit BMP as WriteBmp24 writes it: 0x00RRGGBB pixels, rows top-down; empty (w 0)
// when the bytes are not one.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t At(int x, int y) const
    {
        return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }
};
inline Pixels ReadBmp24(const Bytes& b)
{
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le(b, 28, 2) != 24)
        return {};
    Pixels p;
    p.w = static_cast<int>(Le(b, 18, 4));
    p.h = static_cast<int>(Le(b, 22, 4));
    const size_t offset = Le(b, 10, 4), stride = (static_cast<size_t>(p.w) * 3 + 3) & ~size_t{3};
    if (p.w <= 0 || p.h <= 0 || b.size() < offset + stride * static_cast<size_t>(p.h))
        return {};
    p.px.resize(static_cast<size_t>(p.w) * static_cast<size_t>(p.h));
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const uint8_t* s =
                &b[offset + stride * static_cast<size_t>(p.h - 1 - y) + static_cast<size_t>(x) * 3];
            p.px[static_cast<size_t>(y) * static_cast<size_t>(p.w) + static_cast<size_t>(x)] =
                uint32_t{s[2]} << 16 | uint32_t{s[1]} << 8 | s[0];
        }
    return p;
}

inline bool HaveTool(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Output of a command (paths are our own temporary ones), caught in a file beside them.
inline std::string Run(const std::string& command)
{
    TempDir dir;
    const auto out = dir.Path() / "out.txt";
    (void)std::system((command + " > '" + out.string() + "' 2>&1").c_str());
    const Bytes b = ReadFile(out);
    return std::string(b.begin(), b.end());
}

} // namespace assets::test
