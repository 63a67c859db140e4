// Pictures as the generator holds them: true-colour images from drawing, indexed images
// after quantising, and the rectangle type every placement uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace assets {

using std::size_t;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Contains(int px, int py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool Overlaps(const Rect& o) const
    {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Any layout rectangle with x, y, w, h members (the programs' own layout types).
template <class R> Rect ToRect(const R& r)
{
    return Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.w), static_cast<int>(r.h)};
}

// Straight (not premultiplied) 0xAARRGGBB, rows top-down.
struct Image {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0) : width(w), height(h), argb(static_cast<size_t>(w) * h, fill) {}
    uint32_t& At(int x, int y) { return argb[static_cast<size_t>(y) * width + x]; }
    uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * width + x]; }
    // Copies `src` with its top-left at (x, y); alpha above half replaces, the rest keeps.
    void Paste(const Image& src, int x, int y);
    Image Crop(const Rect& r) const;
};

inline uint32_t Argb(Rgb c, uint8_t a = 255)
{
    return (uint32_t{a} << 24) | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}
inline Rgb RgbOf(uint32_t argb)
{
    return Rgb{static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8), static_cast<uint8_t>(argb)};
}
inline uint8_t AlphaOf(uint32_t argb)
{
    return static_cast<uint8_t>(argb >> 24);
}

// Pixels below half alpha become `key`, the rest opaque: sprites keep their own edge
// colours instead of a blend with the key.
Image KeyOut(Image img, Rgb key);
// Pixels below half alpha become `c`; the rest stay as they are.
Image FillClear(Image img, Rgb c);
// Every pixel opaque, its colour kept.
Image Opaque(Image img);

// One palette index per pixel, rows top-down.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    IndexedImage() = default;
    IndexedImage(int w, int h, uint8_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill)
    {
    }
    uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A full 256-entry colour table; `used` entries are meaningful, the rest are black.
struct Palette {
    std::array<Rgb, 256> colours{};
    int used = 0;
};

} // namespace assets
