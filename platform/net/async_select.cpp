#include "platform/net/net_internal.h"

#include <atomic>
#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The watcher: one thread for the process that sleeps in poll() on the sockets whose
// notices may be posted now and on a wake-up descriptor, posts what became true and
// goes back to sleep. A notice that has been posted is not looked for again until
// the call that re-enables it (recv, send that would block, accept), so a socket that
// stays readable never makes the thread spin.

namespace win {
namespace {

using namespace net::detail;

struct Notice {
    HWND hwnd;
    UINT msg;
    WPARAM socket;
    LPARAM reply;
};

struct Watch {
    uint64_t id;
    int fd;
    short events;
};

class Watcher {
public:
    ~Watcher() { Stop(); }

    // With TableMutex held.
    void Wake()
    {
        if (wake_ < 0)
            Start();
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    }

    // Without TableMutex held: the thread takes it.
    void Stop()
    {
        std::thread running;
        {
            std::lock_guard g(TableMutex());
            if (!thread_.joinable())
                return;
            stop_ = true;
            uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
            running = std::move(thread_);
        }
        running.join();
        std::lock_guard g(TableMutex());
        ::close(wake_);
        wake_ = -1;
        stop_ = false;
    }

private:
    void Start()
    {
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        thread_ = std::thread([this] { Run(); });
    }

    void Run()
    {
        while (!stop_) {
            std::vector<Notice> notices;
            std::vector<Watch> watches;
            {
                std::lock_guard g(TableMutex());
                for (auto& r : AllLocked())
                    Plan(*r, notices, watches);
            }
            Post(notices);
            std::vector<::pollfd> fds;
            fds.push_back({wake_, POLLIN, 0});
            for (auto& w : watches)
                fds.push_back({w.fd, w.events, 0});
            int n = ::poll(fds.data(), fds.size(), -1);
            if (n < 0 && errno != EINTR)
                return;
            if (fds[0].revents & POLLIN) {
                uint64_t count;
                [[maybe_unused]] ssize_t got = ::read(wake_, &count, sizeof count);
            }
            notices.clear();
            {
                std::lock_guard g(TableMutex());
                auto all = AllLocked();
                for (size_t i = 1; i < fds.size(); ++i) {
                    if (fds[i].revents == 0)
                        continue;
                    for (auto& r : all)
                        if (r->id == watches[i - 1].id)
                            Ready(*r, fds[i].revents, notices);
                }
            }
            Post(notices);
        }
    }

    static void Add(SocketRecord& r, long event, int error, std::vector<Notice>& out)
    {
        if (r.events & event)
            out.push_back({r.hwnd, r.msg, static_cast<WPARAM>(r.fd),
                           WSAMAKESELECTREPLY(static_cast<WORD>(event), static_cast<WORD>(error))});
    }

    // What to post at once and what to wait for (TableMutex held).
    static void Plan(SocketRecord& r, std::vector<Notice>& out, std::vector<Watch>& watches)
    {
        if (r.events == 0 || !r.hwnd)
            return;
        if (r.connect == ConnectState::Done && r.connectArmed) {
            // Connected (or refused) before the watcher looked: FD_CONNECT now, and
            // FD_WRITE follows through the poll below.
            r.connectArmed = false;
            Add(r, FD_CONNECT, r.connected ? 0 : r.connectError, out);
            if (!r.connected)
                r.writeArmed = r.readArmed = r.closeArmed = false;
        }
        short ev = 0;
        if (r.connect == ConnectState::Pending) {
            ev = POLLOUT;
        } else if (r.listening) {
            if (r.acceptArmed && (r.events & FD_ACCEPT))
                ev = POLLIN;
        } else if (r.connected) {
            if (r.writeArmed && (r.events & FD_WRITE))
                ev |= POLLOUT;
            if (r.readArmed && (r.events & FD_READ))
                ev |= POLLIN; // data, or the end of it (FD_CLOSE after the data)
            else if (r.closeArmed && (r.events & FD_CLOSE) && !(r.events & FD_READ))
                ev |= POLLRDHUP;
        }
        if (ev != 0)
            watches.push_back({r.id, r.fd, ev});
    }

    // What poll reported for a socket (TableMutex held).
    static void Ready(SocketRecord& r, short rev, std::vector<Notice>& out)
    {
        if (r.events == 0 || !r.hwnd)
            return;
        if (r.connect == ConnectState::Pending) {
            ResolveConnectLocked(r);
            r.connectArmed = false;
            Add(r, FD_CONNECT, r.connected ? 0 : r.connectError, out);
            if (!r.connected)
                r.writeArmed = r.readArmed = r.closeArmed = false;
            return; // FD_WRITE comes on the next round, after FD_CONNECT
        }
        if (r.listening) {
            if ((rev & POLLIN) && r.acceptArmed) {
                r.acceptArmed = false;
                Add(r, FD_ACCEPT, 0, out);
            }
            return;
        }
        if ((rev & (POLLOUT | POLLERR | POLLHUP)) && r.writeArmed && (r.events & FD_WRITE)) {
            r.writeArmed = false;
            Add(r, FD_WRITE, 0, out);
        }
        if ((rev & (POLLIN | POLLERR | POLLHUP)) && r.readArmed && (r.events & FD_READ)) {
            char c;
            ssize_t n = ::recv(r.fd, &c, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n > 0) {
                r.readArmed = false;
                Add(r, FD_READ, 0, out);
            } else if (n == 0 || errno != EAGAIN) {
                // All data read and the peer gone: FD_CLOSE once, nothing more to read.
                int error = n == 0 ? 0 : WsaErrorFromErrno(errno);
                r.readArmed = false;
                if (r.closeArmed) {
                    r.closeArmed = false;
                    Add(r, FD_CLOSE, error == WSAECONNRESET || error == 0 ? error : WSAECONNABORTED, out);
                }
            }
        } else if ((rev & (POLLRDHUP | POLLHUP | POLLERR)) && r.closeArmed && !(r.events & FD_READ)) {
            int err = 0;
            socklen_t len = sizeof err;
            ::getsockopt(r.fd, SOL_SOCKET, SO_ERROR, &err, &len);
            r.closeArmed = false;
            Add(r, FD_CLOSE, WsaErrorFromErrno(err), out);
        }
    }

    static void Post(const std::vector<Notice>& notices)
    {
        for (const auto& n : notices)
            PostNotice(n.hwnd, n.msg, n.socket, n.reply);
    }

    std::thread thread_;
    int wake_ = -1;
    std::atomic<bool> stop_{false};
};

Watcher& TheWatcher()
{
    static Watcher w;
    return w;
}

} // namespace

namespace net::detail {
void WakeWatcher()
{
    TheWatcher().Wake();
}
void StopWatcher()
{
    TheWatcher().Stop();
}
} // namespace net::detail

int WSAAsyncSelect(SOCKET s, HWND hwnd, UINT msg, long events)
{
    if (int e = CheckCall())
        return Fail(e);
    std::lock_guard g(TableMutex());
    auto r = FindLocked(s);
    if (!r)
        return Fail(WSAENOTSOCK);
    if (events != 0 && !hwnd)
        return Fail(WSAEINVAL);
    r->nonBlocking = true;
    r->hwnd = hwnd;
    r->msg = msg;
    r->events = events;
    // Each call starts afresh: whatever already holds is posted.
    r->readArmed = r->writeArmed = r->acceptArmed = r->closeArmed = true;
    r->connectArmed = r->connect == ConnectState::Pending;
    if (events != 0)
        WakeWatcher();
    return 0;
}

} // namespace win
