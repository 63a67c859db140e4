// Waitable objects and their handles: CloseHandle, WaitForSingleObject, and mutexes and
// semaphores that can be named. A name is shared by the processes of one user on one
// desktop (WIN_DESKTOP), so a program can tell that another copy of it runs.
#pragma once

#include "platform/kernel/handles.h"
#include "platform/kernel/thread.h"
#include "platform/kernel/types.h"

namespace win {

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
inline constexpr DWORD STILL_ACTIVE = 259;

// Waits on the layer clock, so a virtual clock ends the wait as soon as it passes the
// time-out.
DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds);

// A named object is created on first use and opened by later calls, which then report
// ERROR_ALREADY_EXISTS (also when another process holds it). Only the existence of a
// name is shared between processes; owning and counting act within the process.
HANDLE CreateMutex(LPSECURITY_ATTRIBUTES attributes, BOOL initialOwner, LPCSTR name);
BOOL ReleaseMutex(HANDLE mutex);
HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES attributes, LONG initialCount, LONG maximumCount, LPCSTR name);
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

} // namespace win
