#include "platform/kernel/thread.h"

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/kernel/sync.h"
#include "platform/kernel/sync_object.h"

namespace win {
namespace {

thread_local DWORD tLastError = 0;
thread_local DWORD tThreadId = 0;
std::atomic<DWORD> gNextThreadId{1};

class ThreadObject : public detail::EndingObject {
public:
    DWORD id = 0;
    bool suspended = false; // guarded by m
};

} // namespace

DWORD GetLastError()
{
    return tLastError;
}

void SetLastError(DWORD code)
{
    tLastError = code;
}

DWORD ErrorFromErrno(int err)
{
    switch (err) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENOEXEC:
        return ERROR_BAD_FORMAT;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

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
    obj->id = detail::NextThreadId();
    obj->suspended = (flags & CREATE_SUSPENDED) != 0;
    HANDLE h = detail::NewHandle(obj);
    try {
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
