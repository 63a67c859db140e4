/*
 * Keeps one last-error code per thread, starting at 0, and translates errno values into such
 * codes. ErrorFromErrno only returns its result; it becomes the thread's last error when a caller
 * passes it to SetLastError.
 */
#include "platform/kernel/errors.h"

#include <cerrno>

namespace win {
namespace {

thread_local DWORD tLastError = 0;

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
    // Values without a case of their own, such as EINVAL, end up here.
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

} // namespace win
