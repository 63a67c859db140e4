/*
 * Turns the bytes of a BMP file into a BmpImage with one uniform layout: a 40-byte header, 4-byte
 * colour entries and the pixel rows as stored. LoadBmpFile reads a file into memory and hands it
 * to ParseBmp, which can also be given bytes from elsewhere. ParseBmp makes all its size checks
 * first and only then copies, so the later steps rely on the earlier ones. Each refusal goes
 * through Refuse, which carries the reason to the caller.
 */
#include "platform/gdi/bmp_file.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/kernel/path.h"

namespace win::gdi {

namespace {

// Values are put together byte by byte, low byte first, so neither the alignment of p nor the
// machine's byte order matters.
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
void Put16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The reason is optional, so why may be null. Returning the empty result lets each check be a
// single return.
std::optional<BmpImage> Refuse(std::string* why, const char* text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

// Bounds the arithmetic as well as the memory: the largest image is 65536 bytes a row times 16384
// rows, or 2^30 bytes, which still fits the 32-bit size field.
constexpr int64_t kMaxSide = 16384;

} // namespace

std::optional<BmpImage> ParseBmp(std::span<const uint8_t> f, std::string* why)
{
    // 26 bytes cover the file header and the smaller core header, so the fixed offsets read before
    // the next size check are all inside the file.
    if (f.size() < 14 + 12)
        return Refuse(why, "file too short for a bitmap header");
    if (f[0] != 'B' || f[1] != 'M')
        return Refuse(why, "not a bitmap file (no BM signature)");
    uint32_t bitsOffset = U32(&f[10]);
    uint32_t infoSize = U32(&f[14]);
    bool core = infoSize == 12;
    if (!core && infoSize < 40)
        return Refuse(why, "unknown information header size");
    // The sum is made in 64 bits because a huge infoSize would wrap in 32 and pass the test.
    if (14 + static_cast<uint64_t>(infoSize) > f.size())
        return Refuse(why, "information header runs past the end of the file");
    const uint8_t* h = &f[14];
    int64_t width, height;
    unsigned planes, bitCount;
    uint32_t compression = BI_RGB, used = 0;
    if (core) {
        width = U16(h + 4);
        height = U16(h + 6);
        planes = U16(h + 8);
        bitCount = U16(h + 10);
    } else {
        width = static_cast<int32_t>(U32(h + 4));
        height = static_cast<int32_t>(U32(h + 8));
        planes = U16(h + 12);
        bitCount = U16(h + 14);
        compression = U32(h + 16);
        used = U32(h + 32);
    }
    if (planes != 1)
        return Refuse(why, "plane count is not 1");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return Refuse(why, "unsupported bit count");
    if (compression != BI_RGB)
        return Refuse(why, "compressed bitmaps are not supported");
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || height < -kMaxSide)
        return Refuse(why, "bitmap width or height out of range");
    uint32_t maxColors = bitCount <= 8 ? 1u << bitCount : 0;
    // A count of zero means the full table, so a 4-bit image gets 16 colours.
    uint32_t colors = used ? used : maxColors;
    if (bitCount <= 8 && colors > maxColors)
        return Refuse(why, "more colours than the bit count allows");
    if (colors > 256)
        return Refuse(why, "more than 256 colours");
    if (bitCount > 8)
        colors = 0; // an optional table behind a true-colour header is not needed
    unsigned entry = core ? 3 : 4;
    uint64_t tableAt = 14 + static_cast<uint64_t>(infoSize);
    if (tableAt + uint64_t{colors} * entry > f.size())
        return Refuse(why, "colour table runs past the end of the file");
    uint64_t absHeight = static_cast<uint64_t>(height < 0 ? -height : height);
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, and (120 + 31)
    // / 32 * 4 gives 16.
    uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    uint64_t need = stride * absHeight;
    // The offset is compared with the file size before the subtraction, which could otherwise wrap
    // below zero and pass as plenty of room.
    if (bitsOffset < tableAt || bitsOffset > f.size() || f.size() - bitsOffset < need)
        return Refuse(why, "not enough pixel bytes for the bitmap's size");

    BmpImage img;
    img.width = static_cast<int>(width);
    img.height = static_cast<int>(height);
    img.bitCount = static_cast<int>(bitCount);
    img.colorCount = static_cast<int>(colors);
    // At least one colour entry is reserved even without a table, since BITMAPINFO itself declares
    // one. Fields not written below stay zero.
    img.info.assign(40 + 4 * static_cast<size_t>(colors == 0 ? 1 : colors), 0);
    uint8_t* o = img.info.data();
    Put32(o, 40);
    Put32(o + 4, static_cast<uint32_t>(img.width));
    Put32(o + 8, static_cast<uint32_t>(img.height));
    Put16(o + 12, 1);
    Put16(o + 14, bitCount);
    Put32(o + 16, BI_RGB);
    Put32(o + 20, static_cast<uint32_t>(need));
    Put32(o + 32, colors);
    for (uint32_t i = 0; i < colors; ++i) {
        const uint8_t* e = &f[tableAt + i * entry];
        // Only the three colour bytes are taken. Core entries have no fourth byte, and the
        // reserved one stays zero for both forms.
        std::memcpy(o + 40 + 4 * i, e, 3);
    }
    img.bits.assign(f.begin() + bitsOffset, f.begin() + bitsOffset + static_cast<ptrdiff_t>(need));
    return img;
}

std::optional<BmpImage> LoadBmpFile(const std::string& path, std::string* why)
{
    // The file is closed on every way out, including the refusals inside the loop.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(win::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return Refuse(why, "unable to open file");
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, file.get())) > 0) {
        bytes.insert(bytes.end(), buf, buf + n);
        if (bytes.size() > (size_t{1} << 30))
            return Refuse(why, "file too large");
    }
    return ParseBmp(bytes, why);
}

} // namespace win::gdi
