// The process's clipboard of text, for cut, copy and paste between controls.
#pragma once

#include <string>

namespace win::ui {

void SetClipboardText(const std::string& text);
std::string ClipboardText();

} // namespace win::ui
