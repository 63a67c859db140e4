// The inner loops every blit and fill goes through: ternary raster operations on stored
// values, and brush patterns.
#pragma once

#include <cstdint>

#include "platform/gdi/canvas.h"

namespace win::gdi {

// The ternary operation `code` (bits 16..23 of a raster-op) on pattern, source and
// destination values.
inline uint32_t Rop3(uint32_t code, uint32_t p, uint32_t s, uint32_t d)
{
    switch (code) {
    case 0xCC:
        return s;
    case 0x88:
        return s & d;
    case 0xEE:
        return s | d;
    case 0x66:
        return s ^ d;
    case 0xF0:
        return p;
    case 0x00:
        return 0;
    case 0xFF:
        return ~0u;
    case 0x55:
        return ~d;
    case 0x5A:
        return p ^ d;
    case 0x33:
        return ~s;
    default:
        break;
    }
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (code >> i & 1)
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r;
}

inline bool RopUsesSource(uint32_t code)
{
    return ((code >> 2) & 0x33) != (code & 0x33);
}
inline bool RopUsesPattern(uint32_t code)
{
    return ((code >> 4) & 0x0F) != (code & 0x0F);
}

// A brush as stored values: solid, or a hatch over the background colour.
struct BrushPaint {
    bool null = false;
    bool hatched = false;
    int hatch = 0;
    uint32_t fore = 0;
    uint32_t back = 0;
    bool transparentBack = false;

    // (x, y) in target pixels; hatches line up on an 8-pixel grid.
    bool HatchAt(int x, int y) const
    {
        int hx = x & 7, hy = y & 7;
        switch (hatch) {
        case HS_HORIZONTAL:
            return hy == 0;
        case HS_VERTICAL:
            return hx == 0;
        case HS_FDIAGONAL:
            return hx == hy;
        case HS_BDIAGONAL:
            return hx == 7 - hy;
        case HS_CROSS:
            return hx == 0 || hy == 0;
        default:
            return hx == hy || hx == 7 - hy;
        }
    }
};

// The DC's brush (or `brush`) for the canvas; system-colour brushes ((HBRUSH)(COLOR_x + 1))
// are accepted too.
BrushPaint PaintOf(const Canvas& c, const DcState& dc, HBRUSH brush);

// Fills a rectangle (target pixels, clipped here) with the brush through a raster-op.
void FillBrush(const Canvas& c, RECT r, const BrushPaint& b, uint32_t code = 0xF0);

} // namespace win::gdi
