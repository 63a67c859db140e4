// ShellExecute for the one thing the programs open through the shell: a web page. Only
// http:// and https:// addresses are opened, by the desktop's browser opener; anything
// else (a file, a program, another scheme) is refused and never run.
//
//     if (win::ShellExecute(hwnd, "open", "https://example.test/news.html", nullptr, ".", SW_SHOWDEFAULT)
//         <= win::kShellSuccessFloor) ... // failed
//
// Every request that is opened is added to the automation log as "shell" "open|<address>".
// Under the headless backend that is all that happens.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/kernel/types.h"

namespace win {

// Results at or below this are errors (ShellExecute's own convention).
inline constexpr intptr_t kShellSuccessFloor = 32;
inline constexpr intptr_t SE_ERR_FNF = 2;          // no browser opener installed
inline constexpr intptr_t SE_ERR_ACCESSDENIED = 5; // a verb other than "open", or parameters
inline constexpr intptr_t SE_ERR_NOASSOC = 31;     // not an http or https address
inline constexpr intptr_t kShellOpened = 42;

// True for "http://" or "https://" (scheme in any case) followed by a host and then only
// printable characters other than blanks, quotes, backslashes and angle brackets.
bool IsWebAddress(std::string_view address);

// The result as an integer (the HINSTANCE form compares it with 32).
intptr_t ShellOpen(HWND hwnd, const char* verb, const char* file, const char* parameters,
                   const char* directory, int showCommand);
HINSTANCE ShellExecute(HWND hwnd, const char* verb, const char* file, const char* parameters,
                       const char* directory, int showCommand);

} // namespace win
