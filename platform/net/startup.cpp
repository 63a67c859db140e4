#include "platform/net/net_internal.h"

#include <atomic>
#include <cstring>
#include <unistd.h>

namespace win {
namespace net::detail {
namespace {
std::atomic<int> gStarts{0};
}
bool Started()
{
    return gStarts.load() > 0;
}
} // namespace net::detail

int WSAStartup(WORD versionRequested, LPWSADATA data)
{
    using namespace net::detail;
    // Version 1.1 is all there is; a request for a later one gets 1.1, as a 1.1
    // implementation answers, and the caller checks wVersion.
    BYTE major = LOBYTE(versionRequested);
    BYTE minor = HIBYTE(versionRequested);
    if (major < 1 || (major == 1 && minor < 1))
        return WSAVERNOTSUPPORTED;
    if (!data)
        return WSAEFAULT;
    *data = WSADATA{};
    data->wVersion = 0x0101;
    data->wHighVersion = 0x0101;
    std::strcpy(data->szDescription, "Sockets over the system's BSD sockets");
    std::strcpy(data->szSystemStatus, "Running");
    data->iMaxSockets = 1024;
    data->iMaxUdpDg = 65467;
    ++gStarts;
    return 0;
}

int WSACleanup()
{
    using namespace net::detail;
    if (int e = CheckCall())
        return Fail(e);
    if (--gStarts > 0)
        return 0;
    // The last end closes what is still open, as closesocket would.
    std::vector<int> fds;
    {
        std::lock_guard g(TableMutex());
        for (auto& r : AllLocked()) {
            fds.push_back(r->fd);
            RemoveLocked(r->fd);
        }
    }
    StopWatcher();
    for (int fd : fds)
        ::close(fd);
    return 0;
}

} // namespace win
