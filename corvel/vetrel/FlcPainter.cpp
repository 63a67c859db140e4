#include "corvel/vetrel/FlcPainter.h"

#include "platform/gdi/gdi.h"

void PaintFlcFrame(win::HDC dc, int x, int y, const CFlcPlayer::BitmapInfo& info,
                   std::span<const uint8_t> rows, int width, int height)
{
    if (!dc || width <= 0 || height <= 0 ||
        rows.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return;
    // The info block is laid out as the header and colour table programs hand over;
    // the drawing layer reads it field by field.
    win::SetDIBitsToDevice(dc, x, y, static_cast<win::DWORD>(width), static_cast<win::DWORD>(height), 0, 0, 0,
                           static_cast<win::UINT>(height), rows.data(),
                           reinterpret_cast<const win::BITMAPINFO*>(info.data()), win::DIB_RGB_COLORS);
}
