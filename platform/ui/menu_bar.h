// The menu bar of a top-level window (drawn in its non-client strip) and the popup
// loop it shares with TrackPopupMenu.
#pragma once

#include <vector>

#include "platform/win/user.h"

namespace win::ui {

struct PopupResult {
    UINT chosen = 0; // the command, or 0
    int leave = 0;   // -1, +1: Left/Right to the neighbouring bar title; 2: close it all
};
// Shows a popup at a screen point until a choice or a close. index goes out with
// WM_INITMENUPOPUP; fromBar lets Left and Right leave for the bar's neighbours.
PopupResult RunMenuPopup(HMENU menu, int x, int y, HWND owner, int index, bool fromBar);
// Tells automation which command a menu gave.
void NoteMenuChoice(HMENU menu, UINT id);

// The bar's titles in bar coordinates (0,0 is the strip's top left), one per item.
std::vector<RECT> MenuBarItemRects(HWND top);
// The title highlighted while the bar is in use, or -1.
int MenuBarHotItem(HWND top);
// Opens the bar's title with the mnemonic (Alt+letter); false when none has it.
bool OpenMenuBarItem(HWND top, char mnemonic);
// Hands the bar's drawing, clicks and keys to the window layer.
void InstallMenuBar();

} // namespace win::ui
