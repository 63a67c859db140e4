/*
 * Composes a window into a fresh surface that later drawing leaves unchanged.
 */
#include "platform/backend/headless/headless.h"

#include "platform/win/paint.h"

namespace win::headless {

Surface Snapshot(HWND hwnd)
{
    Surface s;
    ComposeWindow(hwnd, s);
    return s;
}

} // namespace win::headless
