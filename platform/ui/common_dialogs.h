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

inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
    DWORD lStructSize = sizeof(OPENFILENAME);
    HWND hwndOwner = nullptr;
    HINSTANCE hInstance = nullptr;
    LPCSTR lpstrFilter = nullptr; // pairs of label and patterns, each ended by a 0, then a 0
    LPSTR lpstrCustomFilter = nullptr;
    DWORD nMaxCustFilter = 0;
    DWORD nFilterIndex = 0; // 1-based
    LPSTR lpstrFile = nullptr;
    DWORD nMaxFile = 0;
    LPSTR lpstrFileTitle = nullptr;
    DWORD nMaxFileTitle = 0;
    LPCSTR lpstrInitialDir = nullptr;
    LPCSTR lpstrTitle = nullptr;
    DWORD Flags = 0;
    WORD nFileOffset = 0;
    WORD nFileExtension = 0;
    LPCSTR lpstrDefExt = nullptr;
    LPARAM lCustData = 0;
};

// A simple file dialog: the file name, the files of the folder that match the chosen
// filter, its subfolders and the filter list. The path comes back as the program
// writes paths (the folder it started in, joined with what was chosen).
BOOL GetOpenFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

} // namespace win

namespace win::ui {

// A modal box with the prompt, an edit holding the default text, OK and Cancel.
// The typed text on OK; nothing on Cancel or Escape.
std::optional<std::string> InputBox(HWND owner, const std::string& prompt, const std::string& title,
                                    const std::string& defaultText);

} // namespace win::ui
