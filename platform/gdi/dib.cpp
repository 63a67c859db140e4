/*
 * Turns a caller's bitmap header and colour table into a checked DibView, then decodes its rows to
 * 0x00RRGGBB. ReadDib has to succeed first, because the decoders trust its sizes, stride and bit
 * count. For up to 8 bits per pixel, DibColors builds the lookup table that DibRowColors indexes
 * through DibIndex or directly; deeper pixels carry their own colour. The view only borrows the
 * pixel bits, so they must outlive it.
 */
#include "platform/gdi/dib.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/canvas.h"

namespace win::gdi {

namespace {
// Built from bytes, so the value is little-endian on any host and p needs no alignment.
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
// The casts come before the shifts: a top byte of 0x80 or more shifted as an int would run into
// the sign bit.
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
// The result is false in every case, so a caller can refuse and give the reason in one return
// statement.
bool Fail(std::string* why, const char* text)
{
    if (why)
        *why = text;
    return false;
}
} // namespace

// No length is passed, so info must cover the header and its whole table. A refusal leaves out
// untouched, and bits is stored without being read or tested for null.
bool ReadDib(const BITMAPINFO* info, UINT usage, const void* bits, DibView& out, std::string* why)
{
    if (!info)
        return Fail(why, "no bitmap header");
    const uint8_t* h = reinterpret_cast<const uint8_t*>(info);
    uint32_t size = U32(h);
    int64_t width = 0;
    int64_t height = 0;
    int bitCount = 0;
    uint32_t compression = 0;
    uint32_t used = 0;
    int entrySize = 4;
    // The core form has 16-bit sizes and 3-byte colour entries, without the spare fourth byte.
    if (size == 12) {
        width = U16(h + 4);
        height = static_cast<int16_t>(U16(h + 6));
        bitCount = U16(h + 10);
        entrySize = 3;
    } else if (size >= 40) {
        width = static_cast<int32_t>(U32(h + 4));
        height = static_cast<int32_t>(U32(h + 8));
        bitCount = U16(h + 14);
        compression = U32(h + 16);
        used = U32(h + 32);
    } else {
        return Fail(why, "unknown bitmap header size");
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail(why, "unsupported bit count");
    if (compression != BI_RGB && !(compression == BI_BITFIELDS && (bitCount == 16 || bitCount == 32)))
        return Fail(why, "compressed bitmaps are not supported");
    // These limits also keep the later int arithmetic in range: 32768 pixels of 32 bits make a
    // stride of 131072 bytes.
    if (width <= 0 || height == 0 || width > 32768 || height > 32768 || height < -32768)
        return Fail(why, "bad bitmap size");
    int maxColors = bitCount <= 8 ? 1 << bitCount : 0;
    // A count of 0 means a full table, 256 entries at 8 bits. The cap keeps a huge count positive
    // as an int, so the next check can refuse it.
    int count = used ? static_cast<int>(std::min<uint32_t>(used, 1u << 16)) : maxColors;
    if (bitCount <= 8 && count > maxColors)
        return Fail(why, "more colours than the bit count allows");
    if (bitCount > 8)
        count = 0; // a table there only suggests colours; the pixels carry their own
    out = DibView{};
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height < 0 ? -height : height);
    out.bottomUp = height > 0;
    out.bitCount = bitCount;
    // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
    // bytes.
    out.stride = static_cast<int>((width * bitCount + 31) / 32 * 4);
    out.bits = static_cast<const uint8_t*>(bits);
    out.colorCount = count;
    out.palIndices = usage == DIB_PAL_COLORS;
    // Bit-field masks (three words) sit where the colour table would start.
    const uint8_t* table = h + size + (compression == BI_BITFIELDS ? 12 : 0);
    for (int i = 0; i < count; ++i) {
        // Palette indices are 2 bytes each whatever the header form, so entrySize does not apply.
        if (out.palIndices) {
            out.indices[static_cast<size_t>(i)] = U16(table + 2 * i);
        } else {
            const uint8_t* e = table + entrySize * i;
            out.colors[static_cast<size_t>(i)] = static_cast<uint32_t>(e[2]) << 16 | e[1] << 8 | e[0];
        }
    }
    return true;
}

// Slots past colorCount stay 0, so a pixel naming an entry the table lacks comes out black.
ColorTable DibColors(const DibView& dib, const DcState* dc)
{
    if (!dib.palIndices)
        return dib.colors;
    ColorTable pal{};
    int n = 0;
    // With no DC, or one on the default palette, the indices refer to the static colours instead.
    if (!dc || !PaletteTable(*dc, pal, n)) {
        const auto& s = StaticColors();
        n = static_cast<int>(s.size());
        for (int i = 0; i < n; ++i)
            pal[static_cast<size_t>(i)] = ToPixel(RGB(s[i].peRed, s[i].peGreen, s[i].peBlue));
    }
    ColorTable out{};
    for (int i = 0; i < dib.colorCount; ++i) {
        uint16_t k = dib.indices[static_cast<size_t>(i)];
        out[static_cast<size_t>(i)] = k < n ? pal[k] : 0;
    }
    return out;
}

// The leftmost pixel is in the high bits. At 1 bit, x = 10 reads byte 1 shifted by 5; at 4 bits, x
// = 5 reads the low half of byte 2.
int DibIndex(const DibView& dib, const uint8_t* row, int x)
{
    switch (dib.bitCount) {
    case 1:
        return row[x >> 3] >> (7 - (x & 7)) & 1;
    case 4:
        return (x & 1) ? row[x >> 1] & 0x0f : row[x >> 1] >> 4;
    default:
        return row[x];
    }
}

void DibRowColors(const DibView& dib, const ColorTable& lut, int y, int x, int count, uint32_t* out)
{
    const uint8_t* row = dib.Row(y);
    switch (dib.bitCount) {
    case 8:
        for (int i = 0; i < count; ++i)
            out[i] = lut[row[x + i]];
        break;
    case 1:
    case 4:
        for (int i = 0; i < count; ++i)
            out[i] = lut[static_cast<size_t>(DibIndex(dib, row, x + i))];
        break;
    case 16:
        for (int i = 0; i < count; ++i) {
            unsigned v = U16(row + 2 * (x + i));
            // Scales each 5-bit channel so that 31 becomes 255 and 16 becomes 131; the top bit is
            // ignored.
            unsigned r = (v >> 10 & 31) * 255 / 31, g = (v >> 5 & 31) * 255 / 31, b = (v & 31) * 255 / 31;
            out[i] = r << 16 | g << 8 | b;
        }
        break;
    case 24:
        for (int i = 0; i < count; ++i) {
            const uint8_t* p = row + 3 * (x + i);
            out[i] = static_cast<uint32_t>(p[2]) << 16 | p[1] << 8 | p[0];
        }
        break;
    default:
        for (int i = 0; i < count; ++i)
            out[i] = U32(row + 4 * (x + i)) & 0xffffff;
        break;
    }
}

} // namespace win::gdi
