// BMP files in the forms the programs' loaders read: 40-byte info header, bottom-up rows
// padded to 4 bytes, full colour tables.
#pragma once

#include "assets/Bytes.h"
#include "assets/Image.h"

namespace assets {

enum class ColoursUsed { Zero, Full }; // biClrUsed 0 or the full table size

// 8-bit: 256-entry table, bfOffBits 1078.
Bytes WriteBmp8(const IndexedImage& image, const Palette& palette, ColoursUsed used = ColoursUsed::Full);
// 4-bit: 16-entry table; every pixel index must be below 16.
Bytes WriteBmp4(const IndexedImage& image, const Palette& palette);
// 1-bit: 2-entry table; a pixel is 1 when its index is non-zero.
Bytes WriteBmp1(const IndexedImage& image, const Palette& palette);
// 24-bit, no colour table.
Bytes WriteBmp24(const Image& image);

// The bitmap-resource form: the same without the 14-byte file header.
Bytes ResourceForm(const Bytes& bmpFile);

} // namespace assets
