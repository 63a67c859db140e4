// Random bytes as a BMP file: the parser must refuse or accept without reading outside
// the input, and what it accepts must convert to a bitmap.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/gdi/bitmaps.h"
#include "platform/gdi/bmp_file.h"
#include "platform/gdi/gdi.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto img = win::gdi::ParseBmp(std::span<const uint8_t>(data, size));
    if (img && static_cast<int64_t>(img->width) * (img->height < 0 ? -img->height : img->height) <= 1 << 20) {
        for (bool section : {false, true}) {
            win::HBITMAP bm = nullptr;
            {
                std::lock_guard<std::recursive_mutex> g(win::gdi::Lock());
                bm = win::gdi::BitmapFromBmp(*img, section);
            }
            if (bm)
                win::DeleteObject(bm);
        }
    }
    return 0;
}
