// Where the main client's boxes and log lines go. Boxes go through the framework's one box
// function (lumbra/framework/Boxes.h), which the program sets to the platform's message
// box and tests set to a recorder; until one is set a box goes to stderr and is answered OK.
#pragma once

#include <string>

#include "lumbra/framework/Boxes.h"
#include "platform/kernel/types.h"

namespace lumbra::mainclient {

using lumbra::BoxFunction;
using lumbra::SetBoxFunction;

inline constexpr int kIdOk = kBoxIdOk;

// The main client's short form of ShowBox.
inline int Box(win::HWND owner, const char* text, const char* caption, win::UINT type = kBoxOk)
{
    return ShowBox(owner, text, caption, type);
}

// One line to the program's log (stderr): what was left out and why.
void LogLine(const std::string& line);

} // namespace lumbra::mainclient
