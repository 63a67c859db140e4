/*
 * Paints button rectangles into a half-size index map, later buttons over earlier ones, and
 * supplies a palette for viewing it.
 */
#include "assets/HitMap.h"

#include "assets/Error.h"

namespace assets {

IndexedImage RenderHitMap(std::span<const HitButton> buttons, int screenWidth, int screenHeight)
{
    IndexedImage map(screenWidth / 2, screenHeight / 2, 0);
    for (const auto& b : buttons) {
        if (b.row < 0 || b.row > 255)
            throw AssetError("hit map: button row " + std::to_string(b.row) + " does not fit a byte");
        for (int cy = 0; cy < map.height; ++cy)
            for (int cx = 0; cx < map.width; ++cx)
                if (b.screen.Contains(2 * cx, 2 * cy))
                    map.At(cx, cy) = static_cast<uint8_t>(b.row);
    }
    return map;
}

Palette HitMapPalette()
{
    Palette p;
    p.used = 256;
    // Channels stay within 64 to 255, clear of index 0's black; row 1 becomes (161, 121, 95).
    for (int i = 1; i < 256; ++i)
        p.colours[i] = {static_cast<uint8_t>(64 + (i * 97) % 192), static_cast<uint8_t>(64 + (i * 57) % 192),
                        static_cast<uint8_t>(64 + (i * 31) % 192)};
    return p;
}

} // namespace assets
