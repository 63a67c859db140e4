// The palette messages of the casino's picture windows: the window's palette realised in
// a client DC, and everything repainted when the colours changed.
#pragma once

#include "platform/afx/afx.h"

namespace corvel {

// True when realising changed colours.
bool RealizeWindowPalette(afx::CWnd* window, afx::CPalette* palette);
// WM_QUERYNEWPALETTE (changer null) and WM_PALETTECHANGED (nothing when the window or one
// of its children made the change).
afx::BOOL PaletteMessage(afx::CWnd* window, afx::CPalette* palette, afx::CWnd* changer);

} // namespace corvel
