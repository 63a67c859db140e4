/*
 * Builds complete BMP files in memory. Each writer checks the size, then appends headers, colour
 * table if the depth has one, and pixel rows, in the order that the header's offsets assume.
 * Stride gives the row length both to the headers and to the row padding, so the stated image size
 * matches the bytes that follow.
 */
#include "assets/Bmp.h"

#include "assets/Error.h"

namespace assets {
namespace {

constexpr uint32_t kFileHeader = 14, kInfoHeader = 40;

// Bytes in a row, rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) /
// 32 = 4 words, 16 bytes.
uint32_t Stride(int width, int bits)
{
    return ((static_cast<uint32_t>(width) * bits + 31) / 32) * 4;
}

// `tableEntries` moves the pixel offset and must equal the count given to Table; `clrUsed` is only
// stored. That lets an 8-bit file carry 256 entries and still say 0, which the format reads as the
// full table.
void Headers(ByteWriter& w, int width, int height, int bits, uint32_t tableEntries, uint32_t clrUsed)
{
    const uint32_t imageSize = Stride(width, bits) * static_cast<uint32_t>(height);
    const uint32_t offBits = kFileHeader + kInfoHeader + tableEntries * 4;
    w.Text("BM");
    w.U32(offBits + imageSize); // bfSize
    w.U16(0);
    w.U16(0);
    w.U32(offBits);
    w.U32(kInfoHeader);
    w.U32(static_cast<uint32_t>(width));
    w.U32(static_cast<uint32_t>(height)); // positive: bottom-up
    w.U16(1);                             // planes
    w.U16(static_cast<uint32_t>(bits));
    w.U32(0); // BI_RGB
    w.U32(imageSize);
    w.U32(2835); // 72 dpi in pixels per metre
    w.U32(2835);
    w.U32(clrUsed);
    w.U32(0); // biClrImportant
}

void Table(ByteWriter& w, const Palette& p, int entries)
{
    for (int i = 0; i < entries; ++i) {
        w.U8(p.colours[i].b);
        w.U8(p.colours[i].g);
        w.U8(p.colours[i].r);
        w.U8(0);
    }
}

// The upper limit also keeps the 32-bit size sums from overflowing: 16384 x 16384 x 3 bytes is
// about 805 million.
void CheckSize(int width, int height)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        throw AssetError("bitmap size " + std::to_string(width) + "x" + std::to_string(height) +
                         " is out of range");
}

} // namespace

Bytes WriteBmp8(const IndexedImage& image, const Palette& palette, ColoursUsed used)
{
    CheckSize(image.width, image.height);
    ByteWriter w;
    Headers(w, image.width, image.height, 8, 256, used == ColoursUsed::Full ? 256 : 0);
    Table(w, palette, 256);
    // A width of 10 has a stride of 12, so 2 zero bytes end each row.
    const uint32_t pad = Stride(image.width, 8) - static_cast<uint32_t>(image.width);
    for (int y = image.height - 1; y >= 0; --y) {
        w.Raw({&image.pixels[static_cast<size_t>(y) * image.width], static_cast<size_t>(image.width)});
        w.Zeros(pad);
    }
    return w.Take();
}

namespace {

// The pixel rows bottom-up, `bits` (1 or 4) to a pixel as `value` gives it, the leftmost
// pixel in the high bits, each row padded to whole 32-bit words.
void PackedRows(ByteWriter& w, const IndexedImage& image, int bits, uint8_t (*value)(uint8_t))
{
    const uint32_t stride = Stride(image.width, bits);
    for (int y = image.height - 1; y >= 0; --y) {
        // Starts zeroed because pixels are ORed in, and the unused tail then serves as padding.
        Bytes row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const int at = x * bits;
            // At 4 bits, pixel 2 starts at bit 8 and goes to byte 1 shifted by 4; pixel 3 starts
            // at bit 12 and goes to the same byte shifted by 0.
            row[static_cast<size_t>(at / 8)] |=
                static_cast<uint8_t>(value(image.At(x, y)) << (8 - bits - at % 8));
        }
        w.Raw(row);
    }
}

} // namespace

Bytes WriteBmp4(const IndexedImage& image, const Palette& palette)
{
    CheckSize(image.width, image.height);
    ByteWriter w;
    Headers(w, image.width, image.height, 4, 16, 16);
    Table(w, palette, 16);
    // An index above 15 would spill into the neighbouring pixel's half of the byte, so it throws
    // instead of being cut.
    PackedRows(w, image, 4, [](uint8_t v) {
        if (v > 15)
            throw AssetError("4-bit bitmap pixel index " + std::to_string(v) + " is above 15");
        return v;
    });
    return w.Take();
}

Bytes WriteBmp1(const IndexedImage& image, const Palette& palette)
{
    CheckSize(image.width, image.height);
    ByteWriter w;
    Headers(w, image.width, image.height, 1, 2, 2);
    Table(w, palette, 2);
    PackedRows(w, image, 1, [](uint8_t v) { return static_cast<uint8_t>(v != 0); });
    return w.Take();
}

Bytes WriteBmp24(const Image& image)
{
    CheckSize(image.width, image.height);
    ByteWriter w;
    Headers(w, image.width, image.height, 24, 0, 0);
    const uint32_t pad = Stride(image.width, 24) - static_cast<uint32_t>(image.width) * 3;
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb c = RgbOf(image.At(x, y));
            w.U8(c.b);
            w.U8(c.g);
            w.U8(c.r);
        }
        w.Zeros(pad);
    }
    return w.Take();
}

Bytes ResourceForm(const Bytes& bmpFile)
{
    if (bmpFile.size() < kFileHeader)
        throw AssetError("bitmap resource: file shorter than its header");
    return Bytes(bmpFile.begin() + kFileHeader, bmpFile.end());
}

} // namespace assets
