/*
 * Finds icon and cursor images in the program's resource table by id and turns them into drawings
 * or pixels. DrawIcon and IconSize both look for a program icon first and fall back to the
 * standard marks, so the size reported matches what is drawn. LoadProgramCursor has no such
 * fallback: it reports failure and leaves the choice to its caller. Both kinds of image use the
 * same key colour for transparency.
 */
#include "platform/ui/icons.h"

#include "platform/gdi/bmp_file.h"
#include "platform/ui/control_common.h"
#include "platform/ui/resources.h"
#include "platform/win/activation.h"
#include "platform/win/cursor_image.h"

namespace win {
namespace ui {
namespace {

struct Mark {
    WORD id;
    COLORREF fill;
    COLORREF ink;
    const char* text;
};
// The first entry doubles as the fallback for ids not listed, so it has to stay first.
constexpr Mark kMarks[] = {
    {32512, RGB(255, 255, 255), RGB(0, 0, 128), "\xa4"}, // IDI_APPLICATION: a plain window mark
    {32513, RGB(255, 0, 0), RGB(255, 255, 255), "X"},    // IDI_HAND
    {32514, RGB(0, 0, 255), RGB(255, 255, 255), "?"},    // IDI_QUESTION
    {32515, RGB(255, 255, 0), RGB(0, 0, 0), "!"},        // IDI_EXCLAMATION
    {32516, RGB(0, 0, 255), RGB(255, 255, 255), "i"},    // IDI_ASTERISK
};

// The program's icon file for the id, parsed; nothing when the table has none.
std::optional<gdi::BmpImage> ProgramIcon(WORD id)
{
    const ResourceTable* t = Resources();
    if (!t)
        return std::nullopt;
    auto bytes = LoadFileResource(t->icons, MAKEINTRESOURCE(id));
    if (!bytes)
        return std::nullopt;
    return gdi::ParseBmp(*bytes);
}

} // namespace

bool LoadProgramCursor(WORD id, Surface& out)
{
    const ResourceTable* t = Resources();
    if (!t)
        return false;
    auto bytes = LoadFileResource(t->cursors, MAKEINTRESOURCE(id));
    if (!bytes)
        return false;
    auto img = gdi::ParseBmp(*bytes);
    if (!img)
        return false;
    // A negative height in a BMP marks rows stored top to bottom; the size itself is the absolute
    // value.
    int w = img->width, h = img->height < 0 ? -img->height : img->height;
    if (w <= 0 || h <= 0 || w > 256 || h > 256)
        return false;
    // Any depth the file has, turned into top-down 32-bit rows by the drawing layer.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    // Negative for top-down rows, so that px[0] below is the top left pixel, the order the copy
    // into out relies on.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib || !bits) {
        if (dib)
            DeleteObject(dib);
        return false;
    }
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, dib);
    SetDIBitsToDevice(mem, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h),
                      img->bits.data(), img->Info(), DIB_RGB_COLORS);
    SelectObject(mem, old);
    DeleteDC(mem);
    // The failure returns lie above this point, so out keeps its old contents when the function
    // returns false.
    out.Resize(w, h);
    const auto* px = static_cast<const uint32_t*>(bits);
    // A COLORREF has red in its low byte, while a 32-bit DIB pixel has blue there, so the key is
    // put together again in the DIB's order. Magenta becomes 0xFF00FF.
    const uint32_t see = (GetRValue(kIconTransparent) << 16) | (GetGValue(kIconTransparent) << 8) |
                         GetBValue(kIconTransparent);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        // The top byte of a BI_RGB pixel carries no colour and is masked off before comparing. A
        // key pixel becomes 0, fully transparent; black becomes 0xFF000000, opaque.
        uint32_t rgb = px[i] & 0xFFFFFFu;
        out.pixels[i] = rgb == see ? 0 : (0xFF000000u | rgb);
    }
    // Deleting the bitmap also frees the memory px points to, so it waits until the pixels are
    // copied.
    DeleteObject(dib);
    return true;
}

void DrawStandardIcon(HDC dc, WORD id, int x, int y)
{
    const Mark* m = &kMarks[0];
    for (const Mark& k : kMarks)
        if (k.id == id)
            m = &k;
    HBRUSH b = CreateSolidBrush(m->fill);
    HPEN p = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ ob = SelectObject(dc, b);
    HGDIOBJ op = SelectObject(dc, p);
    // The application mark is a box of 28 by 24 centred in the 32-pixel square; the others are
    // discs that fill the square.
    if (m->id == 32512)
        Rectangle(dc, x + 2, y + 4, x + kIconSize - 2, y + kIconSize - 4);
    else
        Ellipse(dc, x, y, x + kIconSize, y + kIconSize);
    // The old pen and brush go back first, because a GDI object must not be deleted while it is
    // selected into a DC.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(p);
    DeleteObject(b);
    HFONT f =
        CreateFont(-22, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "Arial");
    HGDIOBJ of = SelectObject(dc, f);
    int oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF oldInk = SetTextColor(dc, m->ink);
    RECT r{x, y, x + kIconSize, y + kIconSize};
    DrawText(dc, m->text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SetTextColor(dc, oldInk);
    SetBkMode(dc, oldMode);
    SelectObject(dc, of);
    DeleteObject(f);
}

// Fails only for a null handle, leaving *size alone. A handle without a program icon gets the
// standard 32 by 32.
bool IconSize(HICON icon, SIZE* size)
{
    if (!icon)
        return false;
    WORD id = CursorResourceId(icon);
    if (auto img = ProgramIcon(id)) {
        *size = SIZE{img->width, img->height < 0 ? -img->height : img->height};
        return true;
    }
    *size = SIZE{kIconSize, kIconSize};
    return true;
}

} // namespace ui

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon)
{
    if (!hdc || !icon)
        return FALSE;
    WORD id = CursorResourceId(icon);
    auto img = ui::ProgramIcon(id);
    if (!img) {
        ui::DrawStandardIcon(hdc, id, x, y);
        return TRUE;
    }
    int h = img->height < 0 ? -img->height : img->height;
    // Any depth the file has: set into a bitmap of the DC's kind, then blitted with the
    // transparent colour left out.
    HBITMAP bmp = CreateCompatibleBitmap(hdc, img->width, h);
    if (!bmp)
        return FALSE;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetDIBitsToDevice(mem, 0, 0, static_cast<DWORD>(img->width), static_cast<DWORD>(h), 0, 0, 0,
                      static_cast<UINT>(h), img->bits.data(), img->Info(), DIB_RGB_COLORS);
    // Skips the pixels that match the key colour, so what hdc already shows stays visible around
    // the icon.
    TransparentBlt(hdc, x, y, img->width, h, mem, 0, 0, img->width, h, ui::kIconTransparent);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return TRUE;
}

} // namespace win
