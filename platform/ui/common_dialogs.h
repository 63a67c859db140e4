// The small common dialogs: the print dialog of the one printer, and a line of input
// with a prompt (for the forms layer's input box).
#pragma once

#include <optional>
#include <string>

#include "platform/win/user.h"

namespace win {

inline constexpr DWORD PD_ALLPAGES = 0x00000000;
inline constexpr DWORD PD_NOSELECTION = 0x00000004;
inline constexpr DWORD PD_NOPAGENUMS = 0x00000008;
inline constexpr DWORD PD_RETURNDC = 0x00000100;
inline constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
inline constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
inline constexpr int kPrintDialogCopiesId = 1154;

struct PRINTDLG {
    DWORD lStructSize = sizeof(PRINTDLG);
    HWND hwndOwner = nullptr;
    HANDLE hDevMode = nullptr;
    HANDLE hDevNames = nullptr;
    HDC hDC = nullptr;
    DWORD Flags = 0;
    WORD nFromPage = 0;
    WORD nToPage = 0;
    WORD nMinPage = 0;
    WORD nMaxPage = 0;
    WORD nCopies = 1;
    HINSTANCE hInstance = nullptr;
    LPARAM lCustData = 0;
};

// The printer is "PDF Printer"; the dialog offers it, the number of copies (1 to
// 999), OK and Cancel. FALSE on Cancel. With PD_RETURNDC the printer DC comes back
// in hDC; PD_RETURNDEFAULT answers at once without a dialog.
BOOL PrintDlg(PRINTDLG* pd);
DWORD CommDlgExtendedError();

} // namespace win

namespace win::ui {

// A modal box with the prompt, an edit holding the default text, OK and Cancel.
// The typed text on OK; nothing on Cancel or Escape.
std::optional<std::string> InputBox(HWND owner, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText);

} // namespace win::ui
