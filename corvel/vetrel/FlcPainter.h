// The FLC player's painter for a device context: the frame goes to the DC as a top-down
// 8-bit DIB whose colour table is the animation's own palette (SetDIBitsToDevice).
#pragma once

#include <cstdint>
#include <span>

#include "corvel/vetrel/FlcPlayer.h"

// Draws `rows` (width x height bytes, top row first) at (x, y) of dc. A frame whose
// rows are shorter than width x height is not drawn.
void PaintFlcFrame(win::HDC dc, int x, int y, const CFlcPlayer::BitmapInfo& info,
                   std::span<const uint8_t> rows, int width, int height);
