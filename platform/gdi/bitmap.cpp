/*
 * Creates bitmaps that are blank or filled from raw bits, DIB data, BMP resources or files, and
 * copies pixels in and out of existing ones. Creation builds a zeroed BitmapObj with Blank, fills
 * it and hands it to AddBitmap for the handle. Pixels are stored as 8-bit values or 32-bit
 * colours. The functions in win hold Lock() throughout, which must be recursive because some call
 * each other; the helpers in win::gdi take no lock themselves.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/bmp_file.h"
#include "platform/gdi/canvas.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/gdi.h"

namespace win::gdi {

namespace {

BitmapObj Blank(int width, int height, int bits, bool device)
{
    BitmapObj bm;
    bm.width = width;
    bm.height = height;
    bm.bits = bits;
    bm.device = device;
    // Device bitmaps keep rows on 2-byte boundaries, DIB sections on 4-byte ones.
    int bytes = width * (bits / 8);
    // Five 8-bit pixels take 6 bytes a row in a device bitmap and 8 in a DIB section.
    bm.stride = device ? (bytes + 1) & ~1 : (bytes + 3) & ~3;
    bm.store.assign((bm.ByteSize() + 3) / 4, 0);
    return bm;
}

bool SaneSize(int w, int h)
{
    // The product is taken in 64 bits so it cannot overflow before the test; 32768 by 8192 is
    // exactly the limit and passes, 32768 by 8193 fails.
    return w > 0 && h > 0 && w <= 32768 && h <= 32768 && int64_t{w} * h <= (1 << 28);
}

// Converts a DIB's pixels to indices of `table` (device rules: 0 black, 255 white).
void FillDeviceIndices(BitmapObj& bm, const DibView& dib, const ColorTable& colors)
{
    std::vector<uint32_t> row(static_cast<size_t>(dib.width));
    if (dib.bitCount <= 8) {
        // With at most 256 possible values, each colour is matched once up front and every pixel
        // becomes a table lookup.
        std::array<uint8_t, 256> map{};
        for (int i = 0; i < 256; ++i)
            map[static_cast<size_t>(i)] =
                IndexFor(bm.table, bm.tableCount, true, colors[static_cast<size_t>(i)]);
        for (int y = 0; y < dib.height; ++y) {
            const uint8_t* src = dib.Row(y);
            uint8_t* dst = bm.Bytes() + static_cast<ptrdiff_t>(bm.stride) * y;
            for (int x = 0; x < dib.width; ++x)
                dst[x] = map[static_cast<size_t>(DibIndex(dib, src, x))];
        }
        return;
    }
    // Higher depths have no small index to map, so each distinct colour is matched on first sight
    // and reused for later pixels.
    std::unordered_map<uint32_t, uint8_t> cache;
    for (int y = 0; y < dib.height; ++y) {
        DibRowColors(dib, colors, y, 0, dib.width, row.data());
        uint8_t* dst = bm.Bytes() + static_cast<ptrdiff_t>(bm.stride) * y;
        for (int x = 0; x < dib.width; ++x) {
            auto [it, fresh] = cache.try_emplace(row[static_cast<size_t>(x)], 0);
            if (fresh)
                it->second = IndexFor(bm.table, bm.tableCount, true, row[static_cast<size_t>(x)]);
            dst[x] = it->second;
        }
    }
}

void FillColors(BitmapObj& bm, const DibView& dib, const ColorTable& colors)
{
    for (int y = 0; y < dib.height; ++y) {
        // Pixels go in as 32-bit values, so bm must be 32 bits deep and as large as the DIB. In a
        // bottom-up bitmap of height 3, row 0 lands in stored row 2.
        auto* dst = reinterpret_cast<uint32_t*>(bm.Bytes() + static_cast<ptrdiff_t>(bm.stride) *
                                                                 (bm.bottomUp ? bm.height - 1 - y : y));
        DibRowColors(dib, colors, y, 0, dib.width, dst);
    }
}

std::function<std::optional<std::vector<uint8_t>>(HINSTANCE, LPCSTR)>& ResourceLoader()
{
    static std::function<std::optional<std::vector<uint8_t>>(HINSTANCE, LPCSTR)> loader;
    return loader;
}

bool IsIntResource(LPCSTR name)
{
    // Values below 0x10000 are integer resource ids carried in the pointer, so they must not be
    // read as strings.
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

std::optional<BmpImage> LoadResourceBmp(HINSTANCE instance, LPCSTR name)
{
    if (!name)
        return std::nullopt;
    if (auto& loader = ResourceLoader()) {
        // An installed loader has the final word: when it finds nothing, no file is tried.
        if (auto bytes = loader(instance, name))
            return ParseBmp(*bytes);
        return std::nullopt;
    }
    if (IsIntResource(name))
        return std::nullopt;
    // Without a resource table, a named bitmap is a file beside the program.
    for (std::string path :
         {std::string(name) + ".bmp", std::string("res\\") + name + ".bmp", std::string(name)}) {
        if (auto img = LoadBmpFile(path))
            return img;
    }
    return std::nullopt;
}

} // namespace

HBITMAP DeviceBitmapFromDib(const DibView& dib, const ColorTable& colors, const DcState* dc,
                            bool keepTrueColor)
{
    if (!SaneSize(dib.width, dib.height))
        return nullptr;
    if (keepTrueColor && dib.bitCount > 8) {
        BitmapObj bm = Blank(dib.width, dib.height, 32, true);
        FillColors(bm, dib, colors);
        return AddBitmap(std::move(bm));
    }
    BitmapObj bm = Blank(dib.width, dib.height, 8, true);
    // Indices refer to the DC's palette when one is selected, else to the file's own
    // colours, else to the fixed device table.
    if (dc && PaletteTable(*dc, bm.table, bm.tableCount)) {
        bm.hasTable = true;
    } else if (dib.bitCount <= 8 && dib.colorCount > 0) {
        // The file's colours move up one slot: 0 stays black and 255 white.
        bm.hasTable = true;
        // A 16-colour file gets a count of 17, with its colours in slots 1 to 16. A 256-colour
        // file is capped at 255: colours 0 to 253 fill slots 1 to 254, and pixels of the last two
        // are matched to an existing entry by IndexFor.
        bm.tableCount = std::min(dib.colorCount + 1, 255);
        for (int i = 1; i < bm.tableCount; ++i)
            bm.table[static_cast<size_t>(i)] = colors[static_cast<size_t>(i - 1)];
    } else {
        bm.table = DefaultDeviceTable();
        bm.tableCount = 256;
    }
    FillDeviceIndices(bm, dib, colors);
    bm.table[0] = kBlack;
    bm.table[255] = kWhite;
    return AddBitmap(std::move(bm));
}

HBITMAP BitmapFromBmp(const BmpImage& img, bool dibSection)
{
    DibView dib;
    if (!ReadDib(img.Info(), DIB_RGB_COLORS, img.bits.data(), dib))
        return nullptr;
    if (!dibSection)
        return DeviceBitmapFromDib(dib, dib.colors, nullptr, true);
    // Sections get one of two depths here: a 4-bit file widens to 8, a 24-bit one to 32.
    int bits = dib.bitCount <= 8 ? 8 : 32;
    BitmapObj bm = Blank(dib.width, dib.height, bits, false);
    bm.bottomUp = true;
    if (bits == 8) {
        bm.hasTable = true;
        // The indices are copied unchanged below, so the file's colours must keep their slots,
        // unlike in a device bitmap, where they move up one.
        bm.table = dib.colors;
        bm.tableCount = std::max(1, dib.colorCount);
        for (int y = 0; y < dib.height; ++y) {
            const uint8_t* src = dib.Row(y);
            uint8_t* dst = bm.Bytes() + static_cast<ptrdiff_t>(bm.stride) * (bm.height - 1 - y);
            for (int x = 0; x < dib.width; ++x)
                dst[x] = static_cast<uint8_t>(DibIndex(dib, src, x));
        }
    } else {
        FillColors(bm, dib, dib.colors);
    }
    return AddBitmap(std::move(bm));
}

} // namespace win::gdi

namespace win {

using namespace gdi;

void SetBitmapResourceLoader(std::function<std::optional<std::vector<uint8_t>>(HINSTANCE, LPCSTR)> loader)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    // An empty function removes the loader, and named bitmaps are looked up as files again.
    ResourceLoader() = std::move(loader);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (!SaneSize(width, height) || planes != 1)
        return nullptr;
    if (bitsPerPixel == 1) {
        // Monochrome: kept as one byte per pixel, 0 black and 255 white.
        BitmapObj bm = Blank(width, height, 8, true);
        if (bits) {
            const auto* src = static_cast<const uint8_t*>(bits);
            // Source rows are padded to 16 bits, so 17 pixels take 4 bytes. The leftmost pixel is
            // the highest bit: x = 10 reads bit 5 of byte 1.
            int srcStride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    bm.Bytes()[static_cast<ptrdiff_t>(bm.stride) * y + x] =
                        (src[srcStride * y + x / 8] >> (7 - x % 8) & 1) ? 255 : 0;
        }
        return AddBitmap(std::move(bm));
    }
    if (bitsPerPixel != 8 && bitsPerPixel != 32)
        return nullptr;
    BitmapObj bm = Blank(width, height, static_cast<int>(bitsPerPixel), true);
    // The block is copied whole, so the caller's rows must already carry the 2-byte padding; rows
    // of five 8-bit pixels supply 6 bytes each.
    if (bits)
        std::memcpy(bm.Bytes(), bits, bm.ByteSize());
    return AddBitmap(std::move(bm));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!dc)
        return nullptr;
    // An empty or negative size yields a 1 by 1 bitmap rather than a failure.
    if (width <= 0 || height <= 0)
        width = height = 1;
    if (!SaneSize(width, height))
        return nullptr;
    int bits = 8;
    if (dc->kind == DcKind::Memory) {
        BitmapObj* sel = Find<BitmapObj>(dc->a.bitmap);
        // Only a memory DC with a 32-bit bitmap selected gives 32 bits; with the default bitmap
        // still selected, or for another kind of DC, the result is 8-bit.
        if (sel && dc->a.bitmap != DefaultBitmap() && sel->bits == 32)
            bits = 32;
    }
    BitmapObj bm = Blank(width, height, bits, true);
    if (bits == 8) {
        bm.hasTable = PaletteTable(*dc, bm.table, bm.tableCount);
        if (!bm.hasTable) {
            bm.table = DefaultDeviceTable();
            bm.tableCount = 256;
        }
        bm.table[0] = kBlack;
        bm.table[255] = kWhite;
    }
    return AddBitmap(std::move(bm));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    DcState* dc = FindDc(hdc);
    if (!header)
        return nullptr;
    // Unless CBM_INIT, pixels and info are all given, only the header's size is used and the
    // bitmap starts blank: compatible with the DC when there is one, else 8-bit.
    if (!(init & CBM_INIT) || !bits || !info) {
        DibView dib;
        if (!ReadDib(reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS, nullptr, dib))
            return nullptr;
        return dc ? CreateCompatibleBitmap(hdc, dib.width, dib.height)
                  : CreateBitmap(dib.width, dib.height, 1, 8, nullptr);
    }
    DibView dib;
    if (!ReadDib(info, usage, bits, dib))
        return nullptr;
    // Passing false turns even true-colour data into 8-bit indices, matched against the DC's
    // palette when it has one.
    return DeviceBitmapFromDib(dib, DibColors(dib, dc), dc, false);
}

HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    // Cleared first so that every failure below leaves the caller with null.
    if (bits)
        *bits = nullptr;
    DibView dib;
    if (!ReadDib(info, usage, nullptr, dib) || (dib.bitCount != 8 && dib.bitCount != 32) ||
        !SaneSize(dib.width, dib.height))
        return nullptr;
    BitmapObj bm = Blank(dib.width, dib.height, dib.bitCount, false);
    // The caller writes pixels through the returned pointer, so the row order must follow the
    // header it supplied.
    bm.bottomUp = dib.bottomUp;
    if (dib.bitCount == 8) {
        bm.hasTable = true;
        bm.table = DibColors(dib, FindDc(hdc));
        bm.tableCount = std::max(1, dib.colorCount);
    }
    HBITMAP h = AddBitmap(std::move(bm));
    // bm has been moved from, so the address is taken from the stored object.
    if (bits)
        *bits = Find<BitmapObj>(h)->Bytes();
    return h;
}

LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* out)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    BitmapObj* bm = Find<BitmapObj>(bitmap);
    if (!bm || !out || count <= 0)
        return 0;
    // The copy stops at the bitmap's end: asking for 100 bytes of a 60-byte bitmap copies and
    // returns 60.
    size_t n = std::min<size_t>(static_cast<size_t>(count), bm->ByteSize());
    std::memcpy(out, bm->Bytes(), n);
    return static_cast<LONG>(n);
}

LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    BitmapObj* bm = Find<BitmapObj>(bitmap);
    if (!bm || !bits)
        return 0;
    // A count below the bitmap's size replaces only the leading bytes and leaves the rest as they
    // were.
    size_t n = std::min<size_t>(count, bm->ByteSize());
    std::memcpy(bm->Bytes(), bits, n);
    return static_cast<LONG>(n);
}

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    auto img = LoadResourceBmp(instance, name);
    return img ? BitmapFromBmp(*img, false) : nullptr;
}

HANDLE LoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags)
{
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (type != IMAGE_BITMAP || !name)
        return nullptr;
    std::optional<BmpImage> img;
    if (flags & LR_LOADFROMFILE) {
        // The name has to be a path here, so an integer id is refused before it is read as a
        // string.
        if (IsIntResource(name))
            return nullptr;
        img = LoadBmpFile(name);
    } else {
        img = LoadResourceBmp(instance, name);
    }
    if (!img)
        return nullptr;
    return reinterpret_cast<HANDLE>(BitmapFromBmp(*img, (flags & LR_CREATEDIBSECTION) != 0));
}

} // namespace win
