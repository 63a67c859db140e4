// Moving through a dialog's controls: tab stops, radio groups and mnemonics.
#pragma once

#include <vector>

#include "platform/ui/ui_constants.h"
#include "platform/win/user.h"

namespace win {

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

namespace ui {

// The controls of a dialog in creation order.
std::vector<HWND> DialogControls(HWND dialog);
// The members of the control's WS_GROUP group, in order.
std::vector<HWND> GroupMembers(HWND control);
// The control whose text (or the label just before it) carries the mnemonic.
HWND ControlForMnemonic(HWND dialog, char mnemonic);
// The class of a window, lower-cased ("button", "edit", ...).
std::string ClassOf(HWND hwnd);
// The button kind of a BUTTON window (BS_TYPEMASK part), or -1 for other classes.
int ButtonKind(HWND hwnd);

} // namespace ui
} // namespace win
