// The drawing layer's own records behind the handles: bitmaps, palettes, brushes, pens,
// fonts and the state of every device context. One lock guards them all; every public
// call takes it for its whole length (drawing is single-threaded in practice, the lock
// only keeps a watcher thread's DeleteObject safe).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/win/surface.h"

namespace win::gdi {

// Colours as surfaces hold them: 0x00RRGGBB.
using ColorTable = std::array<uint32_t, 256>;

constexpr uint32_t ToPixel(COLORREF c)
{
    return (c & 0xffu) << 16 | (c & 0xff00u) | (c >> 16 & 0xffu);
}
constexpr COLORREF ToColorRef(uint32_t px)
{
    return RGB(px >> 16 & 0xff, px >> 8 & 0xff, px & 0xff);
}
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kWhite = 0xffffff;

// A logical palette. The colours of its first 256 entries, as surfaces hold them, are
// made once whenever the entries change: every 8-bit DC a blit touches reads them, and
// a palette changes far more rarely than it is drawn with.
class PaletteObj {
public:
    PaletteObj() = default;
    explicit PaletteObj(std::vector<PALETTEENTRY> entries) : entries_(std::move(entries)) { Changed(); }

    const std::vector<PALETTEENTRY>& Entries() const { return entries_; }
    void Resize(size_t count)
    {
        entries_.resize(count);
        Changed();
    }
    void Replace(size_t start, const PALETTEENTRY* from, size_t count)
    {
        std::copy(from, from + count, entries_.begin() + static_cast<ptrdiff_t>(start));
        Changed();
    }
    // Entry i's colour (0 past the entries), and how many of the 256 are entries.
    const ColorTable& Colors() const { return colors_; }
    int ColorCount() const { return count_; }

    bool realized = false;

private:
    void Changed()
    {
        colors_.fill(0);
        count_ = static_cast<int>(std::min<size_t>(entries_.size(), colors_.size()));
        for (int i = 0; i < count_; ++i) {
            const PALETTEENTRY& e = entries_[static_cast<size_t>(i)];
            colors_[static_cast<size_t>(i)] = ToPixel(RGB(e.peRed, e.peGreen, e.peBlue));
        }
    }

    std::vector<PALETTEENTRY> entries_;
    ColorTable colors_{};
    int count_ = 0;
};

struct BrushObj {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int hatch = 0;
};

struct PenObj {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct FontObj {
    LOGFONT lf;
    bool system = false; // the fixed system face with its fixed metrics
};

struct BitmapObj {
    int width = 0;
    int height = 0;
    int bits = 8;   // 8 or 32
    int stride = 0; // bytes per stored row
    bool bottomUp = false;
    bool device = false; // a device bitmap: indices 0 and 255 are black and white
    std::vector<uint32_t> store;
    // The colours its indices stand for (8-bit): the palette it was converted with or
    // the colour table of the file it came from.
    bool hasTable = false;
    int tableCount = 0;
    ColorTable table{};
    HDC selectedIn = nullptr;

    uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(store.data()); }
    size_t ByteSize() const { return static_cast<size_t>(stride) * static_cast<size_t>(height); }
};

using Object = std::variant<PaletteObj, BrushObj, PenObj, FontObj, BitmapObj>;

struct PrintJob;

enum class DcKind { Memory, Window, Printer, Display };

struct DcAttrs {
    HBITMAP bitmap = nullptr;
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    HFONT font = nullptr;
    HPALETTE palette = nullptr;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT align = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT viewportOrg{};
    POINT windowOrg{};
    POINT current{};
    int stretchMode = BLACKONWHITE;
};

struct DcState {
    DcKind kind = DcKind::Memory;
    DcAttrs a;
    std::vector<DcAttrs> saved;
    std::shared_ptr<PrintJob> job;
    bool paletteBackground = false;
};

std::recursive_mutex& Lock();

// Lookups; nullptr for an unknown or wrong-kind handle.
template <class T> T* Find(HGDIOBJ h);
DcState* FindDc(HDC hdc);
HGDIOBJ AddObject(Object obj);
HBITMAP AddBitmap(BitmapObj bm);
HPALETTE DefaultPalette();
HBITMAP DefaultBitmap();

// The colours of the stock default palette and of the fixed table that device bitmaps
// made without a palette use (static colours at both ends, a colour cube between).
const std::vector<PALETTEENTRY>& StaticColors();
const ColorTable& DefaultDeviceTable();

// The DC's resolution in dots per inch (96 on screen, 300 on the printer).
int DcDpi(const DcState& dc);
// Logical to device coordinates of the DC's mapping mode, and lengths.
POINT ToDevice(const DcState& dc, int x, int y);
int ToDeviceLength(const DcState& dc, int length); // a positive length along x

} // namespace win::gdi
