// WinHelp for the programs' help files: the file (a page written by the asset generator,
// HTML or plain text) is shown as formatted text in a help window of its own, with
// Contents and Back buttons, links between topics and its own scroll bar. One help window
// per program; asking again shows the new topic in it and brings it to the front; Esc,
// the close box and HELP_QUIT close it.
//
//     if (!win::WinHelp(hwnd, "..\\..\\LBCasino.hlp", win::HELP_FINDER, 0))
//         MessageBox(hwnd, "Unable to activate help", title, MB_OK | MB_ICONERROR);
//
// HELP_CONTENTS and HELP_FINDER open the page at the running program's own topic (the
// heading whose id is the program's file name without its folder and extension, e.g.
// id="blackjack"), else at its top. HELP_CONTEXT with a number opens at the topic marked
// data-context="<number>" (the contents when there is none). A topic runs from its
// heading to the next heading of the same or a higher rank.
//
// Every page shown is added to the automation log as "help" "<file>" ("<file>#<number>"
// for a context); a link to a topic or file that does not exist does nothing and writes
// one line to stderr.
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

// The plain text a whole help page shows (what automation lists of it): a line per
// block, blank lines after headings and paragraphs, list items marked with "- ";
// line breaks are "\r\n".
std::string HelpText(std::string_view page);

} // namespace win
