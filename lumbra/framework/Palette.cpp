/*
 * Makes a logical palette from a picture's colours and later fits it to the system palette of a
 * device. CreateFromDib has to succeed first, since Realize needs a handle; Realize may then
 * replace the entries taken from the picture. The object owns its handle, and Free can be called
 * repeatedly.
 */
#include "lumbra/framework/Palette.h"

#include <algorithm>
#include <vector>

#include "lumbra/framework/Dib.h"
#include "platform/gdi/gdi.h"

namespace lumbra {

namespace {

// A LOGPALETTE block of `count` entries, written field by field.
std::vector<uint8_t> PaletteBlock(std::size_t count)
{
    // Four header bytes and four per entry: 256 colours take 1028 bytes, and their count is stored
    // low byte first as 0x00, 0x01.
    std::vector<uint8_t> block(4 + 4 * std::max<std::size_t>(count, 1), 0);
    block[0] = 0x00; // version 0x300
    block[1] = 0x03;
    block[2] = static_cast<uint8_t>(count);
    block[3] = static_cast<uint8_t>(count >> 8);
    return block;
}

} // namespace

int Palette::CreateFromDib(const Dib& dib)
{
    const int colors = std::min(DibColorCount(dib.BitCount(), dib.ColorsUsed()), 256);
    if (dib.Empty() || colors <= 0)
        return 0;
    auto block = PaletteBlock(static_cast<std::size_t>(colors));
    for (int i = 0; i < colors; ++i) {
        const win::RGBQUAD c = dib.Color(i);
        // Copied by field because RGBQUAD starts with blue and a palette entry with red. The
        // fourth byte, the flags, stays 0.
        block[4 + 4 * i] = c.rgbRed;
        block[5 + 4 * i] = c.rgbGreen;
        block[6 + 4 * i] = c.rgbBlue;
    }
    win::HPALETTE made = win::CreatePalette(reinterpret_cast<const win::LOGPALETTE*>(block.data()));
    if (!made)
        return 0;
    // The old palette is freed only once the new one exists, so a failure keeps it usable.
    Free();
    handle_ = made;
    return 1;
}

int Palette::Realize(win::HDC dc)
{
    if (!handle_ || !(win::GetDeviceCaps(dc, win::RASTERCAPS) & win::RC_PALETTE))
        return 0;
    const int staticColors = win::GetDeviceCaps(dc, win::NUMCOLORS);
    if (staticColors <= 256) {
        // Switching the static colours off and on again resets the system palette.
        win::SetSystemPaletteUse(dc, win::SYSPAL_NOSTATIC);
        win::SetSystemPaletteUse(dc, win::SYSPAL_STATIC);
        win::HPALETTE old = win::SelectPalette(dc, handle_, win::FALSE);
        win::RealizePalette(dc);
        win::SelectPalette(dc, old, win::FALSE);
    }
    const int size = win::GetDeviceCaps(dc, win::SIZEPALETTE);
    if (size <= 0 || size > 256)
        return 1;
    std::vector<win::PALETTEENTRY> entries(static_cast<std::size_t>(size));
    win::GetSystemPaletteEntries(dc, 0, static_cast<win::UINT>(size), entries.data());
    // With 20 static colours and 256 entries, half is 10: entries 0 to 9 and 246 to 255 get flags
    // 0, and 10 to 245 get PC_NOCOLLAPSE.
    const int half = staticColors / 2;
    for (int i = 0; i < size; ++i)
        entries[static_cast<std::size_t>(i)].peFlags =
            (i < half || i >= size - half) ? 0 : win::PC_NOCOLLAPSE;
    // Resized first, because a palette made from fewer colours has no room for all the entries set
    // next.
    win::ResizePalette(handle_, static_cast<win::UINT>(size));
    win::SetPaletteEntries(handle_, 0, static_cast<win::UINT>(size), entries.data());
    return 1;
}

void Palette::Free()
{
    if (handle_)
        win::DeleteObject(handle_);
    handle_ = nullptr;
}

} // namespace lumbra
