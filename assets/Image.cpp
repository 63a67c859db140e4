/*
 * Copies, crops and flattens true-colour pictures without blending: where alpha matters, 128 is
 * the cut between kept and clear.
 */
#include "assets/Image.h"

#include <algorithm>

namespace assets {

// Parts of `src` outside this picture are dropped, so x and y may be negative.
void Image::Paste(const Image& src, int x, int y)
{
    for (int sy = 0; sy < src.height; ++sy) {
        const int dy = y + sy;
        if (dy < 0 || dy >= height)
            continue;
        for (int sx = 0; sx < src.width; ++sx) {
            const int dx = x + sx;
            if (dx < 0 || dx >= width)
                continue;
            const uint32_t p = src.At(sx, sy);
            if (AlphaOf(p) >= 128)
                At(dx, dy) = p | 0xff000000u;
        }
    }
}

// The result has the full size of `r`; parts outside the picture stay transparent.
Image Image::Crop(const Rect& r) const
{
    Image out(r.w, r.h);
    for (int yy = 0; yy < r.h; ++yy)
        for (int xx = 0; xx < r.w; ++xx) {
            const int sx = r.x + xx, sy = r.y + yy;
            if (sx >= 0 && sy >= 0 && sx < width && sy < height)
                out.At(xx, yy) = At(sx, sy);
        }
    return out;
}

Image KeyOut(Image img, Rgb key)
{
    // With alpha 0x80 a pixel keeps its colour; with 0x7f it turns into the key.
    for (auto& px : img.argb)
        px = AlphaOf(px) < 128 ? Argb(key) : (px | 0xff000000u);
    return img;
}

Image FillClear(Image img, Rgb c)
{
    for (auto& px : img.argb)
        if (AlphaOf(px) < 128)
            px = Argb(c);
    return img;
}

Image Opaque(Image img)
{
    for (auto& px : img.argb)
        px |= 0xff000000u;
    return img;
}

} // namespace assets
