// The framework's message boxes go through one function that the program sets: a module
// sets the platform's MessageBox, tests set a recorder. Until one is set a box's caption
// and text go to stderr and the answer is IDOK.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace lumbra {

using BoxFunction = int (*)(win::HWND owner, const char* text, const char* caption, win::UINT type);

// Null puts the default back.
void SetBoxFunction(BoxFunction fn);
// True once a function has been set.
bool HasBoxFunction();
int ShowBox(win::HWND owner, const char* text, const char* caption, win::UINT type);

// The message-box flags the framework passes (values of the platform's MessageBox).
inline constexpr win::UINT kBoxOk = 0x00000000;
inline constexpr win::UINT kBoxOkCancel = 0x00000001;
inline constexpr win::UINT kBoxIconError = 0x00000010;
inline constexpr win::UINT kBoxIconInfo = 0x00000040;
inline constexpr win::UINT kBoxSetForeground = 0x00010000;
inline constexpr int kBoxIdOk = 1;
inline constexpr int kBoxIdCancel = 2;

} // namespace lumbra
