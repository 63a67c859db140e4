// A device-independent bitmap as a program hands it over: an information header (40
// bytes, or the 12-byte core form), its colour table right behind it, and the pixel
// bits elsewhere. Read field by field; checked before any pixel is touched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/objects.h"

namespace win::gdi {

struct DibView {
    int width = 0;
    int height = 0; // always positive
    bool bottomUp = true;
    int bitCount = 8;
    int stride = 0; // bytes per row, a multiple of 4
    const uint8_t* bits = nullptr;
    int colorCount = 0;
    bool palIndices = false;             // DIB_PAL_COLORS: the table holds palette indices
    ColorTable colors{};                 // DIB_RGB_COLORS
    std::array<uint16_t, 256> indices{}; // DIB_PAL_COLORS

    const uint8_t* Row(int y) const // y counted from the top
    {
        int stored = bottomUp ? height - 1 - y : y;
        return bits + static_cast<ptrdiff_t>(stride) * stored;
    }
};

// Reads the header and colour table. Refuses (with a reason) what cannot be drawn:
// bit counts other than 1, 4, 8, 16, 24 and 32, compressed bits, sizes of 0, more
// colours than the bit count allows.
bool ReadDib(const BITMAPINFO* info, UINT usage, const void* bits, DibView& out, std::string* why = nullptr);

// The colours of the DIB's table: its RGB entries, or its indices through the DC's
// palette.
ColorTable DibColors(const DibView& dib, const DcState* dc);

// Colours (0x00RRGGBB) of `count` pixels of row y from column x, all inside the DIB.
void DibRowColors(const DibView& dib, const ColorTable& lut, int y, int x, int count, uint32_t* out);
// The colour-table index of one pixel (bit counts up to 8).
int DibIndex(const DibView& dib, const uint8_t* row, int x);

} // namespace win::gdi
