// Where the main client's boxes and log lines go. The program sets the platform's message
// box; tests set a recorder. Until one is set a box goes to stderr and is answered OK.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace lumbra::mainclient {

using BoxFunction = int (*)(win::HWND owner, const char* text, const char* caption, win::UINT type);

inline constexpr win::UINT kBoxOk = 0x00000000;
inline constexpr win::UINT kBoxOkCancel = 0x00000001;
inline constexpr win::UINT kBoxSetForeground = 0x00010000;
inline constexpr int kIdOk = 1;

// Null puts the default back.
void SetBoxFunction(BoxFunction fn);
int Box(win::HWND owner, const char* text, const char* caption, win::UINT type = kBoxOk);

// One line to the program's log (stderr): what was left out and why.
void LogLine(const std::string& line);

} // namespace lumbra::mainclient
