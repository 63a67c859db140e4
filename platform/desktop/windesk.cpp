// windesk: the desktop service. Started by the first program that needs the desktop
// (argument: the socket path); ends when its last client has gone.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/desktop/direct.h"
#include "platform/desktop/service.h"
#include "platform/desktop/transport.h"

namespace {

using win::desk::ServiceCore;

// A client that stops reading is cut off rather than let the service grow without end.
constexpr size_t kMaxBacklog = 64u << 20;
// After the last client leaves, a newcomer still has this long to connect.
constexpr int kLingerMs = 300;
// A service nobody connects to ends after this long.
constexpr int kIdleStartMs = 10000;

// Microseconds that Run polls without sleeping on each pass.
constexpr uint64_t kSpinUs = 100;

uint64_t NowUs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// One connected program. Bytes in out before sent have already gone to the socket, so the backlog
// is out.size() - sent: 100000 queued and 60000 sent leaves 40000.
struct Client {
    int fd;
    ServiceCore::PeerId peer;
    std::vector<uint8_t> out;
    size_t sent = 0;
};

// The single-threaded event loop around ServiceCore. The core works on bytes and peer ids; this
// class owns the sockets, maps them to peers and decides when the service ends.
class Loop {
public:
    Loop(int listenFd, std::string path) : listen_(listenFd), path_(std::move(path)) {}

    int Run()
    {
        uint64_t idleSince = NowMs();
        bool everConnected = false;
        for (;;) {
            // Tick comes before Flush, so that frames queued by an expired deadline leave in this
            // same pass and not after the next sleep.
            core_.Tick(NowMs());
            Flush();
            if (clients_.empty()) {
                int limit = everConnected ? kLingerMs : kIdleStartMs;
                if (NowMs() - idleSince >= static_cast<uint64_t>(limit) && TryEnd())
                    return 0;
            }
            // The listening socket stays at index 0; the client loop below starts at 1 for that
            // reason.
            std::vector<pollfd> fds{{listen_, POLLIN, 0}};
            // POLLOUT is asked for just when bytes are waiting. A socket is writable nearly all
            // the time, so asking without need would keep poll from ever sleeping.
            for (auto& [fd, c] : clients_)
                fds.push_back({fd, static_cast<short>(POLLIN | (c.sent < c.out.size() ? POLLOUT : 0)), 0});
            // With no clients the loop wakes every 50 ms to check the idle limit; with clients it
            // may sleep until something happens.
            int timeout = clients_.empty() ? 50 : -1;
            uint64_t due = core_.NextDeadline();
            if (due != UINT64_MAX) {
                uint64_t now = NowMs();
                // The earlier wake-up wins: a deadline 120 ms away gives 120 with clients and 50
                // without. The cap of 60000 keeps the cast to int in range; a later deadline is
                // simply looked at again.
                int left = due > now ? static_cast<int>(std::min<uint64_t>(due - now, 60000)) : 0;
                timeout = timeout < 0 ? left : std::min(timeout, left);
            }
            // Calls come in pairs (a call and its answer a few microseconds later): look
            // again for a moment before sleeping.
            int rc = 0;
            for (uint64_t until = NowUs() + kSpinUs; rc == 0 && NowUs() < until;)
                rc = ::poll(fds.data(), fds.size(), 0);
            if (rc == 0)
                rc = ::poll(fds.data(), fds.size(), timeout);
            if (rc < 0 && errno != EINTR)
                return 1;
            if (rc <= 0)
                continue;
            if (fds[0].revents & POLLIN) {
                Accept();
                everConnected = true;
            }
            for (size_t i = 1; i < fds.size(); ++i) {
                // Looked up afresh for each entry, because handling an earlier client can drop
                // others and leave their descriptors in fds.
                auto it = clients_.find(fds[i].fd);
                if (it == clients_.end())
                    continue;
                // Hang-ups and errors also go through recv, which first hands over data still
                // waiting and then reports the end.
                if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                    if (!ReadFrom(it->second))
                        continue;
                if (fds[i].revents & POLLOUT)
                    WriteTo(it->second);
            }
            // Restarts the idle clock when socket activity leaves no clients, for example when the
            // last one hangs up. Plain time-outs do not get here, so they let the idle time add
            // up.
            if (clients_.empty())
                idleSince = NowMs();
        }
    }

private:
    void Accept()
    {
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        uint32_t uid = 0, pid = 0;
        // Only the desktop's own user may connect.
        if (!win::desk::PeerCredentials(fd, &uid, &pid) || uid != win::desk::CurrentUid()) {
            ::close(fd);
            return;
        }
        // The pid comes from the kernel, and the core holds the client's Hello against it.
        clients_[fd] = Client{fd, core_.Connect(pid), {}, 0};
    }

    // False means Drop has erased the client, so the caller must not touch c again.
    bool ReadFrom(Client& c)
    {
        uint8_t buf[65536];
        for (;;) {
            ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n <= 0 || !core_.Receive(c.peer, buf, static_cast<size_t>(n))) {
                Drop(c.fd);
                return false;
            }
            // Passes on what these bytes caused right away, so a call reaches its target without
            // waiting for another pass of Run.
            Flush();
            if (static_cast<size_t>(n) < sizeof buf)
                return true;
        }
    }

    // Sends until the socket takes no more. What is left stays in out, and Run then asks poll for
    // POLLOUT to continue.
    void WriteTo(Client& c)
    {
        while (c.sent < c.out.size()) {
            ssize_t n = ::send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                break;
            if (n <= 0) {
                // Drop destroys the object c refers to, so the return has to follow at once.
                Drop(c.fd);
                return;
            }
            c.sent += static_cast<size_t>(n);
        }
        if (c.sent == c.out.size()) {
            c.out.clear();
            c.sent = 0;
        }
    }

    // Hands the core's frames to their clients and writes what the sockets take now.
    void Flush()
    {
        // Goes round until the core has nothing left, because dropping a client here can queue new
        // frames, such as the Gone results for callers waiting on it.
        for (;;) {
            auto out = core_.TakeOutput();
            if (out.empty())
                return;
            // Sockets are written after the queueing is done, since Drop erases from clients_ and
            // must not run while that map is being walked. A descriptor may be listed twice; the
            // later write then finds less or nothing to send.
            std::vector<int> touched;
            for (auto& o : out) {
                for (auto& [fd, c] : clients_)
                    if (c.peer == o.to) {
                        c.out.insert(c.out.end(), o.bytes.begin(), o.bytes.end());
                        touched.push_back(fd);
                        break;
                    }
            }
            for (int fd : touched) {
                auto it = clients_.find(fd);
                if (it == clients_.end())
                    continue;
                if (it->second.out.size() - it->second.sent > kMaxBacklog)
                    Drop(fd);
                else
                    WriteTo(it->second);
            }
        }
    }

    void Drop(int fd)
    {
        auto it = clients_.find(fd);
        if (it == clients_.end())
            return;
        // The peer id is copied before the entry is erased, and the core is asked for the
        // listening pid before Disconnect makes it forget the peer.
        ServiceCore::PeerId peer = it->second.peer;
        // A program that was killed leaves its direct socket behind.
        if (uint32_t pid = core_.ListeningPid(peer))
            ::unlink(win::desk::DirectPath(path_, pid).c_str());
        ::close(fd);
        clients_.erase(it);
        core_.Disconnect(peer);
    }

    // Ends under the start lock, unless someone connected meanwhile.
    bool TryEnd()
    {
        // This is the file ConnectOrStart locks, so no start can run between the check for
        // newcomers and the removal of the socket.
        int lock = ::open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock >= 0)
            ::flock(lock, LOCK_EX);
        // A connection not yet accepted shows as readable on the listening socket; the service
        // then carries on and Run accepts it.
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            if (lock >= 0)
                ::close(lock);
            return false;
        }
        ::unlink(path_.c_str());
        ::close(listen_);
        // The lock is released last. A starter waiting for it then finds no socket and starts a
        // new service, whose socket file the unlink above can no longer hit.
        if (lock >= 0)
            ::close(lock);
        return true;
    }

    int listen_;
    std::string path_;
    ServiceCore core_;
    std::map<int, Client> clients_;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: windesk <socket path>\n");
        return 2;
    }
    std::string path = argv[1];
    std::string error;
    if (!win::desk::PrepareFolder(path, &error)) {
        std::fprintf(stderr, "windesk: %s\n", error.c_str());
        return 1;
    }
    // Listening comes before the fork, so when the first process exits with 0 clients can already
    // connect; they queue until the child accepts them.
    int fd = win::desk::ListenSocket(path, &error);
    if (fd < 0) {
        std::fprintf(stderr, "windesk: %s\n", error.c_str());
        return 1;
    }
    // The starter waits for this first process; the service itself goes on in the child.
    pid_t child = ::fork();
    if (child < 0)
        return 1;
    if (child > 0)
        return 0;
    ::signal(SIGPIPE, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    // Standard input and output go to /dev/null, so that the service does not hold the starter's
    // terminal or pipes open; standard error is kept.
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        // If a standard descriptor was closed at the start, open may have returned 0, 1 or 2
        // itself, and closing that would undo the redirection.
        if (null > 2)
            ::close(null);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return Loop(fd, path).Run();
}
