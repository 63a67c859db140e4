// The demo's Options dialog and its "Return to main menu?" box, reached by F2 and F3
// through the demo's accelerators.
#pragma once

#include "platform/win/user_types.h"

namespace windemo {

// Gives the demo window its menu bar and takes its commands: the menu's and the
// accelerators' ids go to the dialog, the box and the about box,
// everything else to the window's own procedure.
void AddOptionsCommands(win::HWND demo);

} // namespace windemo
