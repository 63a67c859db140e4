/*
 * Copies pixels between device contexts and from DIBs, and fills areas with a brush, for the
 * public blit calls at the end. BitBlt, StretchBlt, TransparentBlt and PatBlt meet in DcBlit; the
 * two DIB calls meet in DibBlit. Both resolve the target to a Canvas under the shared lock and
 * turn logical coordinates into target pixels. A Source then supplies values already in the
 * target's form, 32-bit pixels or 8-bit indices, so Transfer can stretch, clip and combine without
 * knowing where they came from. Operations that need no source go to FillBrush instead.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/canvas.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/indexed_row.h"
#include "platform/gdi/raster.h"

namespace win::gdi {

// Resolves a brush once into values the canvas can store, so that pixel loops need no handle or
// colour lookups. A handle with no brush object behind it gives the same null paint as BS_NULL,
// and FillBrush then draws nothing.
BrushPaint PaintOf(const Canvas& c, const DcState& dc, HBRUSH brush)
{
    BrushPaint p;
    auto value = reinterpret_cast<uintptr_t>(brush);
    // Small handle values are a system colour index plus one, the form window classes use for
    // their background: 6 gives GetSysColor(5). They must be caught before Find, since there is no
    // object behind them.
    if (value >= 1 && value <= 31) {
        p.fore = StoreValue(c, dc, GetSysColor(static_cast<int>(value - 1)));
        return p;
    }
    BrushObj* b = Find<BrushObj>(brush);
    if (!b || b->style == BS_NULL) {
        p.null = true;
        return p;
    }
    p.fore = StoreValue(c, dc, b->color);
    if (b->style == BS_HATCHED) {
        p.hatched = true;
        p.hatch = b->hatch;
        p.back = StoreValue(c, dc, dc.a.bk);
        p.transparentBack = dc.a.bkMode == TRANSPARENT;
    }
    return p;
}

void FillBrush(const Canvas& c, RECT r, const BrushPaint& b, uint32_t code)
{
    r = Intersect(r, c.clip);
    if (b.null || r.left >= r.right)
        return;
    // An inverting operation also sets bits above the pixel's own. The mask drops them: inverting
    // 0x12 on an 8-bit canvas leaves 0xed, and on a 32-bit canvas the top byte stays zero.
    uint32_t mask = c.bits == 8 ? 0xff : 0xffffff;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = b.fore;
            // The hatch is looked up relative to the canvas origin, not to the filled rectangle,
            // so neighbouring or repeated fills join without a seam. Gaps between the lines keep
            // the old pixel in TRANSPARENT mode and otherwise take the background colour.
            if (b.hatched && !b.HatchAt(x - c.origin.x, y - c.origin.y)) {
                if (b.transparentBack)
                    continue;
                p = b.back;
            }
            if (c.bits == 8) {
                uint8_t& d = c.Row8(y)[x];
                d = static_cast<uint8_t>(Rop3(code, p, 0, d) & mask);
            } else {
                uint32_t& d = c.Row32(y)[x];
                d = Rop3(code, p, 0, d) & mask;
            }
        }
    }
    Touched(c, r);
}

namespace {

// Device rectangle of a logical one, normalised, in target pixels.
RECT TargetRect(const DcState& dc, const Canvas& c, int x, int y, int w, int h)
{
    // Both corners are converted, rather than one corner and a size, so the DC's mapping applies
    // to the extent too. Either axis may come out reversed, from a negative size or from the
    // mapping; min and max put the edges back in order, as the loops need left below right.
    POINT a = ToDevice(dc, x, y);
    POINT b = ToDevice(dc, x + w, y + h);
    RECT r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    r.left += c.origin.x;
    r.right += c.origin.x;
    r.top += c.origin.y;
    r.bottom += c.origin.y;
    return r;
}

// Source values already in the destination's representation, fetched a row at a time.
struct Source {
    int width = 0;
    int height = 0;
    // Fills out[i] with the value of source pixel (xs[i], sy); xs are inside the source.
    std::function<void(int sy, const int* xs, int n, uint32_t* out)> row;
    // Optional: fills out[0..n) with source pixels (sx .. sx + n - 1, sy), for unstretched
    // copies that write straight into the destination row.
    std::function<void(int sy, int sx, int n, uint32_t* out)> span;
};

// The raster operation on each fetched source value and its destination pixel; the
// common operations get loops of their own, the rest the general one.
template <class Pixel>
void Combine(Pixel* row, const int* dxs, const uint32_t* vals, int n, uint32_t code, uint32_t pattern,
             bool keyed, uint32_t key, uint32_t mask)
{
    // Taking the operation as a generic argument gives each case its own loop with the operation
    // inlined, so the switch runs once per row and not once per pixel. A value equal to the key
    // leaves its destination pixel untouched.
    auto each = [&](auto op) {
        for (int i = 0; i < n; ++i) {
            if (keyed && vals[i] == key)
                continue;
            Pixel& px = row[dxs[i]];
            px = static_cast<Pixel>(op(vals[i], static_cast<uint32_t>(px)) & mask);
        }
    };
    switch (code) {
    case 0xCC:
        each([](uint32_t s, uint32_t) { return s; });
        break;
    case 0x88:
        each([](uint32_t s, uint32_t d) { return s & d; });
        break;
    case 0xEE:
        each([](uint32_t s, uint32_t d) { return s | d; });
        break;
    default:
        each([&](uint32_t s, uint32_t d) { return Rop3(code, pattern, s, d); });
        break;
    }
}

// Copies with stretching (nearest pixel), clipping to the destination's clip and to the
// source's bounds: destination pixels whose source lies outside are left alone.
void Transfer(const Canvas& d, RECT dst, const Source& src, int sx, int sy, int sw, int sh, uint32_t code,
              const BrushPaint& pat, bool keyed, uint32_t key)
{
    int dw = dst.right - dst.left, dh = dst.bottom - dst.top;
    // Besides having nothing to draw, a zero dw or dh would be a division by zero in the scaling
    // below.
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
        return;
    RECT r = Intersect(dst, d.clip);
    if (r.left >= r.right)
        return;
    std::vector<int> xs;
    std::vector<int> dxs;
    for (int x = r.left; x < r.right; ++x) {
        // Maps each destination column back to a source column. Stretching 4 source pixels over 8
        // gives 0 0 1 1 2 2 3 3; shrinking 8 to 4 gives 0 2 4 6. The offset is taken from the
        // unclipped dst.left, so clipping does not shift the picture, and the 64-bit product
        // cannot overflow. Columns outside the source are dropped here, which lets the fetchers
        // index without checks.
        int64_t s = sx + (int64_t{x - dst.left} * sw) / dw;
        if (s >= 0 && s < src.width) {
            xs.push_back(static_cast<int>(s));
            dxs.push_back(x);
        }
    }
    if (xs.empty())
        return;
    std::vector<uint32_t> vals(xs.size());
    uint32_t mask = d.bits == 8 ? 0xff : 0xffffff;
    int n = static_cast<int>(xs.size());
    // With no gap between the kept columns, a row can be written as one block starting at
    // dxs.front(). The source side is one block only when the widths match as well, which is what
    // run adds.
    bool contiguous = dxs.back() - dxs.front() + 1 == n;
    // One to one: a row's source pixels are one run.
    bool run = contiguous && sw == dw && src.span;
    // A plain copy needs neither the old destination pixel nor a key test, so the span can write
    // straight into the row and the vals buffer is skipped. Sources that set no span, such as a
    // 32-bit canvas, take the loop below.
    if (d.bits == 32 && code == 0xCC && !keyed && run) {
        // Each row converted in one pass into the destination.
        for (int y = r.top; y < r.bottom; ++y) {
            int64_t s = sy + (int64_t{y - dst.top} * sh) / dh;
            if (s >= 0 && s < src.height)
                src.span(static_cast<int>(s), xs.front(), n, d.Row32(y) + dxs.front());
        }
        Touched(d, r);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        // Rows scale the same way as columns. A row that falls outside the source is skipped, so
        // its destination pixels keep their value.
        int64_t s = sy + (int64_t{y - dst.top} * sh) / dh;
        if (s < 0 || s >= src.height)
            continue;
        if (run)
            src.span(static_cast<int>(s), xs.front(), n, vals.data());
        else
            src.row(static_cast<int>(s), xs.data(), n, vals.data());
        if (d.bits == 32) {
            uint32_t* row = d.Row32(y);
            if (code == 0xCC && !keyed && contiguous) {
                std::copy(vals.begin(), vals.end(), row + dxs.front());
                continue;
            }
            Combine(row, dxs.data(), vals.data(), n, code, pat.fore, keyed, key, mask);
        } else {
            Combine(d.Row8(y), dxs.data(), vals.data(), n, code, pat.fore, keyed, key, mask);
        }
    }
    // The whole clipped rectangle is reported once, after the last row, even if some rows or
    // columns were skipped.
    Touched(d, r);
}

// A canvas as a source for the destination canvas; it refers to both canvases, so it
// lives no longer than the one transfer it serves.
Source CanvasSource(const Canvas& s, const Canvas& d)
{
    Source src;
    src.width = s.width;
    src.height = s.height;
    if (s.bits == 32 && d.bits == 32) {
        src.row = [&s](int y, const int* xs, int n, uint32_t* out) {
            const uint32_t* row = s.Row32(y);
            for (int i = 0; i < n; ++i)
                out[i] = row[xs[i]];
        };
    } else if (s.bits == 8 && d.bits == 32) {
        // The converter is built once per transfer from the source's table. It is held through a
        // shared pointer, so copying the std::function copies a pointer and not the converter.
        auto rows = std::make_shared<const IndexedRows>(s.table);
        src.span = [&s, rows](int y, int x, int n, uint32_t* out) { rows->Convert(s.Row8(y) + x, n, out); };
        src.row = [&s](int y, const int* xs, int n, uint32_t* out) {
            const uint8_t* row = s.Row8(y);
            for (int i = 0; i < n; ++i)
                out[i] = s.table[row[xs[i]]];
        };
    } else if (s.bits == 8 && d.bits == 8) {
        // Between two 8-bit canvases the indices move unchanged; the two colour tables are not
        // compared.
        src.span = [&s](int y, int x, int n, uint32_t* out) { std::copy_n(s.Row8(y) + x, n, out); };
        src.row = [&s](int y, const int* xs, int n, uint32_t* out) {
            const uint8_t* row = s.Row8(y);
            for (int i = 0; i < n; ++i)
                out[i] = row[xs[i]];
        };
    } else {
        // Finding an index means searching the destination's table, so each distinct colour is
        // searched once and then remembered. The cache holds good only while that table stays the
        // same, which is why it belongs to one Source and not to the program.
        auto cache = std::make_shared<std::unordered_map<uint32_t, uint8_t>>();
        src.row = [&s, &d, cache](int y, const int* xs, int n, uint32_t* out) {
            const uint32_t* row = s.Row32(y);
            for (int i = 0; i < n; ++i) {
                uint32_t px = row[xs[i]] & 0xffffff;
                auto [it, fresh] = cache->try_emplace(px, 0);
                if (fresh)
                    it->second = IndexFor(d, px);
                out[i] = it->second;
            }
        };
    }
    return src;
}

// Picks the fetchers for a DIB by the target's depth and its own. The lambdas copy the colour
// table because it is a local here, and a reference would dangle once the function returns. For
// DIBs of up to 8 bits on an 8-bit target, the index translation is worked out beforehand, leaving
// one table lookup per pixel.
Source DibSource(const DibView& dib, const DcState& dc, const Canvas& d)
{
    Source src;
    src.width = dib.width;
    src.height = dib.height;
    ColorTable colors = DibColors(dib, &dc);
    if (d.bits == 32) {
        if (dib.bitCount == 8) {
            // The 256 colours as a table of 32-bit values; no branch or call per pixel.
            auto rows = std::make_shared<const IndexedRows>(colors);
            src.span = [dib, rows](int y, int x, int n, uint32_t* out) {
                rows->Convert(dib.Row(y) + x, n, out);
            };
        }
        src.row = [dib, colors](int y, const int* xs, int n, uint32_t* out) {
            const uint8_t* row = dib.Row(y);
            if (dib.bitCount == 8) {
                for (int i = 0; i < n; ++i)
                    out[i] = colors[row[xs[i]]];
                return;
            }
            for (int i = 0; i < n; ++i)
                DibRowColors(dib, colors, y, xs[i], 1, out + i);
        };
        return src;
    }
    if (dib.bitCount <= 8) {
        // Palette indices go to an 8-bit target unchanged; colours find their index.
        std::array<uint32_t, 256> map{};
        // All 256 slots are filled whatever the bit count, so any index a row can hold has an
        // entry.
        for (int i = 0; i < 256; ++i)
            map[static_cast<size_t>(i)] = dib.palIndices ? dib.indices[static_cast<size_t>(i)] & 0xff
                                                         : IndexFor(d, colors[static_cast<size_t>(i)]);
        src.row = [dib, map](int y, const int* xs, int n, uint32_t* out) {
            const uint8_t* row = dib.Row(y);
            for (int i = 0; i < n; ++i)
                out[i] = map[static_cast<size_t>(DibIndex(dib, row, xs[i]))];
        };
        return src;
    }
    // True colours are too many for a table made in advance, so indices are found as colours turn
    // up and kept for the rest of the transfer.
    auto cache = std::make_shared<std::unordered_map<uint32_t, uint8_t>>();
    src.row = [dib, colors, d, cache](int y, const int* xs, int n, uint32_t* out) {
        for (int i = 0; i < n; ++i) {
            uint32_t px;
            DibRowColors(dib, colors, y, xs[i], 1, &px);
            auto [it, fresh] = cache->try_emplace(px, 0);
            if (fresh)
                it->second = IndexFor(d, px);
            out[i] = it->second;
        }
    };
    return src;
}

// Shared body of the DC to DC calls. It returns FALSE when the destination, or a source that is
// needed, has no canvas. The lock is held throughout because the canvases point straight into
// pixel memory. It must be recursive for code that already holds it to call in again.
BOOL DcBlit(HDC dest, int x, int y, int w, int h, HDC srcDc, int sx, int sy, int sw, int sh, DWORD rop,
            bool keyed, COLORREF keyColor)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dd = FindDc(dest);
    Canvas d;
    if (!dd || !GetCanvas(dest, *dd, d))
        return FALSE;
    // The third byte of the code is the truth table of the operation: SRCCOPY, 0x00CC0020, gives
    // 0xCC.
    uint32_t code = rop >> 16 & 0xff;
    RECT dst = TargetRect(*dd, d, x, y, w, h);
    BrushPaint pat = PaintOf(d, *dd, dd->a.brush);
    // Operations such as PATCOPY end here before srcDc is looked at, which is what lets PatBlt
    // pass a null source. A keyed copy must go on, since the key is tested against source pixels.
    if (!keyed && !RopUsesSource(code)) {
        FillBrush(d, dst, pat, code);
        return TRUE;
    }
    DcState* sd = FindDc(srcDc);
    Canvas s;
    if (!sd || !GetCanvas(srcDc, *sd, s))
        return FALSE;
    // The source rectangle goes through the source DC's own mapping, so the stretch factor comes
    // from pixel sizes on both sides, not from the logical sizes passed in.
    RECT srcRect = TargetRect(*sd, s, sx, sy, sw, sh);
    uint32_t key = 0;
    if (keyed) {
        // The key is compared in the destination's representation.
        uint32_t px = ToPixel(keyColor & 0xffffff);
        key = d.bits == 8 ? IndexFor(d, px) : px;
    }
    Transfer(d, dst, CanvasSource(s, d), srcRect.left, srcRect.top, srcRect.right - srcRect.left,
             srcRect.bottom - srcRect.top, code, pat, keyed, key);
    return TRUE;
}

// Shared body of the DIB calls; 0 means failure, otherwise the source height asked for is
// returned, clipped or not. Transfer counts rows from the top, so a bottom-up source rectangle is
// turned over first: with height 100, sy 10 and sh 20, the top row is 100 - 10 - 20 = 70.
int DibBlit(HDC hdc, RECT dstLogical, int sx, int sy, int sw, int sh, const void* bits,
            const BITMAPINFO* info, UINT usage, DWORD rop, bool sourceFromTop)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    Canvas d;
    DibView dib;
    if (!dc || !bits || !ReadDib(info, usage, bits, dib))
        return 0;
    if (!GetCanvas(hdc, *dc, d))
        return 0;
    RECT dst = TargetRect(*dc, d, dstLogical.left, dstLogical.top, dstLogical.right - dstLogical.left,
                          dstLogical.bottom - dstLogical.top);
    // Source y counts from the bottom row of a bottom-up DIB.
    int top = (dib.bottomUp && !sourceFromTop) ? dib.height - sy - sh : sy;
    Transfer(d, dst, DibSource(dib, *dc, d), sx, top, sw, sh, rop >> 16 & 0xff, PaintOf(d, *dc, dc->a.brush),
             false, 0);
    return sh;
}

} // namespace

} // namespace win::gdi

namespace win {

using namespace gdi;

BOOL BitBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop)
{
    return DcBlit(dest, x, y, w, h, src, sx, sy, w, h, rop, false, 0);
}

BOOL StretchBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh, DWORD rop)
{
    return DcBlit(dest, x, y, w, h, src, sx, sy, sw, sh, rop, false, 0);
}

BOOL TransparentBlt(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
                    UINT transparent)
{
    return DcBlit(dest, x, y, w, h, src, sx, sy, sw, sh, SRCCOPY, true, transparent);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    return DcBlit(hdc, x, y, w, h, nullptr, 0, 0, w, h, rop, false, 0);
}

int StretchDIBits(HDC hdc, int x, int y, int w, int h, int sx, int sy, int sw, int sh, const void* bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop)
{
    return DibBlit(hdc, RECT{x, y, x + w, y + h}, sx, sy, sw, sh, bits, info, usage, rop, false);
}

int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD w, DWORD h, int sx, int sy, UINT startScan, UINT lines,
                      const void* bits, const BITMAPINFO* info, UINT usage)
{
    // Only whole bitmaps are handed over (startScan 0, every row); a band of rows is
    // drawn as if it were the whole bitmap.
    if (w > 32768 || h > 32768)
        return 0;
    // Both values are at most 32768 here, so the casts cannot turn negative.
    int iw = static_cast<int>(w), ih = static_cast<int>(h);
    int drawn = DibBlit(hdc, RECT{x, y, x + iw, y + ih}, sx, sy, iw, ih, bits, info, usage, SRCCOPY, false);
    // DibBlit's result serves only as a success flag; the caller gets back its own line count.
    return drawn ? static_cast<int>(lines) : 0;
}

int SetStretchBltMode(HDC hdc, int mode)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return 0;
    // The previous mode is returned so that a caller can put it back afterwards.
    int old = dc->a.stretchMode;
    dc->a.stretchMode = mode;
    return old;
}

} // namespace win
