/*
 * Keeps the last network error for each thread and translates between three forms of it: the
 * system's errno, the Winsock number and a readable text. A failing call normally ends in Fail or
 * FailErrno, which store the number and return SOCKET_ERROR; the program then reads it with
 * WSAGetLastError and can turn it into text with WSAErrorText. Both tables are constant and are
 * searched from the top, so they need no lock.
 */
#include "platform/net/winsock_errors.h"

#include <cerrno>

#include "platform/net/net_internal.h"

namespace win {
namespace {

// The text is a string literal, so a pointer handed out by WSAErrorText stays valid for the whole
// run and must not be freed.
struct ErrorText {
    int error;
    const char* text;
};

// The texts keep their historical spellings; the programs show them as they stand.
constexpr ErrorText kErrorTexts[] = {
    {10000, "[0] No Error"},
    {10004, "WSAEINTR: Interrupted system call"},
    {10009, "WSAEBADF: Bad file number"},
    {10013, "WSACCESS: Permission denied"},
    {10014, "WSAEFAULT: Bad address"},
    {10022, "WSAEINVAL: Invalid argument"},
    {10024, "WSAEMFILE: Too many open files"},
    {10035, "WSAEWOULDBLOCK: Operation would block"},
    {10036, "WSAEINPROGRESS: Operation now in progress"},
    {10037, "WSAEALREADY: Operation already in progress"},
    {10038, "WSAENOTSOCK: Socket operation on non-socket"},
    {10039, "WSAEDESTADDRREQ: Destination address required"},
    {10040, "WSAEMSGSIZE: Message too long"},
    {10041, "WSAEPROTOTYPE: Protocol wrong type for socket"},
    {10042, "WSAENOPROTOOPT: Bad protocol option"},
    {10043, "WSAEPROTONOSUPPORT: Protocol not supported"},
    {10044, "WSAESOCKTNOSUPPORT: Socket type not supported"},
    {10045, "WSAEOPNOTSUPP: Operation not supported on socket"},
    {10046, "WSAEPFNNOSUPPORT: Protocol family not supported"},
    {10047, "WSAEAFNNOSUPPORT: Address family not supported by protocol family"},
    {10048, "WSAEADDRINUSE: Address already in use"},
    {10049, "WSAEADDRNOTAVAIL: Can't assign requested address"},
    {10050, "WSAENETDOWN: Network is down"},
    {10051, "WSAENETUNREACH: Network is unreachable"},
    {10052, "WSAENETRESET: Net dropped connection or reset"},
    {10053, "WSAECONNABORTED: Software caused connection abort"},
    {10054, "WSAECONNRESET: Connection reset by peer"},
    {10055, "WSAENOBUFS: No buffer space available"},
    {10056, "WSAEISCONN: Socket is already connected"},
    {10057, "WSAENOTCONN: Socket is not connected"},
    {10058, "WSAESHUTDOWN: Can't send after socket shutdown"},
    {10059, "WSAETOOMANYREFS: Too many references, can't splice"},
    {10060, "WSAETIMEDOUT: Connection timed out"},
    {10061, "WSAECONNREFUSED: Connection refused"},
    {10062, "WSAELOOP: Too many levels of symbolic links"},
    {10063, "WSAENAMETOOLONG: File name too long"},
    {10064, "WSAEHOSTDOWN: Host is down"},
    {10065, "WSAEHOSTUNREACH: No Route to Host"},
    {10066, "WSAENOTEMPTY: Directory not empty"},
    {10067, "WSAEPROCLIM: Too many processes"},
    {10068, "WSAEUSERS: Too many users"},
    {10069, "WSAEDQUOT: Disc Quota Exceeded"},
    {10070, "WSAESTALE: Stale NFS file handle"},
    {10071, "WSAEREMOTE: Too many levels of remote in path"},
    {10091, "WSASYSNOTREADY: Network SubSystem is unavailable"},
    {10092, "WSAVERNOTSUPPORTED: WINSOCK DLL Version out of range"},
    {10093, "WSANOTINITIALISED: Successful WSASTARTUP not yet performed"},
    {11001, "WSAHOST_NOT_FOUND: Host not found"},
    {11002, "WSATRY_AGAIN: Non-Authoritative Host not found"},
    {11003, "WSANO_RECOVERY: Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {11004, "WSANO_DATA: Valid name, no data record of requested type"},
};

// One step of the translation, from an errno value to the Winsock number reported for it.
struct ErrnoMap {
    int err;
    int wsa;
};

// Several system errors share one Winsock number, so the translation cannot be reversed: EMFILE
// and ENFILE both become WSAEMFILE, and ENOBUFS and ENOMEM both become WSAENOBUFS. EPIPE is
// reported as a reset connection. The first match wins, so a second row for the same errno would
// have no effect.
constexpr ErrnoMap kErrnoMap[] = {
    {EINTR, WSAEINTR},
    {EBADF, WSAENOTSOCK},
    {EACCES, WSAEACCES},
    {EPERM, WSAEACCES},
    {EFAULT, WSAEFAULT},
    {EINVAL, WSAEINVAL},
    {EMFILE, WSAEMFILE},
    {ENFILE, WSAEMFILE},
    {EAGAIN, WSAEWOULDBLOCK},
    {EINPROGRESS, WSAEWOULDBLOCK}, // a non-blocking connect under way
    {EALREADY, WSAEALREADY},
    {ENOTSOCK, WSAENOTSOCK},
    {EDESTADDRREQ, WSAEDESTADDRREQ},
    {EMSGSIZE, WSAEMSGSIZE},
    {EPROTOTYPE, WSAEPROTOTYPE},
    {ENOPROTOOPT, WSAENOPROTOOPT},
    {EPROTONOSUPPORT, WSAEPROTONOSUPPORT},
    {ESOCKTNOSUPPORT, WSAESOCKTNOSUPPORT},
    {EOPNOTSUPP, WSAEOPNOTSUPP},
    {EPFNOSUPPORT, WSAEPFNOSUPPORT},
    {EAFNOSUPPORT, WSAEAFNOSUPPORT},
    {EADDRINUSE, WSAEADDRINUSE},
    {EADDRNOTAVAIL, WSAEADDRNOTAVAIL},
    {ENETDOWN, WSAENETDOWN},
    {ENETUNREACH, WSAENETUNREACH},
    {ENETRESET, WSAENETRESET},
    {ECONNABORTED, WSAECONNABORTED},
    {ECONNRESET, WSAECONNRESET},
    {EPIPE, WSAECONNRESET},
    {ENOBUFS, WSAENOBUFS},
    {ENOMEM, WSAENOBUFS},
    {EISCONN, WSAEISCONN},
    {ENOTCONN, WSAENOTCONN},
    {ESHUTDOWN, WSAESHUTDOWN},
    {ETOOMANYREFS, WSAETOOMANYREFS},
    {ETIMEDOUT, WSAETIMEDOUT},
    {ECONNREFUSED, WSAECONNREFUSED},
    {ELOOP, WSAELOOP},
    {ENAMETOOLONG, WSAENAMETOOLONG},
    {EHOSTDOWN, WSAEHOSTDOWN},
    {EHOSTUNREACH, WSAEHOSTUNREACH},
    {ENOTEMPTY, WSAENOTEMPTY},
    {EUSERS, WSAEUSERS},
    {EDQUOT, WSAEDQUOT},
    {ESTALE, WSAESTALE},
    {EREMOTE, WSAEREMOTE},
};

// Separate for each thread, so an error on a helper thread is not seen by the caller. Fail leaves
// it in place until the next failure or WSASetLastError, so it says something only after a call
// has reported failure.
thread_local int tLastError = 0;

} // namespace

const char* WSAErrorText(int error)
{
    // The text for no error is filed under the base number 10000, so 0 is looked up there.
    if (error == 0)
        error = WSABASEERR;
    for (const auto& e : kErrorTexts)
        if (e.error == error)
            return e.text;
    // A number without a row, such as 10072, gives an empty text and not null, so callers can
    // print the result unchecked.
    return "";
}

// Reading does not clear the value; a second call returns the same number.
int WSAGetLastError()
{
    return tLastError;
}

// Takes the number as it is, without a table check; 0 clears the error.
void WSASetLastError(int error)
{
    tLastError = error;
}

namespace net::detail {

int WsaErrorFromErrno(int err)
{
    // No error stays no error. The socket watcher relies on this when SO_ERROR reads 0 for a
    // closed connection; otherwise the value would fall through to WSAEINVAL.
    if (err == 0)
        return 0;
    for (const auto& m : kErrnoMap)
        if (m.err == err)
            return m.wsa;
    // An errno missing from the table is still reported as a failure, under a general number.
    return WSAEINVAL;
}

// Expects a Winsock number, not an errno. Returning SOCKET_ERROR lets a call store the error and
// leave in one statement; functions that return pointers ignore the result and return null
// themselves.
int Fail(int wsaError)
{
    tLastError = wsaError;
    return SOCKET_ERROR;
}

// Has to come straight after the failed system call, because any call in between may change errno.
// After ECONNREFUSED, for instance, it stores WSAECONNREFUSED and returns SOCKET_ERROR.
int FailErrno()
{
    return Fail(WsaErrorFromErrno(errno));
}

} // namespace net::detail
} // namespace win
