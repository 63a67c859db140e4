// The pictures of a program's own cursors (LoadCursor of its resources): the control
// library reads them from the resource table's files, and a backend that shows
// cursors asks for them here by resource id.
#pragma once

#include "platform/kernel/types.h"
#include "platform/win/surface.h"

namespace win::detail {

// Fills out with the cursor's pixels, 0xAARRGGBB: alpha 0xFF where the cursor is
// drawn, 0 where it lets the window through. Its hot spot is the top left pixel.
// False when the program has no such cursor.
using CursorImageLoader = bool (*)(WORD id, Surface& out);
void SetCursorImageLoader(CursorImageLoader loader);
bool LoadCursorImage(WORD id, Surface& out);

} // namespace win::detail
