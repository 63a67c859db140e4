// Windows of other processes: finding them, calls with a time-out, WM_COPYDATA and
// who sent the message being handled. Handles of another process's windows work with
// SendMessage, PostMessage, IsWindow, ShowWindow and SetForegroundWindow as well.
#pragma once

#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"

namespace win {

struct COPYDATASTRUCT {
    ULONG_PTR dwData = 0;
    DWORD cbData = 0;
    LPVOID lpData = nullptr;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

inline constexpr UINT SMTO_NORMAL = 0x0000;
inline constexpr UINT SMTO_BLOCK = 0x0001;
inline constexpr UINT SMTO_ABORTIFHUNG = 0x0002;

// The first top-level window, in this process or another, whose class and title match
// without regard to case; a null class or title matches any.
HWND FindWindow(LPCSTR className, LPCSTR windowName);

// Non-zero when the receiver handled the message within timeoutMs (its result in
// *result); 0 when it did not answer in time or is gone.
LRESULT SendMessageTimeout(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                           DWORD_PTR* result);

// Who sent the message the calling thread is handling now: the sending process (this
// one for a message from within the process) and, when known, the sending window —
// for WM_COPYDATA from another process the wParam the sender passed, when the desktop
// found it to be one of the sender's own windows (null otherwise).
BOOL GetMessageSender(HWND* window, DWORD* processId);

} // namespace win
