// WinHelp for the programs' help files: the file (a page written by the asset generator,
// HTML or plain text) is shown in a help window of its own with a read-only, scrolling
// text box. One help window per program; asking again shows the new file in it and
// brings it to the front; HELP_QUIT closes it.
//
//     if (!win::WinHelp(hwnd, "..\\..\\LBCasino.hlp", win::HELP_FINDER, 0))
//         MessageBox(hwnd, "Unable to activate help", title, MB_OK | MB_ICONERROR);
//
// Every file shown is added to the automation log as "help" "<file>".
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel/types.h"

namespace win {

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_INDEX = 0x0003;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_FINDER = 0x000b;

// FALSE when the file cannot be read (or is not a regular file); the window is left as it was.
BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, ULONG_PTR data);

// The help window, or null while none is open.
HWND HelpWindow();

// The text a help page shows: HTML tags dropped, block ends made line breaks, list items
// marked, the common entities decoded, runs of blanks closed up; plain text as it is.
// Line breaks are "\r\n", as the text box wants them.
std::string HelpText(std::string_view page);

} // namespace win
