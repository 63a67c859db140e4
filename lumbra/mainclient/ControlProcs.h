// The window procedures that fit the kit's child windows to the drawn screens.
#pragma once

#include "platform/kernel/types.h"

namespace lumbra::mainclient {

// An input field's edit window: TAB asks the set to move on, Enter and Esc go to the main
// window as its own key press, no clipboard and no text replaced.
win::LRESULT InputFieldProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// The text box's edit window: never keeps the focus, no clipboard, no text replaced.
win::LRESULT TextBoxProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);

} // namespace lumbra::mainclient
