// The names and numbers the class-library programs use for their standard commands,
// strings and windows. Everything of the layer lives in namespace afx, which sees the
// window layer's names as its own.
#pragma once

#include "platform/kernel/types.h"
#include "platform/ui/help.h"
#include "platform/ui/ui.h"
#include "platform/win/user.h"

namespace afx {

using namespace win;

using LPCTSTR = const char*;
using LPTSTR = char*;
using TCHAR = char;

// Standard commands.
inline constexpr UINT ID_FILE_NEW = 0xE100;
inline constexpr UINT ID_FILE_OPEN = 0xE101;
inline constexpr UINT ID_FILE_CLOSE = 0xE102;
inline constexpr UINT ID_FILE_SAVE = 0xE103;
inline constexpr UINT ID_FILE_SAVE_AS = 0xE104;
inline constexpr UINT ID_FILE_MRU_FILE1 = 0xE110;
inline constexpr UINT ID_EDIT_COPY = 0xE122;
inline constexpr UINT ID_EDIT_CUT = 0xE123;
inline constexpr UINT ID_EDIT_PASTE = 0xE125;
inline constexpr UINT ID_EDIT_UNDO = 0xE12B;
inline constexpr UINT ID_APP_ABOUT = 0xE140;
inline constexpr UINT ID_APP_EXIT = 0xE141; // 57665
inline constexpr UINT ID_HELP = 0xE146;
inline constexpr UINT ID_NEXT_PANE = 0xE150;
inline constexpr UINT ID_PREV_PANE = 0xE151;
inline constexpr UINT ID_APPLY_NOW = 0x3021;
inline constexpr UINT ID_SEPARATOR = 0;
inline constexpr UINT ID_INDICATOR_CAPS = 0xE701;
inline constexpr UINT ID_INDICATOR_NUM = 0xE702;
inline constexpr UINT ID_INDICATOR_SCRL = 0xE703;

// Standard strings.
inline constexpr UINT AFX_IDS_APP_TITLE = 0xE000;   // 57344
inline constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001; // 57345

// Child windows of a frame.
inline constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
inline constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// A frame's pane 0 text comes with this message (wParam a string id, or lParam a text).
inline constexpr UINT WM_SETMESSAGESTRING = 0x0362;

using LPCREATESTRUCT = CREATESTRUCT*;
using LPCRECT = const RECT*;

inline constexpr UINT WM_QUERYDRAGICON = 0x0037;

// Frame styles the templates' frames use.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD WS_EX_OVERLAPPEDWINDOW_FRAME = 0;

} // namespace afx
