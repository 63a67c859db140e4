/*
 * Turns .bmp data into a device bitmap held in a memory DC, ready for block transfers. The file
 * and resource constructors both pass their bytes to Convert, which parses them, settles the
 * palette and creates the bitmap; on failure the object stays unloaded and its drawing calls do
 * nothing. CMaskedBitmap then derives a mask from the finished device bitmap, so the base must be
 * built first. Palette pointers handed in are borrowed, while one made from the picture belongs to
 * the object.
 */
#include "corvel/casino/pictures/DibBitmap.h"

#include <span>
#include <vector>

#include "platform/gdi/bmp_file.h"
#include "platform/ui/resources.h"

namespace corvel {

using namespace afx;

namespace {

std::vector<uint8_t> ReadWholeFile(const char* fileName)
{
    CFile file(fileName, CFile::modeRead | CFile::typeBinary); // throws when it cannot be opened
    std::vector<uint8_t> bytes(static_cast<size_t>(file.GetLength()));
    size_t got = bytes.empty() ? 0 : file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
    // Trims the buffer to the bytes really read.
    bytes.resize(got);
    return bytes;
}

// A logical palette of the picture's colour table; none without a table.
std::unique_ptr<CPalette> PaletteOf(const win::gdi::BmpImage& img)
{
    if (img.colorCount <= 0)
        return nullptr;
    // LOGPALETTE already contains one entry, so the block has room for one more than is filled.
    std::vector<uint8_t> block(sizeof(LOGPALETTE) +
                               sizeof(PALETTEENTRY) * static_cast<size_t>(img.colorCount));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(img.colorCount);
    // The colour table follows the 40-byte info header, four bytes per entry in the order blue,
    // green, red, reserved.
    const uint8_t* table = img.info.data() + 40;
    for (int i = 0; i < img.colorCount; ++i) {
        PALETTEENTRY& e = lp->palPalEntry[i];
        e.peBlue = table[4 * i];
        e.peGreen = table[4 * i + 1];
        e.peRed = table[4 * i + 2];
        e.peFlags = 0;
    }
    auto p = std::make_unique<CPalette>();
    if (!p->CreatePalette(lp))
        return nullptr;
    return p;
}

} // namespace

std::vector<uint8_t> TransparencyMask(const std::vector<uint8_t>& deviceBytes)
{
    std::vector<uint8_t> mask(deviceBytes.size());
    // Works byte by byte and keeps the length, so the result fits a bitmap of the same format: 0,
    // 5, 0 becomes 255, 0, 255.
    for (size_t i = 0; i < deviceBytes.size(); ++i)
        mask[i] = deviceBytes[i] == 0 ? 255 : 0;
    return mask;
}

CDibBitmap::CDibBitmap(CDC* parentDc, const char* fileName, CPalette* pal) : palette(pal)
{
    Convert(parentDc, ReadWholeFile(fileName), fileName);
}

CDibBitmap::CDibBitmap(CDC* parentDc, UINT resourceId, CPalette* pal) : palette(pal)
{
    auto bytes = win::ui::LoadFileResource(win::Resources() ? win::Resources()->bitmaps
                                                            : std::vector<win::FileResource>{},
                                           MAKEINTRESOURCE(resourceId));
    CString name;
    name.Format("#%u", resourceId);
    // A resource that cannot be loaded goes on as empty bytes; the name, such as "#106", is what
    // the error box shows.
    Convert(parentDc, bytes.value_or(std::vector<uint8_t>{}), name);
}

CDibBitmap::CDibBitmap(CDC* parentDc, CPalette* pal, int w, int h, COLORREF colour) : palette(pal)
{
    dc.CreateCompatibleDC(parentDc);
    // With a size of zero or less, or when creation fails, width and height stay 0 and the object
    // counts as not loaded.
    if (w > 0 && h > 0 && bitmap.CreateCompatibleBitmap(parentDc ? parentDc : &dc, w, h)) {
        width = w;
        height = h;
        oldBitmap_ = dc.SelectObject(&bitmap);
        if (palette) {
            dc.SelectPalette(palette, FALSE);
            dc.RealizePalette();
        }
        CBrush brush(colour);
        CRect r(0, 0, w, h);
        dc.FillRect(&r, &brush);
    }
}

CDibBitmap::~CDibBitmap()
{
    // GDI does not delete a bitmap that is selected in a device context, so the original one is
    // put back first.
    if (oldBitmap_)
        dc.SelectObject(oldBitmap_);
    dc.DeleteDC();
    bitmap.DeleteObject();
}

void CDibBitmap::Fail(const char* name)
{
    CString text(name);
    text += " - error reading DIB file.";
    AfxMessageBox(text, MB_OK);
}

void CDibBitmap::Convert(CDC* parentDc, const std::vector<uint8_t>& file, const char* name)
{
    dc.CreateCompatibleDC(parentDc);
    auto img = win::gdi::ParseBmp(std::span<const uint8_t>(file.data(), file.size()));
    if (!img) {
        Fail(name);
        return;
    }
    // The picture's own colours are used only when the caller gave no palette. A picture without a
    // colour table leaves palette null.
    if (!palette) {
        ownPalette_ = PaletteOf(*img);
        palette = ownPalette_.get();
        ownsPalette = palette != nullptr;
    }
    width = img->width;
    // A negative height marks rows stored from the top down: -200 means 200 rows.
    height = img->height < 0 ? -img->height : img->height;
    CDC* target = parentDc ? parentDc : &dc;
    CPalette* old = nullptr;
    // CreateDIBitmap matches colours through the palette selected in the target, so it must be
    // selected and realized beforehand. The caller's palette is put back right after.
    if (palette) {
        old = target->SelectPalette(palette, FALSE);
        target->RealizePalette();
    }
    HBITMAP h = win::CreateDIBitmap(*target, reinterpret_cast<const BITMAPINFOHEADER*>(img->info.data()),
                                    CBM_INIT, img->bits.data(), img->Info(), DIB_RGB_COLORS);
    if (old)
        target->SelectPalette(old, FALSE);
    if (!h) {
        // Resets the size already taken from the header, so a failed picture does not report
        // dimensions.
        width = height = 0;
        Fail(name);
        return;
    }
    bitmap.Attach(h);
    oldBitmap_ = dc.SelectObject(&bitmap);
    if (palette) {
        dc.SelectPalette(palette, FALSE);
        dc.RealizePalette();
    }
}

void CDibBitmap::Draw(CDC* target, int x, int y)
{
    Draw(target, x, y, width, height, 0, 0);
}

void CDibBitmap::Draw(CDC* target, int x, int y, int w, int h, int sx, int sy)
{
    if (Loaded() && target)
        target->BitBlt(x, y, w, h, &dc, sx, sy, SRCCOPY);
}

CMaskedBitmap::CMaskedBitmap(CDC* parentDc, const char* fileName, CPalette* pal)
    : CDibBitmap(parentDc, fileName, pal)
{
    maskDc.CreateCompatibleDC(parentDc);
    MakeMask();
}

CMaskedBitmap::~CMaskedBitmap()
{
    if (oldMask_)
        maskDc.SelectObject(oldMask_);
    maskDc.DeleteDC();
    maskBitmap.DeleteObject();
}

void CMaskedBitmap::MakeMask()
{
    if (!Loaded())
        return;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // Bytes per row times rows, padding included: 40 bytes by 5 rows gives 200.
    const LONG count = info.bmWidthBytes * info.bmHeight;
    if (count <= 0)
        return;
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    bitmap.GetBitmapBits(count, bytes.data());
    std::vector<uint8_t> mask = TransparencyMask(bytes);
    // Made compatible with dc, which already holds the picture, so that the mask has the picture's
    // format and its bytes line up.
    if (!maskBitmap.CreateCompatibleBitmap(&dc, width, height))
        return;
    maskBitmap.SetBitmapBits(static_cast<DWORD>(mask.size()), mask.data());
    oldMask_ = maskDc.SelectObject(&maskBitmap);
}

void CMaskedBitmap::DrawMasked(CDC* target, int x, int y, int w, int h, int sx, int sy)
{
    if (!Loaded() || !maskBitmap.GetSafeHandle() || !target)
        return;
    // AND must come first: 255 keeps the target and 0 clears it for the OR. Over a target byte
    // 0x5A, a transparent byte leaves 0x5A, while a picture byte 0x30 gives 0x00 and then 0x30.
    target->BitBlt(x, y, w, h, &maskDc, sx, sy, SRCAND);
    target->BitBlt(x, y, w, h, &dc, sx, sy, SRCPAINT);
}

} // namespace corvel
