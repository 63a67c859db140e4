#include "platform/net/net_internal.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <sys/socket.h>

namespace win::net::detail {
namespace {

struct Table {
    std::mutex mu;
    std::map<int, std::shared_ptr<SocketRecord>> byFd;
    uint64_t nextId = 1;
};

Table& T()
{
    static Table t;
    return t;
}

bool SetNonBlocking(int fd)
{
    int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

} // namespace

std::mutex& TableMutex()
{
    return T().mu;
}

std::shared_ptr<SocketRecord> AddLocked(int fd, bool stream)
{
    auto r = std::make_shared<SocketRecord>();
    r->id = T().nextId++;
    r->fd = fd;
    r->stream = stream;
    T().byFd[fd] = r;
    return r;
}

std::shared_ptr<SocketRecord> FindLocked(SOCKET s)
{
    if (s == INVALID_SOCKET || s > static_cast<SOCKET>(INT32_MAX))
        return nullptr;
    int fd = static_cast<int>(s);
    auto& t = T();
    if (auto it = t.byFd.find(fd); it != t.byFd.end())
        return it->second;
    // A socket handed down by the parent program: take it as it is. Its system
    // blocking flag is shared with the parent's copy; the layer keeps every socket
    // non-blocking there, so both sides agree.
    // Only an Internet socket is taken: a number that names one of the layer's own
    // descriptors (the desktop's, a file) is no socket of the program's.
    int type = 0;
    socklen_t len = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &len) != 0)
        return nullptr;
    ::sockaddr_storage self{};
    socklen_t slen = sizeof self;
    if (::getsockname(fd, reinterpret_cast<::sockaddr*>(&self), &slen) != 0 ||
        (self.ss_family != AF_INET && self.ss_family != AF_INET6))
        return nullptr;
    if (!SetNonBlocking(fd))
        return nullptr;
    auto r = AddLocked(fd, type == ::SOCK_STREAM);
    ::sockaddr_storage peer{};
    socklen_t plen = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<::sockaddr*>(&peer), &plen) == 0) {
        r->connected = true;
        r->connect = ConnectState::Done;
    }
    return r;
}

std::shared_ptr<SocketRecord> Find(SOCKET s)
{
    std::lock_guard g(TableMutex());
    return FindLocked(s);
}

void RemoveLocked(int fd)
{
    T().byFd.erase(fd);
}

std::vector<std::shared_ptr<SocketRecord>> AllLocked()
{
    std::vector<std::shared_ptr<SocketRecord>> all;
    for (auto& [fd, r] : T().byFd)
        all.push_back(r);
    return all;
}

bool StillOpen(const SocketRecord& r)
{
    std::lock_guard g(TableMutex());
    auto it = T().byFd.find(r.fd);
    return it != T().byFd.end() && it->second->id == r.id;
}

void ResolveConnectLocked(SocketRecord& r)
{
    if (r.connect != ConnectState::Pending)
        return;
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(r.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
        err = errno;
    r.connect = ConnectState::Done;
    r.connectError = WsaErrorFromErrno(err);
    r.connectErrorTaken = false;
    r.connected = err == 0;
}

} // namespace win::net::detail
