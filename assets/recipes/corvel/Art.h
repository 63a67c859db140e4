// The Corvel casino's pictures, drawn to the sizes of corvel/casino/casino_layout.h.
#pragma once

#include "assets/Image.h"

namespace corvel_art {

// The casino's front at night: the door in its frame, the report board, the key plaque.
assets::Image RenderEntrance();
// The three frames of the key button (disabled, at rest, pressed).
assets::Image RenderKeyButton();
// The interior: carpet, columns, chandeliers, a band along the bottom for the doors.
assets::Image RenderInterior();
// The farewell picture.
assets::Image RenderFarewell();
// The practice offer's table and its strips: five frames of a card turning (ace or
// jack) and two of the word flashing.
assets::Image RenderOfferTable();
assets::Image RenderTurningCard(bool ace);
assets::Image RenderOfferWord();
// The lobby's close button (three frames), a door with its word (dark, lit, pressed),
// the 20 plates of the game kinds in one look (0 normal, 1 lit, 2 pressed), the mode
// plate (practice above online) and the mode sign (online, practice).
assets::Image RenderCloseButton();
assets::Image RenderDoor(const char* word);
assets::Image RenderPlates(int look);
assets::Image RenderModePlate();
assets::Image RenderModeSign();
// The Ecash window's face with the buttons' labels, its button (disabled, at rest,
// pressed) and the request dialog's 30 frames of a card turning, pure black around.
assets::Image RenderEcashFace();
assets::Image RenderEcashButton();
assets::Image RenderCardSpin();
// The background of a cashier page (res\b<picture>.bmp), the page's size.
assets::Image RenderCashierPage(int picture);
// The report board's cursor: a pen, its tip on the top left pixel, pure magenta around.
assets::Image RenderPenCursor();

} // namespace corvel_art
