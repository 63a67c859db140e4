/*
 * Realises a picture window's palette through a short-lived client DC and repaints the window when
 * that changed any entries.
 */
#include "corvel/casino/PaletteWindow.h"

namespace corvel {

using namespace afx;

bool RealizeWindowPalette(CWnd* window, CPalette* palette)
{
    if (!palette || !window || !window->GetSafeHwnd())
        return false;
    CClientDC dc(window);
    CPalette* old = dc.SelectPalette(palette, FALSE);
    const UINT changed = dc.RealizePalette();
    dc.SelectPalette(old, FALSE);
    return changed > 0;
}

BOOL PaletteMessage(CWnd* window, CPalette* palette, CWnd* changer)
{
    // Answering its own change would make the window realise its palette again and again.
    if (changer && (changer == window || win::IsChild(window->GetSafeHwnd(), changer->GetSafeHwnd())))
        return FALSE;
    if (RealizeWindowPalette(window, palette))
        window->Invalidate(FALSE);
    return TRUE;
}

} // namespace corvel
