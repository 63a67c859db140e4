/*
 * Provides Winsock's basic socket calls on top of system sockets that are non-blocking underneath,
 * whatever mode the program sees. Most calls first pass Begin, which yields the socket's shared
 * record, then try the system call at once; if it would block, the record's nonBlocking flag
 * decides between WSAEWOULDBLOCK and a wait followed by another try. Records are changed under
 * TableMutex, and the watcher is woken when a change may make a window notice due. The mutex must
 * not be held while waiting, because the wait's closed-socket check takes it.
 */
#include "platform/net/net_internal.h"
#include "platform/net/sockaddr_convert.h"

#include <cerrno>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Past the system headers many Winsock names (AF_INET6, SOL_SOCKET, SO_*, FIONBIO, ...)
// are the system's macros; Winsock's numbers are spelt net::value::k... here.

namespace win {
namespace {

using namespace net::detail;
namespace value = net::value;

// Takes TableMutex itself, so it must not be called with the lock held. The flag can change at any
// time through ioctlsocket on another thread.
bool IsNonBlocking(const SocketRecord& r)
{
    std::lock_guard g(TableMutex());
    return r.nonBlocking;
}

// Waits with the blocking hook until the socket is ready for events.
int WaitFor(const std::shared_ptr<SocketRecord>& r, short events, uint64_t deadline)
{
    // poll also returns for errors and hang-ups that were not asked for, so success here only
    // means "try the call again"; the retry brings the real result. The second function compares
    // record ids, so a descriptor number closed and reused meanwhile still counts as gone.
    int fd = r->fd;
    return BlockingWait(
        [fd, events](int ms) {
            ::pollfd p{fd, events, 0};
            return ::poll(&p, 1, ms) > 0;
        },
        [r] { return !StillOpen(*r); }, deadline);
}

// Lets the watcher look again when a call re-enables a notice.
void Rearm(SocketRecord& r, bool SocketRecord::*flag)
{
    std::lock_guard g(TableMutex());
    // With no notices selected, or the flag already set, the watcher would learn nothing new and
    // is left asleep.
    if (r.events == 0 || r.*flag)
        return;
    r.*flag = true;
    WakeWatcher();
}

// Translates the two supported flags by name, since Winsock's bits need not match the system's.
// Any other bit is dropped and does not reach the system call.
int SystemFlags(int flags)
{
    int out = 0;
    if (flags & value::kMsgOob)
        out |= MSG_OOB;
    if (flags & value::kMsgPeek)
        out |= MSG_PEEK;
    return out;
}

// A call on a socket may go ahead: Winsock started, no blocking call waiting, a known socket.
int Begin(SOCKET s, std::shared_ptr<SocketRecord>& r)
{
    // This check comes before the table lookup because Find may take an inherited descriptor into
    // the table, which should not happen for a call that is refused. On an error r is null, so
    // callers must return before using it.
    if (int e = CheckCall())
        return e;
    r = Find(s);
    return r ? 0 : WSAENOTSOCK;
}

} // namespace

SOCKET socket(int af, int type, int protocol)
{
    if (int e = CheckCall()) {
        Fail(e);
        return INVALID_SOCKET;
    }
    // -1 marks a family with no counterpart, which gets its own error before any descriptor is
    // created.
    int family = af == value::kAfInet ? AF_INET : af == value::kAfInet6 ? AF_INET6 : -1;
    if (family < 0) {
        Fail(WSAEAFNOSUPPORT);
        return INVALID_SOCKET;
    }
    int sysType = type == value::kSockStream ? SOCK_STREAM : type == value::kSockDgram ? SOCK_DGRAM : -1;
    if (sysType < 0) {
        Fail(WSAESOCKTNOSUPPORT);
        return INVALID_SOCKET;
    }
    // Not close-on-exec: a socket is inherited by a program started with its handles,
    // as the programs expect of their sockets.
    int fd = ::socket(family, sysType | SOCK_NONBLOCK, protocol);
    if (fd < 0) {
        FailErrno();
        return INVALID_SOCKET;
    }
    // The record starts with nonBlocking false although the descriptor is non-blocking: the
    // program sees a blocking socket, and the calls here imitate that by waiting.
    std::lock_guard g(TableMutex());
    AddLocked(fd, sysType == SOCK_STREAM);
    return static_cast<SOCKET>(fd);
}

int closesocket(SOCKET s)
{
    // Allowed while a blocking call waits: it is what a cancelled call's owner does.
    if (!Started())
        return Fail(WSANOTINITIALISED);
    int fd = -1;
    {
        std::lock_guard g(TableMutex());
        auto r = FindLocked(s);
        if (!r)
            return Fail(WSAENOTSOCK);
        fd = r->fd;
        // Read before the record leaves the table, so that the watcher is woken only for a socket
        // that had notices.
        bool watched = r->events != 0;
        // The record goes before the descriptor is closed. Once closed, the number may be given to
        // a new socket on another thread, and removing by number afterwards would drop that
        // socket's record.
        RemoveLocked(fd);
        if (watched)
            WakeWatcher();
    }
    ::close(fd);
    return 0;
}

int bind(SOCKET s, const sockaddr* name, int namelen)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    ::sockaddr_storage a;
    socklen_t len = 0;
    // The conversion gives the same false for a null pointer and for an address it can't use;
    // testing name tells the two apart.
    if (!ToSystemAddress(name, namelen, a, len))
        return Fail(name ? WSAEAFNOSUPPORT : WSAEFAULT);
    if (::bind(r->fd, reinterpret_cast<::sockaddr*>(&a), len) != 0)
        return FailErrno();
    return 0;
}

int listen(SOCKET s, int backlog)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    if (::listen(r->fd, backlog) != 0)
        return FailErrno();
    std::lock_guard g(TableMutex());
    // ioctlsocket relies on this flag to answer a query for readable bytes on a listening socket.
    r->listening = true;
    if (r->events != 0)
        WakeWatcher();
    return 0;
}

SOCKET accept(SOCKET s, sockaddr* addr, int* addrlen)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r)) {
        Fail(e);
        return INVALID_SOCKET;
    }
    // Room for at least an IPv4 address is demanded before accepting, so a plainly bad buffer does
    // not cost a waiting connection.
    if (addr && (!addrlen || *addrlen < static_cast<int>(sizeof(sockaddr_in)))) {
        Fail(WSAEFAULT);
        return INVALID_SOCKET;
    }
    // Taken once, outside the loop, so that repeated waits share one deadline instead of each
    // starting afresh.
    uint64_t deadline = SafetyDeadline();
    for (;;) {
        ::sockaddr_storage peer{};
        socklen_t plen = sizeof peer;
        // SOCK_NONBLOCK is given explicitly because an accepted socket does not inherit that flag
        // from the listening one on Linux.
        int fd = ::accept4(r->fd, reinterpret_cast<::sockaddr*>(&peer), &plen, SOCK_NONBLOCK);
        // errno is saved at once, since the locking and waking in Rearm may change it.
        int err = fd < 0 ? errno : 0;
        Rearm(*r, &SocketRecord::acceptArmed);
        if (fd >= 0) {
            // The peer's family is known only now. An IPv6 peer with a buffer sized for IPv4 ends
            // here, and the new descriptor is closed because no record owns it yet.
            if (addr && !FromSystemAddress(peer, plen, addr, addrlen)) {
                ::close(fd);
                Fail(WSAEFAULT);
                return INVALID_SOCKET;
            }
            std::lock_guard g(TableMutex());
            auto n = AddLocked(fd, true);
            n->connected = true;
            n->connect = ConnectState::Done;
            // An accepted socket takes the listening socket's mode and notices.
            n->nonBlocking = r->nonBlocking;
            if (r->events != 0) {
                n->hwnd = r->hwnd;
                n->msg = r->msg;
                n->events = r->events;
                // connectArmed stays false: the socket arrives connected, so there is no connect
                // outcome to announce.
                n->readArmed = n->writeArmed = n->closeArmed = true;
                WakeWatcher();
            }
            return static_cast<SOCKET>(fd);
        }
        // Neither error says anything about the listening socket: a signal interrupted the call,
        // or a peer gave up before being accepted. The next connection is tried.
        if (err == EINTR || err == ECONNABORTED)
            continue;
        if (err != EAGAIN) {
            Fail(WsaErrorFromErrno(err));
            return INVALID_SOCKET;
        }
        if (IsNonBlocking(*r)) {
            Fail(WSAEWOULDBLOCK);
            return INVALID_SOCKET;
        }
        if (int e = WaitFor(r, POLLIN, deadline)) {
            Fail(e);
            return INVALID_SOCKET;
        }
    }
}

int connect(SOCKET s, const sockaddr* name, int namelen)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    ::sockaddr_storage a;
    socklen_t len = 0;
    if (!ToSystemAddress(name, namelen, a, len))
        return Fail(name ? WSAEAFNOSUPPORT : WSAEFAULT);
    // The descriptor is non-blocking, so a connect that needs time returns EINPROGRESS even when
    // the program's socket is a blocking one.
    int rc = ::connect(r->fd, reinterpret_cast<::sockaddr*>(&a), len);
    int err = rc == 0 ? 0 : errno;
    bool nonBlocking = false;
    {
        std::lock_guard g(TableMutex());
        nonBlocking = r->nonBlocking;
        // A connect is already running or done. Returning before the record is touched keeps the
        // state of that earlier connect.
        if (err == EALREADY || err == EISCONN)
            return Fail(WsaErrorFromErrno(err));
        bool started = err == 0 || err == EINPROGRESS;
        // The outcome of a connect is the connect notice's news: on a non-blocking
        // socket even a refusal the system knew at once is told that way.
        bool outcome = err == ECONNREFUSED || err == ETIMEDOUT || err == ENETUNREACH || err == EHOSTUNREACH;
        // A blocking socket gets its refusal here as the return value. On a non-blocking one
        // ECONNREFUSED goes on: it is stored as Done with connected false, select then shows it in
        // the exception set, and this call returns WSAEWOULDBLOCK.
        if (!started && !(outcome && nonBlocking))
            return Fail(WsaErrorFromErrno(err));
        if (err == EINPROGRESS) {
            r->connect = ConnectState::Pending;
        } else {
            r->connect = ConnectState::Done;
            r->connectError = WsaErrorFromErrno(err);
            r->connectErrorTaken = false;
            r->connected = err == 0;
        }
        if (r->events != 0) {
            // The flags are set after the connect state is stored and under the same lock, so
            // whoever takes the lock next sees both together.
            r->connectArmed = r->writeArmed = r->readArmed = r->closeArmed = true;
            WakeWatcher();
        }
        if (nonBlocking)
            return err == 0 ? 0 : Fail(WSAEWOULDBLOCK);
    }
    // The block above has released TableMutex, which the wait needs. If the wait fails, the record
    // stays Pending and a later look can still resolve it.
    if (err == EINPROGRESS) {
        if (int e = WaitFor(r, POLLOUT, SafetyDeadline()))
            return Fail(e);
        std::lock_guard g(TableMutex());
        // Does nothing if a select on another thread has resolved the connect already;
        // connectError holds the outcome either way.
        ResolveConnectLocked(*r);
        // The error is handed to the caller right here, so it counts as reported.
        r->connectErrorTaken = true;
        return r->connectError == 0 ? 0 : Fail(r->connectError);
    }
    return 0;
}

int send(SOCKET s, const char* buf, int len, int flags)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    // A null buffer is accepted with a length of 0.
    if (len < 0 || (!buf && len > 0))
        return Fail(WSAEFAULT);
    // MSG_NOSIGNAL makes a broken connection come back as EPIPE; without it the system would raise
    // SIGPIPE, which by default ends the process.
    int sysFlags = SystemFlags(flags) | MSG_NOSIGNAL;
    bool nonBlocking = IsNonBlocking(*r);
    uint64_t deadline = SafetyDeadline();
    int sent = 0;
    // A blocking send returns when all of it went out, as the programs count on.
    for (;;) {
        ssize_t n = ::send(r->fd, buf + sent, static_cast<size_t>(len - sent), sysFlags);
        int err = n < 0 ? errno : 0;
        if (n >= 0) {
            sent += static_cast<int>(n);
            // If 6000 of 10000 bytes are taken, a non-blocking send returns 6000, while a blocking
            // one goes round again with the remaining 4000. A length of 0 returns after one call.
            if (sent == len || nonBlocking)
                return sent;
            continue;
        }
        if (err == EINTR)
            continue;
        // The system has one error for both cases. shutSend tells a program that shut down its own
        // sending side from one whose connection was lost.
        if (err == EPIPE) {
            std::lock_guard g(TableMutex());
            return Fail(r->shutSend ? WSAESHUTDOWN : WSAECONNRESET);
        }
        if (err != EAGAIN)
            return Fail(WsaErrorFromErrno(err));
        if (nonBlocking) {
            // FD_WRITE comes again once the socket takes data.
            Rearm(*r, &SocketRecord::writeArmed);
            return sent > 0 ? sent : Fail(WSAEWOULDBLOCK);
        }
        if (int e = WaitFor(r, POLLOUT, deadline))
            return Fail(e);
    }
}

int recv(SOCKET s, char* buf, int len, int flags)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    if (len < 0 || (!buf && len > 0))
        return Fail(WSAEFAULT);
    int sysFlags = SystemFlags(flags);
    uint64_t deadline = SafetyDeadline();
    for (;;) {
        ssize_t n = ::recv(r->fd, buf, static_cast<size_t>(len), sysFlags);
        // Saved before Rearm, whose locking and waking may change errno.
        int err = n < 0 ? errno : 0;
        // Every recv lets FD_READ (and so a later FD_CLOSE) be posted again.
        Rearm(*r, &SocketRecord::readArmed);
        // Whatever has arrived is returned without waiting for len bytes to fill up; on a stream,
        // 0 for a non-zero len means the peer has finished sending.
        if (n >= 0)
            return static_cast<int>(n);
        if (err == EINTR)
            continue;
        if (err != EAGAIN)
            return Fail(WsaErrorFromErrno(err));
        // The mode is asked on each round, so a switch to non-blocking made during a wait takes
        // effect at the next empty read.
        if (IsNonBlocking(*r))
            return Fail(WSAEWOULDBLOCK);
        if (int e = WaitFor(r, POLLIN, deadline))
            return Fail(e);
    }
}

int shutdown(SOCKET s, int how)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    int sysHow = how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : how == SD_BOTH ? SHUT_RDWR : -1;
    if (sysHow < 0)
        return Fail(WSAEINVAL);
    if (::shutdown(r->fd, sysHow) != 0)
        return FailErrno();
    std::lock_guard g(TableMutex());
    // Set only after the system call succeeded; send reads it to choose its error.
    if (how != SD_RECEIVE)
        r->shutSend = true;
    return 0;
}

int ioctlsocket(SOCKET s, LONG cmd, u_long* argp)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    if (!argp)
        return Fail(WSAEFAULT);
    if (cmd == value::kFionbio) {
        std::lock_guard g(TableMutex());
        // A socket with notices stays non-blocking until they are switched off.
        if (*argp == 0 && r->events != 0)
            return Fail(WSAEINVAL);
        // Only the record changes. The descriptor stays non-blocking in both modes, and the calls
        // look at this flag to decide whether to wait.
        r->nonBlocking = *argp != 0;
        return 0;
    }
    if (cmd == value::kFionread) {
        // The system writes an int, while the program's variable is a u_long, so the count goes
        // through a local of the right type.
        int n = 0;
        if (::ioctl(r->fd, FIONREAD, &n) != 0) {
            std::lock_guard g(TableMutex());
            if (r->listening) { // nothing to read on a listening socket
                *argp = 0;
                return 0;
            }
            return FailErrno();
        }
        *argp = static_cast<u_long>(n);
        return 0;
    }
    return Fail(WSAEINVAL);
}

int getsockname(SOCKET s, sockaddr* name, int* namelen)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    ::sockaddr_storage a{};
    socklen_t len = sizeof a;
    if (::getsockname(r->fd, reinterpret_cast<::sockaddr*>(&a), &len) != 0)
        return FailErrno();
    // False here covers a null name or namelen, a buffer too small for the address and a family
    // other than IPv4 or IPv6.
    if (!FromSystemAddress(a, len, name, namelen))
        return Fail(WSAEFAULT);
    return 0;
}

int getpeername(SOCKET s, sockaddr* name, int* namelen)
{
    std::shared_ptr<SocketRecord> r;
    if (int e = Begin(s, r))
        return Fail(e);
    ::sockaddr_storage a{};
    socklen_t len = sizeof a;
    // Asks the system rather than the record, so a socket without a peer gets the system's own
    // error, translated by FailErrno.
    if (::getpeername(r->fd, reinterpret_cast<::sockaddr*>(&a), &len) != 0)
        return FailErrno();
    if (!FromSystemAddress(a, len, name, namelen))
        return Fail(WSAEFAULT);
    return 0;
}

} // namespace win
