/*
 * Runs start routines on detached std::threads and hands out thread ids. CreateThread makes a
 * shared object and its handle before the thread exists; the new thread waits on that object's
 * suspended flag, runs the routine and ends the object with the result. ResumeThread clears the
 * flag and GetExitCodeThread reads the result, both finding the object through the handle.
 */
#include "platform/kernel/thread.h"

#include <atomic>
#include <thread>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/internal/sync_object.h"

namespace win {
namespace {

thread_local DWORD tThreadId = 0;
// Starts at 1 because a tThreadId of 0 means that the thread has no id yet.
std::atomic<DWORD> gNextThreadId{1};

class ThreadObject : public detail::EndingObject {
public:
    DWORD id = 0;
    bool suspended = false; // guarded by m
};

} // namespace

namespace detail {

DWORD NextThreadId()
{
    return gNextThreadId++;
}

void AdoptThreadId(DWORD id)
{
    tThreadId = id;
}

} // namespace detail

DWORD GetCurrentThreadId()
{
    if (tThreadId == 0)
        tThreadId = detail::NextThreadId();
    return tThreadId;
}

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start, LPVOID param, DWORD flags,
                    DWORD* threadId)
{
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto obj = std::make_shared<ThreadObject>();
    // Drawn here and not in the new thread, so the caller can get the id before that thread runs.
    obj->id = detail::NextThreadId();
    obj->suspended = (flags & CREATE_SUSPENDED) != 0;
    HANDLE h = detail::NewHandle(obj);
    try {
        // The lambda's own copy of obj keeps the object alive when the caller closes the handle
        // before the thread ends.
        std::thread([obj, start, param] {
            detail::AdoptThreadId(obj->id);
            {
                std::unique_lock lk(obj->m);
                obj->cv.wait(lk, [&] { return !obj->suspended; });
            }
            obj->End(start(param));
        }).detach();
    } catch (const std::system_error&) {
        CloseHandle(h);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId)
        *threadId = obj->id;
    SetLastError(ERROR_SUCCESS);
    return h;
}

DWORD ResumeThread(HANDLE thread)
{
    auto obj = detail::ObjectAs<ThreadObject>(thread);
    if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFF;
    }
    DWORD previous;
    {
        std::lock_guard g(obj->m);
        // 1 if the thread was held, 0 if not, so a second call returns 0.
        previous = obj->suspended ? 1 : 0;
        obj->suspended = false;
    }
    obj->cv.notify_all();
    return previous;
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto obj = detail::ObjectAs<ThreadObject>(thread);
    if (!obj || !exitCode) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = obj->ExitCode();
    return TRUE;
}

} // namespace win
