/*
 * Translates socket options between Winsock's numbers and layouts and the system's. Both calls run
 * the same checks in the same order: the start-up check, the handle lookup, then a search of one
 * table whose row gives the system's level and name and the kind of value. The kind picks the
 * conversion: a plain int, a linger record, or the two read-only answers. A pending connect's
 * outcome is kept in the socket's record under the table mutex, so reading the error option may
 * first have to settle that connect.
 */
#include "platform/net/net_internal.h"

#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

// Past the system headers SOL_SOCKET, SO_* and TCP_NODELAY are the system's macros;
// Winsock's numbers are spelt net::value::k... here.

namespace win {
namespace {

using namespace net::detail;
namespace value = net::value;

// Error and Type can only be read: setsockopt refuses both, and getsockopt gives each a branch of
// its own.
enum class Kind { Int, Linger, Error, Type };

struct Option {
    int level;
    int name;
    int sysLevel;
    int sysName;
    Kind kind;
};

// A level and name pair without a row here is refused by both calls with WSAENOPROTOOPT; it is not
// passed through to the system.
constexpr Option kOptions[] = {
    {value::kSolSocket, value::kSoReuseAddr, SOL_SOCKET, SO_REUSEADDR, Kind::Int},
    {value::kSolSocket, value::kSoKeepAlive, SOL_SOCKET, SO_KEEPALIVE, Kind::Int},
    {value::kSolSocket, value::kSoBroadcast, SOL_SOCKET, SO_BROADCAST, Kind::Int},
    {value::kSolSocket, value::kSoLinger, SOL_SOCKET, SO_LINGER, Kind::Linger},
    {value::kSolSocket, value::kSoSndBuf, SOL_SOCKET, SO_SNDBUF, Kind::Int},
    {value::kSolSocket, value::kSoRcvBuf, SOL_SOCKET, SO_RCVBUF, Kind::Int},
    {value::kSolSocket, value::kSoError, SOL_SOCKET, SO_ERROR, Kind::Error},
    {value::kSolSocket, value::kSoType, SOL_SOCKET, SO_TYPE, Kind::Type},
    {value::kIpprotoTcp, value::kTcpNoDelay, IPPROTO_TCP, TCP_NODELAY, Kind::Int},
};

const Option* FindOption(int level, int name)
{
    for (const auto& o : kOptions)
        if (o.level == level && o.name == name)
            return &o;
    return nullptr;
}

} // namespace

int setsockopt(SOCKET s, int level, int optname, const char* optval, int optlen)
{
    if (int e = CheckCall())
        return Fail(e);
    auto r = Find(s);
    if (!r)
        return Fail(WSAENOTSOCK);
    const Option* o = FindOption(level, optname);
    if (!o || o->kind == Kind::Error || o->kind == Kind::Type)
        return Fail(WSAENOPROTOOPT);
    if (!optval)
        return Fail(WSAEFAULT);
    if (o->kind == Kind::Linger) {
        if (optlen < static_cast<int>(sizeof(win::linger)))
            return Fail(WSAEFAULT);
        // Winsock's record holds two u_short fields and the system's holds ints, so the fields are
        // converted one by one. The memcpy spares the caller's char pointer any alignment demand.
        win::linger w;
        std::memcpy(&w, optval, sizeof w);
        ::linger l{w.l_onoff != 0 ? 1 : 0, w.l_linger};
        if (::setsockopt(r->fd, o->sysLevel, o->sysName, &l, sizeof l) != 0)
            return FailErrno();
        return 0;
    }
    // A one-byte value is taken for the on/off options, as Winsock does.
    int v = 0;
    // Lengths of 1 to 3 use the first byte only, so a char 1 becomes the int 1; a length of 0 or
    // less is refused.
    if (optlen >= static_cast<int>(sizeof(int)))
        std::memcpy(&v, optval, sizeof v);
    else if (optlen >= 1)
        v = static_cast<unsigned char>(optval[0]);
    else
        return Fail(WSAEFAULT);
    if (::setsockopt(r->fd, o->sysLevel, o->sysName, &v, sizeof v) != 0)
        return FailErrno();
    return 0;
}

int getsockopt(SOCKET s, int level, int optname, char* optval, int* optlen)
{
    if (int e = CheckCall())
        return Fail(e);
    auto r = Find(s);
    if (!r)
        return Fail(WSAENOTSOCK);
    const Option* o = FindOption(level, optname);
    if (!o)
        return Fail(WSAENOPROTOOPT);
    if (!optval || !optlen)
        return Fail(WSAEFAULT);
    if (o->kind == Kind::Linger) {
        if (*optlen < static_cast<int>(sizeof(win::linger)))
            return Fail(WSAEFAULT);
        ::linger l{};
        socklen_t len = sizeof l;
        if (::getsockopt(r->fd, o->sysLevel, o->sysName, &l, &len) != 0)
            return FailErrno();
        win::linger w;
        w.l_onoff = static_cast<u_short>(l.l_onoff != 0);
        w.l_linger = static_cast<u_short>(l.l_linger);
        std::memcpy(optval, &w, sizeof w);
        *optlen = sizeof w;
        return 0;
    }
    if (*optlen < static_cast<int>(sizeof(int)))
        return Fail(WSAEFAULT);
    int v = 0;
    if (o->kind == Kind::Error) {
        // Held to the end of this branch, so that testing connectErrorTaken and setting it are one
        // step between threads. The poll below has a zero timeout and so does not wait under the
        // lock.
        std::lock_guard g(TableMutex());
        if (r->connect == ConnectState::Pending) {
            // Reading the system's error would take it from the connect's outcome.
            ::pollfd p{r->fd, POLLOUT, 0};
            if (::poll(&p, 1, 0) > 0)
                ResolveConnectLocked(*r);
        }
        if (r->connect == ConnectState::Pending) {
            v = 0; // still connecting
        } else if (r->connect == ConnectState::Done && r->connectError != 0 && !r->connectErrorTaken) {
            // The failure of the last connect, which the system may have reported already.
            v = r->connectError;
            // Makes the connect's failure readable once; the next read falls through to the
            // system's own SO_ERROR.
            r->connectErrorTaken = true;
        } else {
            int err = 0;
            socklen_t len = sizeof err;
            if (::getsockopt(r->fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
                return FailErrno();
            v = WsaErrorFromErrno(err);
        }
    } else if (o->kind == Kind::Type) {
        // Answered from the socket's record, without asking the system.
        v = r->stream ? value::kSockStream : value::kSockDgram;
    } else {
        socklen_t len = sizeof v;
        if (::getsockopt(r->fd, o->sysLevel, o->sysName, &v, &len) != 0)
            return FailErrno();
    }
    std::memcpy(optval, &v, sizeof v);
    *optlen = sizeof v;
    return 0;
}

} // namespace win
