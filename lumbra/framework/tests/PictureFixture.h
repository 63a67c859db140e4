// Helpers for the window side's tests: a private folder, BMP files written byte by byte,
// a small sprite sheet with a bitmap font, and a window DC over a surface of its own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "platform/win/dc_registry.h"
#include "platform/win/surface.h"

namespace fw_test {

class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("fw-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Path(const std::string& name) const { return (path_ / name).string(); }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        const std::string p = Path(name);
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::vector<uint8_t> Read(const std::string& name) const
    {
        std::ifstream in(Path(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    const std::filesystem::path& Root() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    Put16(b, at, v & 0xffff);
    Put16(b, at + 2, v >> 16);
}

// A BMP file: 14-byte file header, 40-byte info header, `colors` table entries (entry i
// is (i, 255 - i, i / 2)), then the rows bottom-up. pixel(x, y) with y from the top.
struct BmpSpec {
    int width = 4;
    int height = 3;
    int bitCount = 8;
    uint32_t colorsUsed = 0; // the header field
    int tableEntries = 256;  // entries actually written
    uint32_t infoSize = 40;
    int32_t extraRowBytes = 0; // negative cuts the pixel rows short
    std::function<uint8_t(int, int)> pixel = [](int x, int y) { return static_cast<uint8_t>(x + 10 * y); };
};

inline std::vector<uint8_t> MakeBmp(const BmpSpec& s)
{
    const size_t stride = ((static_cast<size_t>(s.width) * static_cast<size_t>(s.bitCount) + 31) / 32) * 4;
    const size_t offBits = 54 + 4 * static_cast<size_t>(s.tableEntries);
    const size_t rows = stride * static_cast<size_t>(s.height > 0 ? s.height : -s.height);
    std::vector<uint8_t> b(offBits + static_cast<size_t>(static_cast<int64_t>(rows) + s.extraRowBytes), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<uint32_t>(b.size()));
    Put32(b, 10, static_cast<uint32_t>(offBits));
    Put32(b, 14, s.infoSize);
    Put32(b, 18, static_cast<uint32_t>(s.width));
    Put32(b, 22, static_cast<uint32_t>(s.height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<uint32_t>(s.bitCount));
    Put32(b, 46, s.colorsUsed);
    for (int i = 0; i < s.tableEntries; ++i) {
        b[54 + 4 * i] = static_cast<uint8_t>(i / 2);   // blue
        b[55 + 4 * i] = static_cast<uint8_t>(255 - i); // green
        b[56 + 4 * i] = static_cast<uint8_t>(i);       // red
    }
    if (s.bitCount == 8 && s.height > 0)
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                const size_t at =
                    offBits + static_cast<size_t>(s.height - 1 - y) * stride + static_cast<size_t>(x);
                if (at < b.size())
                    b[at] = s.pixel(x, y);
            }
    return b;
}

// A sheet (large enough for a 640x480 screen) whose pixel (x, y) is (x + 3y) mod 200 + 20, with a font whose
// glyph i sits at (2i, 200) and is (i % 4) + 2 pixels wide; glyph pixels hold 250 on a key of 7.
inline constexpr int kSheetW = 700, kSheetH = 500, kFontY = 485, kLineHeight = 13;
inline constexpr uint8_t kFontKey = 7, kInk = 250;

inline uint8_t SheetPixel(int x, int y)
{
    return static_cast<uint8_t>((x + 3 * y) % 200 + 20);
}

inline lumbra::BitmapFont MakeFont()
{
    lumbra::BitmapFont f;
    f.lineHeight = kLineHeight;
    int x = 0;
    for (int i = 0; i < lumbra::kFontGlyphCount; ++i) {
        const int16_t w = static_cast<int16_t>(i == 0 ? 3 : i % 4 + 2);
        f.glyphs[static_cast<size_t>(i)] = {static_cast<int16_t>(x), static_cast<int16_t>(kFontY), w};
        x += w;
    }
    f.key = kFontKey;
    return f;
}

inline void MakeSheet(lumbra::Dib& sheet, const lumbra::BitmapFont& font)
{
    sheet.Create(kSheetW, kSheetH);
    for (int y = 0; y < kSheetH; ++y)
        for (int x = 0; x < kSheetW; ++x)
            *sheet.PixelAddress(x, y) = SheetPixel(x, y);
    // Each glyph: key colour with an ink column at its left edge and an ink dot that
    // depends on the glyph, so glyphs tell apart in a picture.
    for (int i = 0; i < lumbra::kFontGlyphCount; ++i) {
        const auto& g = font.glyphs[static_cast<size_t>(i)];
        for (int y = 0; y < kLineHeight; ++y)
            for (int x = 0; x < g.width; ++x) {
                const bool ink = i != 0 && (x == 0 || y == i % kLineHeight);
                *sheet.PixelAddress(g.sx + x, g.sy + y) = ink ? kInk : kFontKey;
            }
    }
    for (int i = 0; i < 256; ++i)
        sheet.SetColor(
            i, {static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i), 0});
}

// A window DC over a private surface (0x00RRGGBB pixels).
struct WindowDc {
    win::Surface surface;
    win::HDC dc = nullptr;
    WindowDc(int w, int h, uint32_t fill = 0x123456)
    {
        surface.Resize(w, h, fill);
        win::WindowDcTarget info;
        info.hwnd = win::MakeHandle<win::HWND>(1, 7);
        info.surface = &surface;
        dc = win::RegisterWindowDc(info);
    }
    ~WindowDc() { win::UnregisterWindowDc(dc); }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    uint32_t At(int x, int y) const { return surface.Row(y)[x] & 0xffffff; }
};

} // namespace fw_test
