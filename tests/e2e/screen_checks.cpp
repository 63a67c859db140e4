/*
 * Measures which share of an area of a screenshot, from 0 to 1, has the expected colours.
 * SheetShare expects a piece of the sheet, TextShare a text drawn into a back buffer. Both give
 * Share a lookup from table point to palette index, and Share compares the pixels.
 */
#include "tests/e2e/screen_checks.h"

#include "lumbra/framework/BackBuffer.h"

namespace e2e {

namespace {

uint32_t Rgb(const lumbra::Dib& sheet, int index)
{
    const win::RGBQUAD c = sheet.Color(index);
    return (uint32_t{c.rgbRed} << 16) | (uint32_t{c.rgbGreen} << 8) | c.rgbBlue;
}

// `indexAt(x, y)` gives the index expected at table point (x, y).
template <class IndexAt>
double Share(const win::Surface& shot, win::POINT origin, const lumbra::Dib& sheet, int x, int y, int w,
             int h, int keyIndex, IndexAt indexAt)
{
    int same = 0, counted = 0;
    for (int ly = 0; ly < h; ++ly)
        for (int lx = 0; lx < w; ++lx) {
            const int index = indexAt(x + lx, y + ly);
            // Points without an expected index and those of the key colour are left out of the
            // share.
            if (index < 0 || index == keyIndex)
                continue;
            const int px = origin.x + x + lx, py = origin.y + y + ly;
            // One expected point outside the shot fails the whole area.
            if (px < 0 || py < 0 || px >= shot.width || py >= shot.height)
                return 0;
            ++counted;
            same += (shot.Row(py)[px] & 0xFFFFFF) == Rgb(sheet, index) ? 1 : 0;
        }
    // Nothing counted gives 0, so an empty comparison cannot pass as a match.
    return counted ? static_cast<double>(same) / counted : 0.0;
}

} // namespace

double SheetShare(const win::Surface& shot, win::POINT origin, const lumbra::Dib& sheet, int sx, int sy,
                  int w, int h, int x, int y, int keyIndex)
{
    return Share(shot, origin, sheet, x, y, w, h, keyIndex, [&](int tx, int ty) {
        // Shifts the table point back into the sheet: with sx 40 and x 100, tx 103 reads column
        // 43.
        const uint8_t* p = sheet.PixelAddress(sx + tx - x, sy + ty - y);
        return p ? int{*p} : -1;
    });
}

double TextShare(const win::Surface& shot, win::POINT origin, const lumbra::Dib& sheet,
                 lumbra::BitmapFont font, const std::string& text, int x, int y, int w, int h)
{
    lumbra::BackBuffer expected;
    // Reaches from the table's corner to the text's far edge, so table points index it directly.
    if (!expected.Create(nullptr, &sheet, x + w, y + h))
        return 0;
    font.key = lumbra::ReadFontKey(sheet, font);
    expected.DrawText(&sheet, font, text.c_str(), x, y, font.key | lumbra::kKeyFlag);
    // No key here: background pixels count too, and remains of another text lower the share.
    return Share(shot, origin, sheet, x, y, w, h, -1, [&](int tx, int ty) {
        const uint8_t* p = expected.Front().PixelAddress(tx, ty);
        return p ? int{*p} : -1;
    });
}

} // namespace e2e
