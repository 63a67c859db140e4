// Any bytes as a BMP file for Dib::Load: a refusal leaves the Dib as it was with a reason,
// and a bitmap that loads can be addressed, blitted and remapped over its whole size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "lumbra/framework/Dib.h"
#include "lumbra/framework/Palette.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumbra;
    Dib dib;
    dib.Create(3, 3);
    const int loaded = dib.LoadFromBytes(std::span<const uint8_t>(data, size));
    if (!loaded) {
        if (dib.Width() != 3 || DibLastError()[0] == '\0')
            std::abort();
        return 0;
    }
    if (dib.Bits().size() < dib.Stride() * static_cast<size_t>(dib.Height()))
        std::abort();
    if (dib.BitCount() != 8)
        return 0;
    volatile uint8_t sink = *dib.PixelAddress(dib.Width() - 1, 0);
    sink = *dib.PixelAddress(0, dib.Height() - 1);
    (void)sink;
    Dib dest;
    dest.Create(64, 64);
    dib.Blit(&dest, -3, -3, 0, 0, dib.Width(), dib.Height(), 0 | kKeyFlag);
    dib.Blit(&dest, 10, 10, dib.Width() - 5, dib.Height() - 5, 70, 70, kOpaque);
    Palette palette;
    if (palette.CreateFromDib(dib))
        dib.MapToPalette(palette);
    return 0;
}
