// Reading a module's table off a screenshot, the way the module drew it: a rectangle of
// its own sprite sheet, or a text in its own bitmap font, compared with the same place of
// the picture through the sheet's colour table. `origin` is where the table's top left
// lies in the screenshot (the picture is centred in the window).
#pragma once

#include <string>

#include "lumbra/framework/BitmapFont.h"
#include "lumbra/framework/Dib.h"
#include "platform/win/surface.h"
#include "platform/kernel/types.h"

namespace e2e {

// The share (0 to 1) of the sheet's w x h rectangle at (sx, sy) that the screenshot shows
// at table point (x, y); pixels of the key index are not counted (-1 counts every pixel).
// 0 when nothing is counted or the place lies outside the screenshot.
double SheetShare(const win::Surface& shot, win::POINT origin, const lumbra::Dib& sheet, int sx, int sy,
                  int w, int h, int x, int y, int keyIndex = -1);

// The share of the field (x, y, w, h) of the table that shows `text` as the module draws
// it: BackBuffer::DrawText at (x, y) with the font (its key read from the sheet) over the
// sheet's own picture of the field.
double TextShare(const win::Surface& shot, win::POINT origin, const lumbra::Dib& sheet,
                 lumbra::BitmapFont font, const std::string& text, int x, int y, int w, int h);

} // namespace e2e
