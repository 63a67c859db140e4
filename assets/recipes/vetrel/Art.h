// vetrel's pictures and animation frames, drawn to the sizes of corvel/vetrel/vetrel_layout.h.
#pragma once

#include "assets/Image.h"

namespace vetrel_art {

// The table: felt, the layout in perspective through the layout's anchors, the wheel's
// bowl (with the wheel's first frame in it), the panel, the tray and the history column.
assets::Image RenderTable();
// Frame i of the turning wheel (0 .. kWheelFrames - 2; the file's last frame repeats 0).
assets::Image RenderWheel(int frame);
// The number ring centred on a number (0..37, 37 for 00), the size of the ring's FLC.
assets::Image RenderRing(int number);
// The spin button's three frames (disabled, enabled, pressed) side by side.
assets::Image RenderSpinButton();
// The digit font: ten glyphs, transparent around them.
assets::Image RenderDigits();
assets::Image RenderBall();
// Six chips (1, 5, 25, 100, 500, 1000) side by side in a frame size.
assets::Image RenderChips(int width, int height);
assets::Image RenderMarker();

} // namespace vetrel_art
