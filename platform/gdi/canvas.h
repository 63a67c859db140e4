// A DC's pixels as one target: a window's retained surface, a selected bitmap or the
// printer's page, with the DC's origin and clip in that target's pixels, and the
// colours an 8-bit target's indices stand for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gdi/objects.h"

namespace win::gdi {

struct Canvas {
    int width = 0;
    int height = 0;
    int bits = 32;           // 8 or 32
    uint8_t* base = nullptr; // row 0
    ptrdiff_t pitch = 0;     // bytes from one row to the next (negative when bottom-up)
    POINT origin{};          // device (0, 0) in target pixels
    RECT clip{};             // in target pixels, inside the target
    bool device8 = false;    // indices 0 and 255 are black and white
    ColorTable table{};      // 8-bit: index to colour
    int tableCount = 256;
    Surface* surface = nullptr; // a window surface, marked dirty on drawing
    bool window = false;

    uint8_t* Row8(int y) const { return base + pitch * y; }
    uint32_t* Row32(int y) const { return reinterpret_cast<uint32_t*>(base + pitch * y); }
    bool Empty() const { return clip.left >= clip.right || clip.top >= clip.bottom; }
};

// The DC's target; false for a DC without pixels. The lock must be held.
bool GetCanvas(HDC hdc, DcState& dc, Canvas& out);
// Marks what was drawn (r, in target pixels) on a window target dirty and lets
// presentation catch up.
void Touched(const Canvas& c, const RECT& r);

// Colours.
uint32_t Nearest(const ColorTable& table, int count, uint32_t px);
// The index a colour becomes in an 8-bit target.
uint8_t IndexFor(const Canvas& c, uint32_t px);
uint8_t IndexFor(const ColorTable& table, int count, bool device, uint32_t px);
// The value to store for a COLORREF (PALETTEINDEX resolves through the DC's palette).
uint32_t StoreValue(const Canvas& c, const DcState& dc, COLORREF color);
// The colour of a stored value.
inline uint32_t ColorOf(const Canvas& c, uint32_t v)
{
    return c.bits == 8 ? c.table[v & 0xff] : v & 0xffffff;
}
// The DC's palette as a colour table, or false for the default palette.
bool PaletteTable(const DcState& dc, ColorTable& out, int& count);

RECT Intersect(const RECT& a, const RECT& b);

} // namespace win::gdi
