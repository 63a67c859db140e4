// Making bitmaps from DIBs and BMP files; the hook through which a program's bitmap
// resources are found.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/gdi/bmp_file.h"
#include "platform/gdi/dib.h"

namespace win::gdi {

// A device bitmap holding the DIB's pixels: indices of the DC's palette (or of the
// DIB's own colours, or of the fixed device table). keepTrueColor makes a 32-bit
// device bitmap of a 16/24/32-bit DIB instead.
HBITMAP DeviceBitmapFromDib(const DibView& dib, const ColorTable& colors, const DcState* dc,
                            bool keepTrueColor);
// A bitmap from a parsed BMP file: a device bitmap, or a DIB section with its layout.
HBITMAP BitmapFromBmp(const BmpImage& img, bool dibSection);

} // namespace win::gdi

namespace win {
// The resource layer installs this: a program's bitmap resource (by name or by
// MAKEINTRESOURCE id) as the bytes of a BMP file. Without it, LoadBitmap looks for
// "<name>.bmp" in the current folder and in "res".
void SetBitmapResourceLoader(std::function<std::optional<std::vector<uint8_t>>(HINSTANCE, LPCSTR)> loader);
} // namespace win
