// Per-thread message queues: posting, sending, retrieving and dispatching.
#pragma once

#include "platform/win/user_constants.h"
#include "platform/win/user_types.h"

namespace win {

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// 0 on WM_QUIT, -1 for a window filter that is not a window, otherwise non-zero.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WaitMessage();
// Waits until the calling thread's queue holds a message or `milliseconds` pass (INFINITE:
// no limit), on the layer clock; messages sent meanwhile are handled inside the wait.
// Gives WAIT_OBJECT_0 + count for a message, WAIT_TIMEOUT when the time ran out. Only the
// form without handles that any message ends (count 0, QS_ALLINPUT) is kept: anything
// else gives WAIT_FAILED.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL InSendMessage();
BOOL ReplyMessage(LRESULT result);
DWORD GetMessageTime();
DWORD GetMessagePos();
UINT RegisterWindowMessage(LPCSTR name);

// The id PostThreadMessage takes for the calling thread's queue.
DWORD GetQueueThreadId();

} // namespace win
