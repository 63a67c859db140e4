/*
 * Answers size queries for the classic look: the screen entries are worked out from detail::State
 * on each call, the others are fixed pixel counts.
 */
#include "platform/win/internal/user_state.h"
#include "platform/win/window.h"

namespace win {

// Sizes of the classic look on the layer's screen (WIN_SCREEN).
int GetSystemMetrics(int index)
{
    const detail::State& s = detail::S();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return s.screenW;
    case SM_CYSCREEN:
        return s.screenH;
    // One 19-pixel caption (SM_CYCAPTION) is taken off: a screen 600 high gives 581.
    case SM_CYFULLSCREEN:
        return s.screenH - 19;
    // A maximized window hangs over each edge by its 4-pixel frame, so 800 gives 808.
    case SM_CXMAXIMIZED:
        return s.screenW + 8;
    case SM_CYMAXIMIZED:
        return s.screenH + 8;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXMIN:
        return 112;
    case SM_CYMIN:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    // An unlisted index answers 0 rather than failing.
    default:
        return 0;
    }
}

} // namespace win
