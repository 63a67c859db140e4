/*
 * Holds a bitmap as a header block and a block of bottom-up rows, and fills it from a blank size
 * or from BMP bytes. Both ways build the new blocks in local vectors and move them in only when
 * everything has succeeded. Colour lookups and palette mapping work on the header's table, while
 * Blit and Fill clip first and then reach the rows through PixelAddress, which turns top-down
 * coordinates into addresses. Failures that have a reason put it in one text shared by all
 * bitmaps.
 */
#include "lumbra/framework/Dib.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/FileBytes.h"
#include "lumbra/framework/Palette.h"
#include "platform/gdi/gdi.h"

namespace lumbra {

namespace {

// Points at string literals, so nobody owns or frees it. Success does not clear it, so it means
// something only right after a failing call.
const char* lastError = "";

constexpr std::size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;

// Offsets inside the information header.
constexpr std::size_t kOffWidth = 4, kOffHeight = 8, kOffPlanes = 12, kOffBitCount = 14, kOffClrUsed = 32;

// The low byte comes first: 0x28, 0x01 reads as 0x0128, which is 296. The caller makes sure that
// at + 1 is inside the span.
uint16_t GetU16(std::span<const uint8_t> in, std::size_t at)
{
    return static_cast<uint16_t>(in[at] | in[at + 1] << 8);
}

void PutU16(std::span<uint8_t> out, std::size_t at, uint16_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Returns 0 so that a failing operation can store its reason and leave in one statement.
int Fail(const char* why)
{
    lastError = why;
    return 0;
}

bool KnownBitCount(int bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Grows a vector without letting a failed allocation escape as an exception.
bool Allocate(std::vector<uint8_t>& v, std::size_t n)
{
    try {
        v.assign(n, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Far beyond any bitmap: such a rectangle could only overflow the edge arithmetic.
bool InRange(int x, int y, int sx, int sy, int w, int h)
{
    // Two values below 2^24 add up to less than 2^25, so x + w and y + h fit an int.
    constexpr int kFar = 1 << 24;
    auto close = [](int v) { return v > -kFar && v < kFar; };
    return close(x) && close(y) && close(sx) && close(sy) && close(w) && close(h);
}

} // namespace

const char* DibLastError()
{
    return lastError;
}

std::size_t DibStride(int width, int bitCount)
{
    if (width <= 0 || bitCount <= 0)
        return 0;
    // Rounds the bits up to whole 32-bit words: 5 pixels at 8 bits are 40 bits, (40 + 31) / 32 = 2
    // words, so 8 bytes.
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

int DibColorCount(int bitCount, uint32_t colorsUsed)
{
    // The cap keeps a count above the int range from turning negative in the cast.
    if (colorsUsed != 0)
        return colorsUsed > 0x7fffffffu ? 0x7fffffff : static_cast<int>(colorsUsed);
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

void Dib::Free()
{
    header_.clear();
    // Clearing alone keeps the capacity; this asks the vector to give the memory back as well.
    header_.shrink_to_fit();
    bits_.clear();
    bits_.shrink_to_fit();
    clip_ = {};
}

int Dib::Create(int width, int height)
{
    // The old bitmap goes first, so a failed Create leaves the Dib empty, whereas a failed
    // LoadFromBytes leaves it as it was.
    Free();
    std::vector<uint8_t> header;
    if (!Allocate(header, kDibHeaderBlockSize))
        return Fail("Out of memory for DIB header");
    // Sizes beyond 16384 are no screen or sheet of ours; they are refused as memory that
    // cannot be had rather than attempted.
    std::vector<uint8_t> bits;
    // The size tests stand before the allocation in the chain, so the product is formed only for
    // sizes from 1 to 16384 and is at most 268435456 bytes.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        !Allocate(bits, DibStride(width, 8) * static_cast<std::size_t>(height)))
        return Fail("Out of memory for DIB bits");
    // Fields not written here stay 0 from Allocate. A colours-used field of 0 counts as 256 at 8
    // bits in DibColorCount.
    bytes::PutU32(header, 0, kDibHeaderSize);
    bytes::PutI32(header, kOffWidth, width);
    bytes::PutI32(header, kOffHeight, height);
    PutU16(header, kOffPlanes, 1);
    PutU16(header, kOffBitCount, 8);
    for (int i = 0; i < 256; ++i) {
        const std::size_t at = kDibHeaderSize + 4 * static_cast<std::size_t>(i);
        // Entry i gets blue, green and red equal to i; its reserved byte stays 0.
        header[at] = header[at + 1] = header[at + 2] = static_cast<uint8_t>(i);
    }
    header_ = std::move(header);
    bits_ = std::move(bits);
    clip_ = {0, 0, width, height};
    return 1;
}

int Dib::Load(const char* fileName)
{
    auto file = ReadFileBytes(fileName);
    if (!file)
        return Fail("Unable to open file");
    return LoadFromBytes(*file);
}

int Dib::LoadFromBytes(std::span<const uint8_t> file)
{
    // This check makes the fixed offsets below readable and keeps the later subtraction of the
    // table's start from wrapping.
    if (file.size() < kFileHeaderSize + kDibHeaderSize)
        return Fail("Failed to read file header");
    // Bytes 10 to 13 of the file header say where the pixel rows begin, counted from the start of
    // the file.
    const uint32_t offBits = bytes::GetU32(file, 10);
    const auto info = file.subspan(kFileHeaderSize, kDibHeaderSize);
    // 0x42 and 0x4D are the letters "BM" that open a BMP file. The 12-byte header is refused
    // because its fields lie at other offsets.
    if (file[0] != 0x42 || file[1] != 0x4D || bytes::GetU32(info, 0) == kCoreHeaderSize)
        return Fail("Not a (windows) bitmap file");
    const int32_t width = bytes::GetI32(info, kOffWidth);
    const int32_t height = bytes::GetI32(info, kOffHeight);
    const int bitCount = GetU16(info, kOffBitCount);
    const uint32_t colorsUsed = bytes::GetU32(info, kOffClrUsed);
    // Every row is addressed bottom-up from a positive size, and the colour table holds
    // at most what the bit count can index (and never more than 256 entries).
    if (width <= 0 || height <= 0 || !KnownBitCount(bitCount))
        return Fail("Not a (windows) bitmap file");
    // A 4-bit file may name up to 1 << 4 = 16 colours. Above 8 bits a table is optional, and the
    // limit of 256 keeps it inside the header block.
    const uint32_t maxColors = bitCount >= 8 ? 256u : 1u << bitCount;
    if (colorsUsed > maxColors)
        return Fail("Not a (windows) bitmap file");
    const std::size_t colors = static_cast<std::size_t>(DibColorCount(bitCount, colorsUsed));

    std::vector<uint8_t> header;
    if (!Allocate(header, kDibHeaderBlockSize))
        return Fail("Out of memory for DIB header");
    std::copy(info.begin(), info.end(), header.begin());
    // The table starts right after the 40 bytes read, whatever the size field says.
    const std::size_t tableAt = kFileHeaderSize + kDibHeaderSize;
    if (file.size() - tableAt < colors * 4)
        return Fail("Failed to read color table");
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(tableAt), colors * 4,
                header.begin() + static_cast<std::ptrdiff_t>(kDibHeaderSize));

    // The file's own size field is not trusted: the rows the header describes must be
    // in the file behind the bits offset.
    const std::size_t need = DibStride(width, bitCount) * static_cast<std::size_t>(height);
    // The offset is compared with the size first, since the unsigned subtraction after it would
    // otherwise wrap to a huge number.
    if (offBits > file.size() || file.size() - offBits < need)
        return Fail("Failed to read bits");
    std::vector<uint8_t> bits;
    if (!Allocate(bits, need))
        return Fail("Out of memory for DIB bits");
    std::copy_n(file.begin() + offBits, need, bits.begin());

    // Nothing can fail from here on, so the old bitmap is replaced as a whole. Any clip set
    // earlier is lost.
    header_ = std::move(header);
    bits_ = std::move(bits);
    clip_ = {0, 0, width, height};
    return 1;
}

int Dib::Width() const
{
    return Empty() ? 0 : bytes::GetI32(header_, kOffWidth);
}

int Dib::Height() const
{
    return Empty() ? 0 : bytes::GetI32(header_, kOffHeight);
}

int Dib::BitCount() const
{
    return Empty() ? 0 : GetU16(header_, kOffBitCount);
}

uint32_t Dib::ColorsUsed() const
{
    return Empty() ? 0 : bytes::GetU32(header_, kOffClrUsed);
}

void Dib::SetClipRect(int left, int top, int right, int bottom)
{
    clip_ = {left, top, right, bottom};
}

const uint8_t* Dib::PixelAddress(int x, int y) const
{
    if (BitCount() != 8) {
        lastError = "Not a 256 colors dib!";
        return nullptr;
    }
    if (x < 0 || x >= Width() || y < 0 || y >= Height()) {
        lastError = "X/Y point out of range";
        return nullptr;
    }
    // Row 0 from the top is stored last: in a bitmap 10 high, y 0 is stored row 9 and y 9 is
    // stored row 0. One byte per pixel lets x be added directly.
    return bits_.data() + static_cast<std::size_t>(Height() - y - 1) * Stride() + static_cast<std::size_t>(x);
}

uint8_t* Dib::PixelAddress(int x, int y)
{
    // Casting const away is sound because this overload runs only on a non-const Dib.
    return const_cast<uint8_t*>(static_cast<const Dib*>(this)->PixelAddress(x, y));
}

const win::BITMAPINFO* Dib::Info() const
{
    // Points into the header block, so it is valid only until the Dib is freed, refilled or moved
    // from.
    return Empty() ? nullptr : reinterpret_cast<const win::BITMAPINFO*>(header_.data());
}

win::RGBQUAD Dib::Color(int index) const
{
    if (Empty() || index < 0 || index > 255)
        return {};
    const std::size_t at = kDibHeaderSize + 4 * static_cast<std::size_t>(index);
    return {header_[at], header_[at + 1], header_[at + 2], header_[at + 3]};
}

void Dib::SetColor(int index, win::RGBQUAD colour)
{
    if (Empty() || index < 0 || index > 255)
        return;
    const std::size_t at = kDibHeaderSize + 4 * static_cast<std::size_t>(index);
    header_[at] = colour.rgbBlue;
    header_[at + 1] = colour.rgbGreen;
    header_[at + 2] = colour.rgbRed;
    header_[at + 3] = colour.rgbReserved;
}

int Dib::MapToPalette(const Palette& palette)
{
    if (BitCount() != 8 || !palette.Handle())
        return 0;
    // The whole map is built before a pixel changes, so a failed lookup returns with the bitmap
    // untouched.
    uint8_t map[256];
    bool identity = true;
    for (int i = 0; i < 256; ++i) {
        const win::RGBQUAD c = Color(i);
        const win::UINT index =
            win::GetNearestPaletteIndex(palette.Handle(), win::RGB(c.rgbRed, c.rgbGreen, c.rgbBlue));
        if (index == win::CLR_INVALID || index > 255)
            return 0;
        map[i] = static_cast<uint8_t>(index);
        identity = identity && index == static_cast<win::UINT>(i);
    }
    // Every index maps to itself, so pixels and colour table both stay as they are.
    if (identity)
        return 1;
    // Row padding is mapped too, which does no harm because it is never addressed as a pixel.
    for (uint8_t& b : bits_)
        b = map[b];
    // Zeroed first, so that entries a shorter palette does not supply become black.
    win::PALETTEENTRY entries[256]{};
    win::GetPaletteEntries(palette.Handle(), 0, 256, entries);
    // The pixels now hold palette indices, so the colour table has to take the palette's colours
    // in the same order.
    for (int i = 0; i < 256; ++i)
        SetColor(i, {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0});
    bytes::PutU32(header_, kOffClrUsed, 256);
    return 1;
}

int Dib::Blit(Dib* dest, int x, int y, int sx, int sy, int w, int h, int32_t key) const
{
    if (!dest || w <= 0 || h <= 0 || BitCount() != 8 || dest->BitCount() != 8 || !InRange(x, y, sx, sy, w, h))
        return 0;
    // Clip the destination to its clip rectangle (and its bitmap), moving the source
    // origin by as much as the left and top edges moved; then keep the source inside
    // this bitmap the same way.
    const ClipRect& c = dest->clip_;
    // With x -5, w 20, sx 10 and a clip from 0, left becomes 0 and right 15, and sx moves to 15:
    // the first 5 source columns are skipped.
    const int left = std::max({x, c.left, 0});
    const int top = std::max({y, c.top, 0});
    int right = std::min({x + w, c.right, dest->Width()});
    int bottom = std::min({y + h, c.bottom, dest->Height()});
    sx += left - x;
    sy += top - y;
    x = left;
    y = top;
    // A source origin left of this bitmap moves the destination instead: sx -3 becomes 0 and x
    // grows by 3, so the remaining pixels keep their places.
    if (sx < 0) {
        x -= sx;
        sx = 0;
    }
    if (sy < 0) {
        y -= sy;
        sy = 0;
    }
    // Uses the corrected x and sx. A source origin beyond the bitmap puts right at or before x,
    // and the test below then ends the call.
    right = std::min(right, x + (Width() - sx));
    bottom = std::min(bottom, y + (Height() - sy));
    if (x >= right || y >= bottom)
        return 0;
    const int cw = right - x;
    for (int row = y; row < bottom; ++row) {
        // The clipping has put each row inside both bitmaps, so neither address can be null.
        const uint8_t* from = PixelAddress(sx, sy + (row - y));
        uint8_t* to = dest->PixelAddress(x, row);
        if (key == kOpaque) {
            // Source and destination may be the same Dib, and memmove allows the two runs within a
            // row to overlap.
            std::memmove(to, from, static_cast<std::size_t>(cw));
            continue;
        }
        // A key of 255 with kKeyFlag is 0x10000FF: it differs from kOpaque, and its low byte is
        // still 255.
        const uint8_t transparent = static_cast<uint8_t>(key);
        for (int i = 0; i < cw; ++i)
            if (from[i] != transparent)
                to[i] = from[i];
    }
    // Reached whenever the clipped rectangle was not empty, even if all its pixels had the key
    // colour.
    return 1;
}

int Dib::Fill(int x, int y, int w, int h, int32_t colour)
{
    if (BitCount() != 8 || w <= 0 || h <= 0 || !InRange(x, y, 0, 0, w, h))
        return 0;
    // The clip rectangle may reach beyond the bitmap, so the bitmap's own edges limit the area as
    // well.
    const int left = std::max({x, clip_.left, 0});
    const int top = std::max({y, clip_.top, 0});
    const int right = std::min({x + w, clip_.right, Width()});
    const int bottom = std::min({y + h, clip_.bottom, Height()});
    if (left >= right || top >= bottom)
        return 0;
    // Filled row by row, since a clipped row is followed by pixels or padding that must stay
    // unchanged.
    for (int row = top; row < bottom; ++row)
        std::memset(PixelAddress(left, row), static_cast<uint8_t>(colour),
                    static_cast<std::size_t>(right - left));
    return 1;
}

} // namespace lumbra
