/*
 * Keeps one process-wide emulated system palette and the calls that create, edit, select and
 * realize logical palettes. A palette is made by CreatePalette, put into a DC by SelectPalette,
 * and copied into system slots by RealizePalette, which works on whatever palette the DC holds at
 * that moment. Foreground realization restarts at the first free slot, while background
 * realization carries on from where the last one stopped. UnrealizeObject and SetSystemPaletteUse
 * forget the foreground palette, so the next foreground realization fills the slots again. Each
 * public call holds the shared lock for the whole time it touches this state.
 */
#include <algorithm>
#include <cstddef>

#include "platform/gdi/canvas.h"
#include "platform/gdi/gdi.h"

namespace win::gdi {

namespace {

// The emulated system palette of an 8-bit display: what RealizePalette fills and
// GetSystemPaletteEntries reads. With SYSPAL_STATIC the 20 static colours hold entries
// 0..9 and 246..255; with SYSPAL_NOSTATIC only black (0) and white (255).
struct SystemPalette {
    std::array<PALETTEENTRY, 256> entries{};
    UINT use = SYSPAL_STATIC;
    // Compared by handle in RealizePalette to spot a repeated realization; null means the next
    // foreground palette has to be laid out afresh.
    HPALETTE foreground = nullptr;
    int nextFree = 10; // the next slot a background palette may take

    SystemPalette()
    {
        // Starting from the device table gives the static slots their colours before any palette
        // is realized. Table values are 0x00RRGGBB, so red comes from bits 16 to 23, and the casts
        // to BYTE drop the higher bits.
        const ColorTable& t = DefaultDeviceTable();
        for (size_t i = 0; i < 256; ++i)
            entries[i] = PALETTEENTRY{static_cast<BYTE>(t[i] >> 16), static_cast<BYTE>(t[i] >> 8),
                                      static_cast<BYTE>(t[i]), 0};
    }
    // Free slots form the half-open range FirstFree() to EndFree(), so 10..245 with static colours
    // and 1..254 without.
    int FirstFree() const { return use == SYSPAL_STATIC ? 10 : 1; }
    int EndFree() const { return use == SYSPAL_STATIC ? 246 : 255; }
};

// Built on the first call. Callers must already hold Lock(), because the returned state has no
// lock of its own.
SystemPalette& sys()
{
    static SystemPalette s;
    return s;
}

// Flags are left out of the comparison: system slots are stored with flags 0, so comparing them
// would stop equal colours from matching.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b)
{
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

bool IsStatic(const SystemPalette& s, int i)
{
    return i < s.FirstFree() || i >= s.EndFree();
}

} // namespace

} // namespace win::gdi

namespace win {

using namespace gdi;

HPALETTE CreatePalette(const LOGPALETTE* logPalette)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!logPalette || logPalette->palVersion != 0x300 || logPalette->palNumEntries == 0)
        return nullptr;
    std::vector<PALETTEENTRY> entries;
    // The entries follow the header in one block.
    const auto* bytes = reinterpret_cast<const uint8_t*>(logPalette) + offsetof(LOGPALETTE, palPalEntry);
    for (int i = 0; i < logPalette->palNumEntries; ++i) {
        // Four bytes per entry, in the order red, green, blue, flags. The caller's block must
        // really hold palNumEntries of them, since nothing here can check its size.
        const uint8_t* e = bytes + 4 * i;
        entries.push_back(PALETTEENTRY{e[0], e[1], e[2], e[3]});
    }
    return reinterpret_cast<HPALETTE>(AddObject(PaletteObj(std::move(entries))));
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc || !Find<PaletteObj>(palette))
        return nullptr;
    // The DC keeps only the handle. The previous one is returned so that the caller can select it
    // back.
    HPALETTE old = dc->a.palette;
    dc->a.palette = palette;
    dc->paletteBackground = forceBackground != FALSE;
    return old;
}

UINT RealizePalette(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return GDI_ERROR;
    PaletteObj* pal = Find<PaletteObj>(dc->a.palette);
    // The selected handle may no longer name a palette. The default palette never claims slots.
    if (!pal || dc->a.palette == DefaultPalette())
        return 0;
    SystemPalette& s = sys();
    // A memory DC counts as background whatever flag SelectPalette was given, so drawing off
    // screen cannot restart the slot layout.
    bool foreground = !dc->paletteBackground && dc->kind != DcKind::Memory;
    UINT changed = 0;
    if (foreground) {
        // Realizing the same foreground palette again changes nothing and reports 0. Both tests
        // are needed: another palette may have become the foreground since this one was realized.
        if (s.foreground == dc->a.palette && pal->realized)
            return 0;
        s.foreground = dc->a.palette;
        s.nextFree = s.FirstFree();
    }
    // Each entry takes a free slot unless its colour is already a static colour (or,
    // for a background palette, anywhere in the system palette); PC_NOCOLLAPSE entries
    // always take a slot of their own.
    for (const PALETTEENTRY& e : pal->Entries()) {
        // A foreground palette may match only static slots and those below nextFree, which this
        // pass has filled; later slots still hold an older palette's colours and are about to be
        // overwritten. With static colours on, a new colour goes to slot 10, and a second entry of
        // the same colour is then found there because 10 < 11.
        bool found = false;
        if (!(e.peFlags & PC_NOCOLLAPSE)) {
            for (int i = 0; i < 256 && !found; ++i)
                found = (IsStatic(s, i) || !foreground || i < s.nextFree) &&
                        Same(s.entries[static_cast<size_t>(i)], e);
        }
        // Once the free range is used up, the remaining unmatched entries get no slot. That is not
        // reported as an error.
        if (found || s.nextFree >= s.EndFree())
            continue;
        PALETTEENTRY& slot = s.entries[static_cast<size_t>(s.nextFree++)];
        // Only slots whose colour really differs are counted, so laying the same colours over
        // themselves returns 0.
        if (!Same(slot, e))
            ++changed;
        slot = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
    }
    pal->realized = true;
    return changed;
}

BOOL UnrealizeObject(HGDIOBJ obj)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (PaletteObj* pal = Find<PaletteObj>(obj)) {
        // Clearing both marks defeats the early return in RealizePalette, so the next foreground
        // call rebuilds the slots.
        pal->realized = false;
        if (sys().foreground == reinterpret_cast<HPALETTE>(obj))
            sys().foreground = nullptr;
        return TRUE;
    }
    // Brushes have nothing to reset here but still report success; other objects give FALSE.
    return Find<BrushObj>(obj) ? TRUE : FALSE;
}

BOOL ResizePalette(HPALETTE palette, UINT entries)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PaletteObj* pal = Find<PaletteObj>(palette);
    if (!pal || entries == 0 || entries > 1024 || palette == DefaultPalette())
        return FALSE;
    // Entries added by growing are zero, which is black; shrinking drops those at the end.
    pal->Resize(entries);
    return TRUE;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PaletteObj* pal = Find<PaletteObj>(palette);
    if (!pal || !entries || start >= pal->Entries().size() || palette == DefaultPalette())
        return 0;
    // The test above ensures start < size, so the subtraction cannot wrap. With 256 entries, start
    // 250 and count 10, six are written and 6 is returned.
    UINT n = std::min<UINT>(count, static_cast<UINT>(pal->Entries().size()) - start);
    pal->Replace(start, entries, n);
    return n;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PaletteObj* pal = Find<PaletteObj>(palette);
    if (!pal)
        return 0;
    const std::vector<PALETTEENTRY>& entries = pal->Entries();
    // A null buffer asks for the number of entries, whatever start and count say.
    if (!out)
        return static_cast<UINT>(entries.size());
    if (start >= entries.size())
        return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(entries.size()) - start);
    std::copy(entries.begin() + start, entries.begin() + start + n, out);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    PaletteObj* pal = Find<PaletteObj>(palette);
    if (!pal || pal->Entries().empty())
        return CLR_INVALID;
    // The mask removes the flag byte of the COLORREF. Only the first 256 entries take part in the
    // search, as Colors() holds no more.
    return Nearest(pal->Colors(), pal->ColorCount(), ToPixel(colour & 0xffffff));
}

UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!out)
        return 256;
    if (start >= 256)
        return 0;
    // Since start is below 256 here, start + n never passes the end of the table: start 250 with
    // count 20 copies 6.
    UINT n = std::min<UINT>(count, 256 - start);
    std::copy(sys().entries.begin() + start, sys().entries.begin() + start + n, out);
    return n;
}

UINT SetSystemPaletteUse(HDC hdc, UINT use)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (use != SYSPAL_STATIC && use != SYSPAL_NOSTATIC && use != SYSPAL_NOSTATIC256)
        return SYSPAL_ERROR;
    UINT old = sys().use;
    // SYSPAL_NOSTATIC256 is stored as SYSPAL_NOSTATIC, so FirstFree and EndFree tell just two
    // modes apart, and later queries report SYSPAL_NOSTATIC.
    sys().use = use == SYSPAL_NOSTATIC256 ? SYSPAL_NOSTATIC : use;
    if (sys().use == SYSPAL_STATIC) {
        // Going back to the static colours puts them back in their slots.
        const ColorTable& t = DefaultDeviceTable();
        for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255})
            sys().entries[static_cast<size_t>(i)] =
                PALETTEENTRY{static_cast<BYTE>(t[static_cast<size_t>(i)] >> 16),
                             static_cast<BYTE>(t[static_cast<size_t>(i)] >> 8),
                             static_cast<BYTE>(t[static_cast<size_t>(i)]), 0};
    }
    // The free range may have changed, so the next foreground palette must be laid out from its
    // new start.
    sys().foreground = nullptr;
    return old;
}

UINT GetSystemPaletteUse(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    return sys().use;
}

BOOL UpdateColors(HDC hdc)
{
    // Surfaces hold colours, not palette slots: nothing to remap.
    std::lock_guard<std::recursive_mutex> g(Lock());
    return FindDc(hdc) ? TRUE : FALSE;
}

} // namespace win
