/*
 * Gives drawing code one view, the Canvas, of whatever a DC draws on: a window surface, a printer
 * page or a selected bitmap. GetCanvas fills in the base address, pitch, clip and, for 8-bit
 * bitmaps, the colour table. StoreValue and IndexFor then turn colours into values that canvas can
 * hold, and Touched reports finished drawing. A Canvas owns no pixels, so it must not outlive the
 * surface or bitmap it was made from.
 */
#include "platform/gdi/canvas.h"

#include <algorithm>

#include "platform/gdi/printer.h"
#include "platform/win/dc_registry.h"

namespace win::gdi {

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // An empty overlap in either direction becomes all zeros, so callers need to test only left
    // against right.
    if (r.left >= r.right || r.top >= r.bottom)
        r = RECT{};
    return r;
}

// Returns false, with out and count untouched, when the DC has the default palette or one without
// entries; each caller then falls back to a table of its own.
bool PaletteTable(const DcState& dc, ColorTable& out, int& count)
{
    if (dc.a.palette == DefaultPalette())
        return false;
    PaletteObj* pal = Find<PaletteObj>(dc.a.palette);
    if (!pal || pal->Entries().empty())
        return false;
    out = pal->Colors();
    count = pal->ColorCount();
    return true;
}

static void SurfaceCanvas(Surface& s, Canvas& c)
{
    c.width = s.width;
    c.height = s.height;
    c.bits = 32;
    c.base = reinterpret_cast<uint8_t*>(s.pixels.data());
    c.pitch = static_cast<ptrdiff_t>(s.width) * 4;
    c.clip = RECT{0, 0, s.width, s.height};
}

// Returns false when there is nothing to draw on: a display DC, a printer DC outside a page, or a
// memory DC without bitmap storage. The surface pointer is set for windows only, and this is how
// Touched tells them from other targets.
bool GetCanvas(HDC hdc, DcState& dc, Canvas& c)
{
    c = Canvas{};
    switch (dc.kind) {
    case DcKind::Window: {
        WindowDcTarget info;
        if (!FindWindowDc(hdc, &info) || !info.surface)
            return false;
        SurfaceCanvas(*info.surface, c);
        c.origin = info.origin;
        if (info.clip.left < info.clip.right && info.clip.top < info.clip.bottom)
            c.clip = Intersect(c.clip, info.clip);
        c.surface = info.surface;
        c.window = true;
        return true;
    }
    case DcKind::Printer:
        if (!dc.job || !dc.job->inPage)
            return false;
        SurfaceCanvas(dc.job->page, c);
        return true;
    case DcKind::Display:
        return false;
    case DcKind::Memory:
        break;
    }
    BitmapObj* bm = Find<BitmapObj>(dc.a.bitmap);
    if (!bm || bm->store.empty())
        return false;
    c.width = bm->width;
    c.height = bm->height;
    c.bits = bm->bits;
    // Row 0 of a canvas is the top one, but a bottom-up bitmap stores it last. Starting there with
    // a negative pitch hides the difference: with 3 rows of 8 bytes the base is at 16, and rows 1
    // and 2 are at 8 and 0.
    if (bm->bottomUp) {
        c.base = bm->Bytes() + static_cast<ptrdiff_t>(bm->stride) * (bm->height - 1);
        c.pitch = -static_cast<ptrdiff_t>(bm->stride);
    } else {
        c.base = bm->Bytes();
        c.pitch = bm->stride;
    }
    c.clip = RECT{0, 0, bm->width, bm->height};
    if (c.bits == 8) {
        // The DC's own palette decides what indices mean; else the bitmap's table.
        if (!PaletteTable(dc, c.table, c.tableCount)) {
            if (bm->hasTable) {
                c.table = bm->table;
                c.tableCount = bm->tableCount;
            } else {
                c.table = DefaultDeviceTable();
                c.tableCount = 256;
            }
        }
        c.device8 = bm->device;
        // Device bitmaps keep black at 0 and white at 255 whatever the palette says. IndexFor
        // hands out those two indices on the same terms, so the two must change together.
        if (c.device8) {
            c.table[0] = kBlack;
            c.table[255] = kWhite;
        }
    }
    return true;
}

void Touched(const Canvas& c, const RECT& r)
{
    if (c.surface) {
        c.surface->MarkDirty(r);
        NoteWindowDrawing();
    }
}

static int Distance(uint32_t a, uint32_t b)
{
    int dr = static_cast<int>(a >> 16 & 0xff) - static_cast<int>(b >> 16 & 0xff);
    int dg = static_cast<int>(a >> 8 & 0xff) - static_cast<int>(b >> 8 & 0xff);
    int db = static_cast<int>(a & 0xff) - static_cast<int>(b & 0xff);
    return dr * dr + dg * dg + db * db;
}

uint32_t Nearest(const ColorTable& table, int count, uint32_t px)
{
    int best = 0;
    // Larger than any possible distance, which is at most 3 * 255 * 255 = 195075, so the first
    // entry is always taken.
    int bestD = 1 << 30;
    for (int i = 0; i < count; ++i) {
        int d = Distance(table[static_cast<size_t>(i)], px);
        if (d < bestD) { // the first of equal entries wins
            bestD = d;
            best = i;
            if (d == 0)
                break;
        }
    }
    return static_cast<uint32_t>(best);
}

uint8_t IndexFor(const ColorTable& table, int count, bool device, uint32_t px)
{
    px &= 0xffffff;
    if (!device)
        return static_cast<uint8_t>(Nearest(table, std::clamp(count, 1, 256), px));
    if (px == kBlack)
        return 0;
    if (px == kWhite)
        return 255;
    // Entries 0 and 255 are taken by black and white; the rest by the table.
    int n = std::min(count, 255);
    int best = 0;
    // The search starts from the nearer of black and white, and a table entry must be strictly
    // closer to replace it. For 0x808080 the distances are 49152 to black and 48387 to white, so
    // 255 is the one to beat.
    int bestD = Distance(kBlack, px);
    if (Distance(kWhite, px) < bestD) {
        best = 255;
        bestD = Distance(kWhite, px);
    }
    for (int i = 1; i < n; ++i) {
        int d = Distance(table[static_cast<size_t>(i)], px);
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

uint8_t IndexFor(const Canvas& c, uint32_t px)
{
    return IndexFor(c.table, c.tableCount, c.device8, px);
}

// Turns a COLORREF into what a pixel of the canvas stores. A top byte of 1 marks a palette index:
// 0x01000005 is stored as 5 on an 8-bit canvas, and as the colour of entry 5 on a 32-bit one.
uint32_t StoreValue(const Canvas& c, const DcState& dc, COLORREF color)
{
    if ((color >> 24) == 0x01) {
        unsigned index = color & 0xffff;
        if (c.bits == 8)
            return index & 0xff;
        ColorTable t;
        int n = 0;
        if (!PaletteTable(dc, t, n)) {
            const auto& s = StaticColors();
            n = static_cast<int>(s.size());
            for (int i = 0; i < n; ++i)
                t[static_cast<size_t>(i)] = ToPixel(RGB(s[i].peRed, s[i].peGreen, s[i].peBlue));
        }
        // An index past the end of the table takes the first entry.
        return index < static_cast<unsigned>(n) ? t[index] : t[0];
    }
    // Any other top byte is dropped, and the remaining three bytes are treated as a plain RGB
    // colour.
    uint32_t px = ToPixel(color & 0xffffff);
    return c.bits == 8 ? IndexFor(c, px) : px;
}

} // namespace win::gdi
