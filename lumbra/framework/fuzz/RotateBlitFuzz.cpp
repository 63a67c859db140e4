// Random angles, rectangles, places and clips through Dib::RotateBlit: nothing is written
// outside the target's clip or the reported box, and nothing is read outside the source.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lumbra/framework/Dib.h"

namespace {

// Takes two bytes off the input and maps them to offset up to offset + range - 1. The second
// modulo lifts negative values: -7 with range 60 and offset -10 gives 53, then 43. With fewer than
// two bytes left the result is offset, so short inputs still run.
int Take(const uint8_t*& data, size_t& size, int range, int offset)
{
    int16_t v = 0;
    if (size >= 2) {
        std::memcpy(&v, data, 2);
        data += 2;
        size -= 2;
    }
    return range > 0 ? (v % range + range) % range + offset : offset;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumbra;
    Dib source, target;
    source.Create(70, 90);
    // The source is filled with 1, so that a nonzero target pixel counts as drawn below.
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 70; ++x)
            *source.PixelAddress(x, y) = 1;
    target.Create(48, 40);
    const int cl = Take(data, size, 60, -10), ct = Take(data, size, 50, -10);
    target.SetClipRect(cl, ct, cl + Take(data, size, 70, 0), ct + Take(data, size, 60, 0));
    const int x = Take(data, size, 400, -200), y = Take(data, size, 400, -200);
    const int sx = Take(data, size, 120, -20), sy = Take(data, size, 120, -20);
    const int w = Take(data, size, 140, -10), h = Take(data, size, 140, -10);
    const int a = Take(data, size, 30000, -15000), b = Take(data, size, 30000, -15000);
    const int c = Take(data, size, 30000, -15000);
    ClipRect box;
    const int drawn = source.RotateBlit(&target, x, y, sx, sy, w, h, a, b, c, box);
    // The clip is read back from the target, since the corners asked for can lie outside its 48 x
    // 40 pixels.
    const ClipRect clip = target.Clip();
    bool any = false;
    for (int ty = 0; ty < 40; ++ty)
        for (int tx = 0; tx < 48; ++tx)
            if (*target.PixelAddress(tx, ty) != 0) {
                any = true;
                if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom ||
                    tx < box.left || tx >= box.right || ty < box.top || ty >= box.bottom)
                    std::abort();
            }
    // The return value must be 1 exactly when at least one pixel was drawn.
    if ((drawn == 1) != any)
        std::abort();
    return 0;
}
