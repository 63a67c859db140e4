// The small common dialogs: a line of input with a prompt (for the forms layer's
// input box).
#pragma once

#include <optional>
#include <string>

#include "platform/win/user.h"

namespace win::ui {

// A modal box with the prompt, an edit holding the default text, OK and Cancel.
// The typed text on OK; nothing on Cancel or Escape.
std::optional<std::string> InputBox(HWND owner, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText);

} // namespace win::ui
