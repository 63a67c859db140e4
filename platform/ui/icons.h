// Icons: the standard ones (IDI_...) are drawn by the layer; a program's own are the
// BMP files its resource table lists under `icons`, where pure magenta (255, 0, 255)
// is transparent. LoadIcon (the window layer's) hands out the handle by id.
#pragma once

#include "platform/win/surface.h"
#include "platform/win/user.h"

namespace win {

// Draws the icon with its top left at (x, y); FALSE for a handle that names nothing.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

namespace ui {

inline constexpr int kIconSize = 32;
inline constexpr COLORREF kIconTransparent = RGB(255, 0, 255);

// The icon's size (32x32 for a standard one); nothing for a handle that names nothing.
bool IconSize(HICON icon, SIZE* size);
// A standard icon by IDI_ id (IDI_APPLICATION for ids it does not know).
void DrawStandardIcon(HDC hdc, WORD id, int x, int y);
// The pixels of the program's cursor file for the id (the `cursors` of its resource
// table, BMP files like its icons), with alpha: what backends show as the cursor.
bool LoadProgramCursor(WORD id, Surface& out);

} // namespace ui
} // namespace win
