/*
 * Keeps the drawing objects and device contexts of the GDI layer in two maps keyed by handle, and
 * implements the calls that create, select, save, measure and delete them. A handle goes through
 * Find or FindDc to the state behind it, and a null pointer there becomes the call's failure
 * value. The public calls that reach the maps take Lock() first; the helpers they share, such as
 * Find, FindDc and AddObject, do not, and need it held already. Stock objects are built once, on
 * first need, and a new DC starts out with them selected. A bitmap records the DC it is selected
 * in, and selecting, restoring and deleting must keep that mark in step with the DC's own
 * attributes.
 */
#include "platform/gdi/objects.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/printer.h"
#include "platform/win/dc_registry.h"

namespace win::gdi {

namespace {

struct Entry {
    // One variant for all kinds of object, so the kind is found by asking for a type, as Find
    // does, and not from the handle.
    Object obj;
    // Set for objects shared by the whole process; DeleteObject reports success for them but
    // leaves them in the map.
    bool stock = false;
};

// Both maps are node based: adding entries moves no existing one, so a pointer from Find or FindDc
// stays good until that very entry is erased. Code here relies on this when it holds a DcState
// while stock objects are still being added.
struct Table {
    std::unordered_map<HGDIOBJ, Entry> objects;
    std::unordered_map<HDC, DcState> dcs;
    // Indexed by the stock object constants. A slot that MakeStockObjects does not fill stays
    // null, and GetStockObject returns that null.
    std::array<HGDIOBJ, 18> stock{};
    HBITMAP defaultBitmap = nullptr;
};

Table& table()
{
    // Built on the first call, so it can also be reached while other files are still running their
    // static initialisers.
    static Table t;
    return t;
}

// Object handles carry the marker 0x6D1 in their process part.
std::atomic<uint32_t> nextSerial{1};

HGDIOBJ NewHandle()
{
    // Serials start at 1 and only count up; deleting an object does not give its serial back.
    return MakeHandle<HGDIOBJ>(0x6D1, nextSerial.fetch_add(1));
}

HGDIOBJ AddStock(Object obj)
{
    HGDIOBJ h = NewHandle();
    table().objects[h] = Entry{std::move(obj), true};
    return h;
}

FontObj MakeFont(LONG height, LONG weight, BYTE pitchFamily, const char* face, bool system)
{
    FontObj f;
    f.lf.lfHeight = height;
    f.lf.lfWeight = weight;
    f.lf.lfPitchAndFamily = pitchFamily;
    // At most LF_FACESIZE - 1 characters are written. A shorter name is padded with zeros, while
    // the last byte keeps the value it had in f.
    std::strncpy(f.lf.lfFaceName, face, LF_FACESIZE - 1);
    f.system = system;
    return f;
}

void MakeStockObjects()
{
    Table& t = table();
    // The white brush is the first slot filled, so it serves as the mark that the set exists.
    // Later calls return here, which keeps the handles the same for the life of the process.
    if (t.stock[WHITE_BRUSH])
        return;
    t.stock[WHITE_BRUSH] = AddStock(BrushObj{BS_SOLID, RGB(255, 255, 255), 0});
    t.stock[LTGRAY_BRUSH] = AddStock(BrushObj{BS_SOLID, RGB(192, 192, 192), 0});
    t.stock[GRAY_BRUSH] = AddStock(BrushObj{BS_SOLID, RGB(128, 128, 128), 0});
    t.stock[DKGRAY_BRUSH] = AddStock(BrushObj{BS_SOLID, RGB(64, 64, 64), 0});
    t.stock[BLACK_BRUSH] = AddStock(BrushObj{BS_SOLID, RGB(0, 0, 0), 0});
    t.stock[NULL_BRUSH] = AddStock(BrushObj{BS_NULL, 0, 0});
    t.stock[WHITE_PEN] = AddStock(PenObj{PS_SOLID, 1, RGB(255, 255, 255)});
    t.stock[BLACK_PEN] = AddStock(PenObj{PS_SOLID, 1, RGB(0, 0, 0)});
    t.stock[NULL_PEN] = AddStock(PenObj{PS_NULL, 1, 0});
    // The system font is the fixed face with 8-pixel digits and a 16-pixel cell.
    HGDIOBJ system = AddStock(MakeFont(16, FW_BOLD, FIXED_PITCH | FF_MODERN, "System", true));
    // One font object under two stock numbers: both slots give the same handle. The fixed and the
    // proportional fonts below are shared in the same way.
    t.stock[SYSTEM_FONT] = system;
    t.stock[DEVICE_DEFAULT_FONT] = system;
    t.stock[OEM_FIXED_FONT] =
        AddStock(MakeFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier New", false));
    t.stock[ANSI_FIXED_FONT] = t.stock[OEM_FIXED_FONT];
    t.stock[SYSTEM_FIXED_FONT] = t.stock[OEM_FIXED_FONT];
    // A negative height asks for the height of the characters, without internal leading; the
    // positive 16 above is the height of the whole cell.
    t.stock[ANSI_VAR_FONT] =
        AddStock(MakeFont(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif", false));
    t.stock[DEFAULT_GUI_FONT] = t.stock[ANSI_VAR_FONT];
    t.stock[DEFAULT_PALETTE] = AddStock(PaletteObj(StaticColors()));
    // The one-pixel bitmap that a new memory DC starts with. It has no stock number, so it is kept
    // in a field of its own, but its stock flag protects it from DeleteObject like the others.
    BitmapObj one;
    one.width = one.height = 1;
    one.stride = 2;
    one.device = true;
    one.store.assign(1, 0);
    HGDIOBJ bm = AddStock(std::move(one));
    t.defaultBitmap = reinterpret_cast<HBITMAP>(bm);
}

DcAttrs DefaultAttrs()
{
    // The handles read below are null until this has run.
    MakeStockObjects();
    Table& t = table();
    // The bitmap is not set here: CreateCompatibleDC adds it, because only memory DCs accept one.
    DcAttrs a;
    a.brush = reinterpret_cast<HBRUSH>(t.stock[WHITE_BRUSH]);
    a.pen = reinterpret_cast<HPEN>(t.stock[BLACK_PEN]);
    a.font = reinterpret_cast<HFONT>(t.stock[SYSTEM_FONT]);
    a.palette = reinterpret_cast<HPALETTE>(t.stock[DEFAULT_PALETTE]);
    return a;
}

// Initialising this variable installs the listener at start-up. When a DC is released its state is
// erased, saved levels included, so a later FindDc on the same handle starts from defaults. A
// handle that never got any state is simply not found. The listener takes the lock itself because
// it is called from outside this file.
bool registered = [] {
    SetDcReleaseListener([](HDC hdc) {
        std::lock_guard<std::recursive_mutex> g(Lock());
        table().dcs.erase(hdc);
    });
    return true;
}();

// Reads a whole number from 1 to 99999 from the environment. The entire text must be a number:
// "1024" is taken, while "1024x", "0", an empty value or one too large gives the fallback. Nothing
// is cached, so each call sees the current value.
int EnvInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return fallback;
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    return (end && *end == 0 && n > 0 && n < 100000) ? static_cast<int>(n) : fallback;
}

} // namespace

std::recursive_mutex& Lock()
{
    // Recursive, so code that already holds it can call the public functions, which lock again on
    // the same thread.
    static std::recursive_mutex m;
    return m;
}

// Returns null for a null handle, an unknown one, or an object of another type, so callers also
// use it as a type test. The pointer leads into the table and must not be kept after Lock() is let
// go, since the object may then be deleted.
template <class T> T* Find(HGDIOBJ h)
{
    if (!h)
        return nullptr;
    auto& objs = table().objects;
    auto it = objs.find(h);
    if (it == objs.end())
        return nullptr;
    return std::get_if<T>(&it->second.obj);
}
// The template's body is in this file alone, so each type that other files look up must be
// instantiated here, or their calls will not link.
template PaletteObj* Find<PaletteObj>(HGDIOBJ);
template BrushObj* Find<BrushObj>(HGDIOBJ);
template PenObj* Find<PenObj>(HGDIOBJ);
template FontObj* Find<FontObj>(HGDIOBJ);
template BitmapObj* Find<BitmapObj>(HGDIOBJ);

// Unlike Find, this can add to the table: the first lookup of a window DC creates its state. Code
// that only wants to know whether state exists searches the map directly, as DeleteDC does.
DcState* FindDc(HDC hdc)
{
    if (!hdc)
        return nullptr;
    Table& t = table();
    auto it = t.dcs.find(hdc);
    if (it != t.dcs.end())
        return &it->second;
    // A window DC handed out by the window layer gets its state on first use.
    if (!FindWindowDc(hdc, nullptr))
        return nullptr;
    DcState st;
    st.kind = DcKind::Window;
    st.a = DefaultAttrs();
    return &(t.dcs[hdc] = std::move(st));
}

HGDIOBJ AddObject(Object obj)
{
    // Not stock, so DeleteObject will erase it once it is no longer selected.
    HGDIOBJ h = NewHandle();
    table().objects[h] = Entry{std::move(obj), false};
    return h;
}

HBITMAP AddBitmap(BitmapObj bm)
{
    return reinterpret_cast<HBITMAP>(AddObject(std::move(bm)));
}

HPALETTE DefaultPalette()
{
    // This can be asked for before any DC exists, so the stock set may still have to be built.
    MakeStockObjects();
    return reinterpret_cast<HPALETTE>(table().stock[DEFAULT_PALETTE]);
}

HBITMAP DefaultBitmap()
{
    MakeStockObjects();
    return table().defaultBitmap;
}

// Twenty colours whose order matters: DefaultDeviceTable puts the first ten at the bottom of its
// table and the last ten at the top. They are also the contents of the default palette.
const std::vector<PALETTEENTRY>& StaticColors()
{
    static const std::vector<PALETTEENTRY> colors = {
        {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
        {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
        {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
        {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
    };
    return colors;
}

const ColorTable& DefaultDeviceTable()
{
    static const ColorTable t = [] {
        ColorTable c{};
        const auto& s = StaticColors();
        // Entries 0..9 and 246..255 take the static colours, leaving 236 in between: 216 for the
        // cube and 20 for the greys.
        for (int i = 0; i < 10; ++i) {
            c[i] = ToPixel(RGB(s[i].peRed, s[i].peGreen, s[i].peBlue));
            c[246 + i] = ToPixel(RGB(s[10 + i].peRed, s[10 + i].peGreen, s[10 + i].peBlue));
        }
        // 10..225: a 6x6x6 colour cube; 226..245: a grey ramp.
        int n = 10;
        // Blue runs fastest, so a colour sits at 10 + 36r + 6g + b. For r=1, g=2, b=3 that is
        // entry 61, holding 0x336699, as each step is worth 51.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    c[n++] = static_cast<uint32_t>(r * 51) << 16 | static_cast<uint32_t>(g * 51) << 8 |
                             static_cast<uint32_t>(b * 51);
        // Goes on from the n the cube left, 226, and ends at 245. The greys run from 12 to 240 in
        // steps of 12, so black and white are not repeated here.
        for (int i = 0; i < 20; ++i) {
            uint32_t v = static_cast<uint32_t>(12 + i * 12);
            c[n++] = v << 16 | v << 8 | v;
        }
        return c;
    }();
    return t;
}

int DcDpi(const DcState& dc)
{
    return dc.kind == DcKind::Printer ? kPrinterDpi : 96;
}

// The window origin is taken off in logical units before scaling, and the viewport origin is added
// in device units after it. MM_LOMETRIC counts tenths of a millimetre, 254 to the inch, with y
// pointing up, hence the minus. At 96 dpi, with the window origin at 0,0 and the viewport origin
// at 10,200, the point 254,254 becomes 106,104.
POINT ToDevice(const DcState& dc, int x, int y)
{
    const DcAttrs& a = dc.a;
    long dx = x - a.windowOrg.x;
    long dy = y - a.windowOrg.y;
    if (a.mapMode == MM_LOMETRIC) {
        int dpi = DcDpi(dc);
        dx = std::lround(static_cast<double>(dx) * dpi / 254.0);
        dy = -std::lround(static_cast<double>(dy) * dpi / 254.0);
    }
    return POINT{static_cast<LONG>(dx + a.viewportOrg.x), static_cast<LONG>(dy + a.viewportOrg.y)};
}

// Scales a distance, so no origin is applied and the sign is kept. Short lengths can vanish: 1
// unit at 96 dpi is 0.38 of a pixel and gives 0.
int ToDeviceLength(const DcState& dc, int length)
{
    if (dc.a.mapMode != MM_LOMETRIC)
        return length;
    return static_cast<int>(std::lround(static_cast<double>(length) * DcDpi(dc) / 254.0));
}

} // namespace win::gdi

namespace win {

using namespace gdi;

HDC CreateCompatibleDC(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState st;
    st.kind = DcKind::Memory;
    st.a = DefaultAttrs();
    // Every new memory DC shares this bitmap, so it is not marked as selected in any of them.
    st.a.bitmap = DefaultBitmap();
    // Only the palette is taken over from the given DC. A null or unknown handle is no error and
    // leaves the default palette.
    if (DcState* parent = FindDc(hdc))
        st.a.palette = parent->a.palette;
    HDC h = NewDcHandle();
    table().dcs[h] = std::move(st);
    return h;
}

// The names are compared exactly, case included, and a null one counts as empty. The display is
// tested first, so it wins when either name is "DISPLAY". "WINSPOOL" without a device means the
// printer, but with any other device name the call fails. The output and devMode arguments are not
// used.
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* devMode)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState st;
    st.a = DefaultAttrs();
    std::string drv = driver ? driver : "";
    std::string dev = device ? device : "";
    if (drv == "DISPLAY" || dev == "DISPLAY") {
        st.kind = DcKind::Display;
    } else if (dev == kPrinterName || (drv == "WINSPOOL" && dev.empty())) {
        st.kind = DcKind::Printer;
        st.job = std::make_shared<PrintJob>();
    } else {
        return nullptr;
    }
    HDC h = NewDcHandle();
    table().dcs[h] = std::move(st);
    return h;
}

BOOL DeleteDC(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto& dcs = table().dcs;
    // The map is searched directly because FindDc would create state for a window DC just to have
    // it refused. Window DCs are removed by the release listener instead.
    auto it = dcs.find(hdc);
    if (it == dcs.end() || it->second.kind == DcKind::Window)
        return FALSE;
    // Without this the bitmap would go on naming a DC that is gone, and could be neither deleted
    // nor selected into another one.
    if (BitmapObj* bm = Find<BitmapObj>(it->second.a.bitmap))
        bm->selectedIn = nullptr;
    if (it->second.job)
        AbortJob(*it->second.job);
    dcs.erase(it);
    return TRUE;
}

int SaveDC(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return 0;
    // Copies the attributes only; the DC's kind and print job are not part of a saved level. The
    // returned depth counts from 1 and is the number RestoreDC takes to come back to this level.
    dc->saved.push_back(dc->a);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    int n = static_cast<int>(dc->saved.size());
    // With three saved levels, -1 gives index 2 and 1 gives index 0; 0 becomes -1 and is refused
    // below, as is anything past either end.
    int index = saved < 0 ? n + saved : saved - 1; // -1 is the last saved state
    if (index < 0 || index >= n)
        return FALSE;
    // Copied out first, because the resize destroys this level along with all those saved after
    // it.
    DcAttrs restored = dc->saved[static_cast<size_t>(index)];
    dc->saved.resize(static_cast<size_t>(index));
    // The bitmap marks have to follow the change: the outgoing bitmap is freed for other DCs and
    // the restored one is claimed for this DC.
    if (restored.bitmap != dc->a.bitmap) {
        if (BitmapObj* old = Find<BitmapObj>(dc->a.bitmap))
            old->selectedIn = nullptr;
        if (BitmapObj* now = Find<BitmapObj>(restored.bitmap))
            now->selectedIn = hdc;
    }
    dc->a = restored;
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    // A null or unknown DC is not an error here; it gets the answers for the screen.
    bool printer = dc && dc->kind == DcKind::Printer;
    int bits = printer ? 24 : EnvInt("WIN_BITSPIXEL", 32);
    // A memory DC reports the depth of the bitmap selected into it. While it still holds the
    // one-pixel default bitmap, it reports the screen's depth.
    if (dc && dc->kind == DcKind::Memory) {
        if (BitmapObj* bm = Find<BitmapObj>(dc->a.bitmap); bm && bm != Find<BitmapObj>(DefaultBitmap()))
            bits = bm->bits;
    }
    int dpi = printer ? kPrinterDpi : 96;
    int width = printer ? kPrinterWidth : EnvInt("WIN_SCREEN_WIDTH", 1024);
    int height = printer ? kPrinterHeight : EnvInt("WIN_SCREEN_HEIGHT", 768);
    switch (index) {
    case DRIVERVERSION:
        return 0x400;
    case TECHNOLOGY:
        return printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
        // Pixels to millimetres: 1024 pixels at 96 dpi are 270.9, returned as 271.
        return static_cast<int>(std::lround(width * 25.4 / dpi));
    case VERTSIZE:
        return static_cast<int>(std::lround(height * 25.4 / dpi));
    case HORZRES:
    case PHYSICALWIDTH:
        return width;
    case VERTRES:
    case PHYSICALHEIGHT:
        return height;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        return 0;
    case BITSPIXEL:
        return bits;
    case PLANES:
        return 1;
    case NUMBRUSHES:
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        // The palette answers follow the reported depth: at 8 bits or less there are 20 static
        // colours, and SIZEPALETTE and NUMRESERVED below give 256 and 20.
        return bits <= 8 ? 20 : -1;
    case RASTERCAPS:
        // A true-colour display: no palette hardware, whatever the bit depth reported.
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case SIZEPALETTE:
        return bits <= 8 ? 256 : 0;
    case NUMRESERVED:
        return bits <= 8 ? 20 : 0;
    case COLORRES:
        return bits <= 8 ? 18 : 24;
    default:
        return 0;
    }
}

HGDIOBJ GetStockObject(int which)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    MakeStockObjects();
    if (which < 0 || which >= static_cast<int>(table().stock.size()))
        return nullptr;
    return table().stock[static_cast<size_t>(which)];
}

// Tries each type in turn to find which attribute the handle replaces, and returns the handle that
// was there. A palette matches no branch, so the result is null and the DC is unchanged.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc || !obj)
        return nullptr;
    HGDIOBJ old = nullptr;
    if (Find<BrushObj>(obj)) {
        old = dc->a.brush;
        dc->a.brush = reinterpret_cast<HBRUSH>(obj);
    } else if (Find<PenObj>(obj)) {
        old = dc->a.pen;
        dc->a.pen = reinterpret_cast<HPEN>(obj);
    } else if (Find<FontObj>(obj)) {
        old = dc->a.font;
        dc->a.font = reinterpret_cast<HFONT>(obj);
    } else if (BitmapObj* bm = Find<BitmapObj>(obj)) {
        if (dc->kind != DcKind::Memory)
            return nullptr;
        // Selecting a bitmap again into the DC that already holds it is allowed. The default
        // bitmap is exempt because many DCs hold it at once.
        if (bm->selectedIn && bm->selectedIn != hdc && obj != DefaultBitmap())
            return nullptr; // a bitmap lives in one DC at a time
        old = dc->a.bitmap;
        // The old mark must be cleared before the new one is set. When the same bitmap is selected
        // again, prev and bm are one object, and the other order would leave it unmarked and open
        // to deletion while in use.
        if (BitmapObj* prev = Find<BitmapObj>(old))
            prev->selectedIn = nullptr;
        dc->a.bitmap = reinterpret_cast<HBITMAP>(obj);
        if (obj != DefaultBitmap())
            bm->selectedIn = hdc;
    }
    return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return dc->a.pen;
    case OBJ_BRUSH:
        return dc->a.brush;
    case OBJ_PAL:
        return dc->a.palette;
    case OBJ_FONT:
        return dc->a.font;
    case OBJ_BITMAP:
        return dc->a.bitmap;
    default:
        return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ obj)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto& objs = table().objects;
    auto it = objs.find(obj);
    if (it == objs.end())
        return FALSE;
    // Tested before the selection checks, so deleting a stock object succeeds without effect even
    // while DCs are using it.
    if (it->second.stock)
        return TRUE;
    // Bitmaps carry their own mark, so one test is enough; the other kinds have none and need the
    // search through all DCs below.
    if (auto* bm = std::get_if<BitmapObj>(&it->second.obj); bm && bm->selectedIn)
        return FALSE; // still selected into a DC
    // A brush, pen, font or palette still selected somewhere is kept out of that DC.
    for (auto& [h, dc] : table().dcs) {
        if (dc.a.brush == obj || dc.a.pen == obj || dc.a.font == obj || dc.a.palette == obj)
            return FALSE;
    }
    objs.erase(it);
    return TRUE;
}

// An object is of exactly one type, so the order of the tests does not affect the result. An
// unknown or null handle gives 0.
DWORD GetObjectType(HGDIOBJ obj)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Find<PenObj>(obj))
        return OBJ_PEN;
    if (Find<BrushObj>(obj))
        return OBJ_BRUSH;
    if (Find<PaletteObj>(obj))
        return OBJ_PAL;
    if (Find<FontObj>(obj))
        return OBJ_FONT;
    if (Find<BitmapObj>(obj))
        return OBJ_BITMAP;
    return 0;
}

// For each kind of object, a null buffer returns the size needed, and a buffer that is too small
// returns 0 with nothing written. The result is built in a local and copied bytewise where needed,
// so the caller's buffer needs no particular alignment.
int GetObject(HGDIOBJ obj, int size, void* out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (BitmapObj* bm = Find<BitmapObj>(obj)) {
        if (!out)
            return sizeof(BITMAP);
        if (size < static_cast<int>(sizeof(BITMAP)))
            return 0;
        BITMAP b;
        b.bmWidth = bm->width;
        b.bmHeight = bm->height;
        b.bmWidthBytes = bm->stride;
        b.bmPlanes = 1;
        b.bmBitsPixel = static_cast<WORD>(bm->bits);
        // A device bitmap shows no address for its pixels. For others the pointer leads to the
        // bitmap's pixels and is not a copy.
        b.bmBits = bm->device ? nullptr : bm->Bytes();
        std::memcpy(out, &b, sizeof b);
        return sizeof(BITMAP);
    }
    if (PenObj* p = Find<PenObj>(obj)) {
        LOGPEN lp{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color};
        if (!out)
            return sizeof lp;
        if (size < static_cast<int>(sizeof lp))
            return 0;
        std::memcpy(out, &lp, sizeof lp);
        return sizeof lp;
    }
    if (BrushObj* b = Find<BrushObj>(obj)) {
        LOGBRUSH lb{b->style, b->color, static_cast<ULONG_PTR>(b->hatch)};
        if (!out)
            return sizeof lb;
        if (size < static_cast<int>(sizeof lb))
            return 0;
        std::memcpy(out, &lb, sizeof lb);
        return sizeof lb;
    }
    if (FontObj* f = Find<FontObj>(obj)) {
        if (!out)
            return sizeof(LOGFONT);
        if (size < static_cast<int>(sizeof(LOGFONT)))
            return 0;
        std::memcpy(out, &f->lf, sizeof(LOGFONT));
        return sizeof(LOGFONT);
    }
    if (PaletteObj* p = Find<PaletteObj>(obj)) {
        // A palette reports only its number of entries, as a 16-bit value, so two bytes are
        // enough.
        if (!out || size < 2)
            return out ? 0 : 2;
        WORD n = static_cast<WORD>(p->Entries().size());
        std::memcpy(out, &n, sizeof n);
        return 2;
    }
    return 0;
}

BOOL GdiFlush()
{
    PresentNow();
    return TRUE;
}

int SetMapMode(HDC hdc, int mode)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    // Only these two modes are accepted because the conversions know no others. A new mode also
    // needs handling in ToDevice, ToDeviceLength and DPtoLP.
    if (!dc || (mode != MM_TEXT && mode != MM_LOMETRIC))
        return 0;
    int old = dc->a.mapMode;
    dc->a.mapMode = mode;
    return old;
}

int GetMapMode(HDC hdc)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    return dc ? dc->a.mapMode : 0;
}

namespace {
// Serves both origins through a pointer to member. The previous value is stored before the change:
// with an origin of 10,20, a relative move by 5,-5 reports 10,20 and leaves 15,15. The old pointer
// may be null.
BOOL SetOrigin(HDC hdc, POINT DcAttrs::*which, int x, int y, LPPOINT old, bool relative)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return FALSE;
    POINT& p = dc->a.*which;
    if (old)
        *old = p;
    p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return TRUE;
}
BOOL GetOrigin(HDC hdc, POINT DcAttrs::*which, LPPOINT out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    // The output pointer is required here, unlike the optional one in SetOrigin.
    if (!dc || !out)
        return FALSE;
    *out = dc->a.*which;
    return TRUE;
}
} // namespace

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetOrigin(hdc, &DcAttrs::viewportOrg, x, y, old, false);
}
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    return SetOrigin(hdc, &DcAttrs::viewportOrg, dx, dy, old, true);
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    return SetOrigin(hdc, &DcAttrs::windowOrg, x, y, old, false);
}
BOOL GetViewportOrgEx(HDC hdc, LPPOINT out)
{
    return GetOrigin(hdc, &DcAttrs::viewportOrg, out);
}
BOOL GetWindowOrgEx(HDC hdc, LPPOINT out)
{
    return GetOrigin(hdc, &DcAttrs::windowOrg, out);
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    // A count of zero succeeds and changes nothing. The points are converted in place.
    if (!dc || !points || count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = ToDevice(*dc, points[i].x, points[i].y);
    return TRUE;
}

// Undoes ToDevice in reverse order: viewport origin off, scale, window origin on. With the
// viewport origin at 10,200 and 96 dpi, the device point 106,104 goes back to 254,254. Rounding
// means the way there and back is not exact in MM_LOMETRIC: logical 1 becomes pixel 0 and returns
// as 0.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc || !points || count < 0)
        return FALSE;
    const DcAttrs& a = dc->a;
    for (int i = 0; i < count; ++i) {
        double dx = points[i].x - a.viewportOrg.x;
        double dy = points[i].y - a.viewportOrg.y;
        if (a.mapMode == MM_LOMETRIC) {
            double scale = 254.0 / DcDpi(*dc);
            dx *= scale;
            dy *= -scale;
        }
        points[i].x = static_cast<LONG>(std::lround(dx)) + a.windowOrg.x;
        points[i].y = static_cast<LONG>(std::lround(dy)) + a.windowOrg.y;
    }
    return TRUE;
}

} // namespace win
