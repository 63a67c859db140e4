// The thread id and threads that programs start with CreateThread. The last-error
// codes are in errors.h.
#pragma once

#include <cstddef>

#include "platform/kernel/errors.h"
#include "platform/kernel/types.h"

namespace win {

using SIZE_T = size_t;
struct SECURITY_ATTRIBUTES {
    DWORD nLength = sizeof(SECURITY_ATTRIBUTES);
    LPVOID lpSecurityDescriptor = nullptr;
    BOOL bInheritHandle = FALSE;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);

inline constexpr DWORD CREATE_SUSPENDED = 0x4;

// A small number per thread, never reused within the process; the first thread that
// asks gets 1.
DWORD GetCurrentThreadId();

// Runs start(param) on a new thread. The handle is signalled when the thread ends and
// GetExitCodeThread then gives start's result. CREATE_SUSPENDED holds the thread until
// ResumeThread. The stack size is left to the system.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES attributes, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                    LPVOID param, DWORD flags, DWORD* threadId);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

} // namespace win
