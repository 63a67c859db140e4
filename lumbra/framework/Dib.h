// The 8-bit device-independent bitmap every Lumbra picture lives in: the sprite sheet, the
// hit map's picture, the back buffer's layers and the games' extra buffers.
//
// `header` is one 1064-byte block: the 40-byte information header and 256 colour-table
// entries (blue, green, red, reserved), ready for StretchDIBits. `bits` holds the rows
// bottom-up, each padded to a multiple of 4 bytes. Coordinates count from the top.
//
// Operations return 1 for success and 0 for failure; a failing Create, Load or
// PixelAddress leaves its reason in DibLastError().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/gdi/gdi_types.h"

namespace lumbra {

class Palette;

inline constexpr std::size_t kDibHeaderSize = 40;
inline constexpr std::size_t kDibHeaderBlockSize = kDibHeaderSize + 256 * 4; // 1064

// Blit key that copies every byte; any other key's low byte is the transparent colour.
// Callers pass key colours as (colour | kKeyFlag), which keeps a key of 255 apart from -1.
inline constexpr int32_t kOpaque = -1;
inline constexpr int32_t kKeyFlag = 0x1000000;

// The reason the last Create, Load or PixelAddress failed (a constant text).
const char* DibLastError();

// Bytes per row of a bitmap `width` pixels wide at `bitCount` bits, padded to 4 bytes.
std::size_t DibStride(int width, int bitCount);

// Number of colours of an information header: 2, 16 or 256 for 1, 4 or 8 bits, else 0;
// a non-zero colours-used field instead.
int DibColorCount(int bitCount, uint32_t colorsUsed);

struct ClipRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A corner of a shape to fill: its screen point and its source point in 16.16 fixed point.
struct QuadCorner {
    int x = 0, y = 0;
    int32_t u = 0, v = 0;
};

class Dib {
public:
    Dib() = default;
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;
    Dib(Dib&&) = default;
    Dib& operator=(Dib&&) = default;

    void Free();
    // A blank 8-bit bitmap with a grey-ramp colour table; its clip is the whole bitmap.
    int Create(int width, int height);
    // Reads a BMP file (through the layer's path mapping). On failure the Dib keeps what
    // it held.
    int Load(const char* fileName);
    // The same from the file's bytes.
    int LoadFromBytes(std::span<const uint8_t> file);

    bool Empty() const { return header_.empty(); }
    int Width() const;
    int Height() const;
    int BitCount() const;
    uint32_t ColorsUsed() const;
    std::size_t Stride() const { return Empty() ? 0 : DibStride(Width(), BitCount()); }

    void SetClipRect(int left, int top, int right, int bottom);
    const ClipRect& Clip() const { return clip_; }

    // Address of the pixel (x, y), y from the top; null (with the reason) when the
    // bitmap is not 8-bit or the point lies outside.
    uint8_t* PixelAddress(int x, int y);
    const uint8_t* PixelAddress(int x, int y) const;

    // Remaps pixels and colour table to the palette's nearest entries.
    int MapToPalette(const Palette& palette);

    // Copies the w x h rectangle at (sx, sy) of this bitmap to (x, y) of dest, clipped to
    // dest's clip rectangle (the source origin moves with the clipped edges) and to this
    // bitmap. key: kOpaque, or a colour whose low byte is left out. 1 when something was
    // copied.
    int Blit(Dib* dest, int x, int y, int sx, int sy, int w, int h, int32_t key) const;
    // The w x h rectangle at (sx, sy) turned about its centre by three angles in 1024ths of
    // a turn (about the view axis, then the vertical, then the horizontal axis), seen from
    // 512 units, drawn with its centre at (x + w / 2, y + h / 2) of `target`, opaque.
    // Only pixels inside the target's clip rectangle are written; `box` is the rectangle
    // (right and bottom exclusive) holding every pixel written. 1 when something was
    // drawn; 0 for a missing or not 8-bit Dib, an empty size, or a face turned away.
    int RotateBlit(Dib* target, int x, int y, int sx, int sy, int w, int h, int viewAngle, int verticalAngle,
                   int horizontalAngle, ClipRect& box) const;
    // Fills the shape of corners top-left, top-right, bottom-right, bottom-left from this
    // bitmap, an affine walk along each scanline, no key colour; a scanline whose right end
    // does not lie right of its left end draws nothing. `box` as for RotateBlit.
    int FillQuad(Dib* target, const std::array<QuadCorner, 4>& corners, ClipRect& box) const;
    // Fills a rectangle, clipped to this bitmap's clip rectangle, with the colour's low
    // byte. 1 when something was filled.
    int Fill(int x, int y, int w, int h, int32_t colour);

    // The header block and the pixel rows, for presenting and palettes.
    const win::BITMAPINFO* Info() const;
    std::span<const uint8_t> HeaderBlock() const { return header_; }
    std::span<uint8_t> Bits() { return bits_; }
    std::span<const uint8_t> Bits() const { return bits_; }
    // Colour-table entry i as red, green, blue.
    win::RGBQUAD Color(int index) const;
    void SetColor(int index, win::RGBQUAD colour);

private:
    std::vector<uint8_t> header_; // kDibHeaderBlockSize bytes, or empty
    std::vector<uint8_t> bits_;
    ClipRect clip_;
};

} // namespace lumbra
