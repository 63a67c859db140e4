/*
 * Binds and listens in the constructor before the thread starts, so the port is known and clients
 * can connect at once. Run accepts one connection and walks the steps, stopping early when one
 * fails or closes the socket. The test's thread and the script's share the gate count, results and
 * end flag under mu_, with cv_ announcing changes.
 */
#include "platform/net/tests/loopback_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace nettest {
namespace {

// Every wait of the peer ends by itself: a test that goes wrong fails, never hangs.
constexpr int kStepMs = 5000;

bool WaitReadable(int fd)
{
    ::pollfd p{fd, POLLIN, 0};
    // A hangup or error also counts as readable, so the recv that follows reports it; a time-out
    // (0) or failed poll (-1) gives false.
    return ::poll(&p, 1, kStepMs) > 0;
}

int Listen(bool ipv6, uint16_t& port)
{
    int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    ::sockaddr_storage a{};
    socklen_t len = 0;
    if (ipv6) {
        auto* s = reinterpret_cast<::sockaddr_in6*>(&a);
        s->sin6_family = AF_INET6;
        s->sin6_addr = in6addr_loopback;
        len = sizeof *s;
    } else {
        auto* s = reinterpret_cast<::sockaddr_in*>(&a);
        s->sin_family = AF_INET;
        s->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        len = sizeof *s;
    }
    if (::bind(fd, reinterpret_cast<::sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0)
        throw std::runtime_error("bind/listen");
    // The port was left 0 for bind, so the chosen one is read back; getsockname needs the buffer's
    // full size in len.
    len = sizeof a;
    ::getsockname(fd, reinterpret_cast<::sockaddr*>(&a), &len);
    port = ntohs(ipv6 ? reinterpret_cast<::sockaddr_in6*>(&a)->sin6_port
                      : reinterpret_cast<::sockaddr_in*>(&a)->sin_port);
    return fd;
}

} // namespace

LoopbackServer::LoopbackServer(std::vector<Step> steps, bool ipv6) : steps_(std::move(steps))
{
    listenFd_ = Listen(ipv6, port_);
    thread_ = std::thread([this] { Run(); });
}

LoopbackServer::~LoopbackServer()
{
    {
        std::lock_guard g(mu_);
        stopping_ = true;
        // Satisfies a waiting Gate's condition at once; stopping_, set under the same lock, then
        // ends the script there.
        gates_ += 1000;
    }
    cv_.notify_all();
    ::shutdown(listenFd_, SHUT_RDWR);
    // Joined before the close, so the thread never uses a descriptor number already given up. A
    // script waiting for bytes is not woken by the notify and may take its full 5000 ms.
    thread_.join();
    ::close(listenFd_);
}

void LoopbackServer::Open()
{
    {
        std::lock_guard g(mu_);
        // Counted, so an Open before the script reaches its Gate is not lost: two early calls let
        // two Gates pass.
        ++gates_;
    }
    cv_.notify_all();
}

bool LoopbackServer::Finished()
{
    std::unique_lock lk(mu_);
    // True also when the script stopped early, so it does not prove that each step succeeded.
    return cv_.wait_for(lk, std::chrono::milliseconds(kStepMs), [this] { return finished_; });
}

std::string LoopbackServer::Received()
{
    std::lock_guard g(mu_);
    return received_;
}

size_t LoopbackServer::Drained()
{
    std::lock_guard g(mu_);
    return drained_;
}

void LoopbackServer::Run()
{
    int fd = -1;
    if (WaitReadable(listenFd_))
        fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
        char buf[65536];
        for (const Step& s : steps_) {
            bool stop = false;
            switch (s.kind) {
            case Step::Kind::Send:
                // MSG_NOSIGNAL turns a vanished client into a failed send instead of a SIGPIPE
                // that would end the test process.
                stop = ::send(fd, s.data.data(), s.data.size(), MSG_NOSIGNAL) !=
                       static_cast<ssize_t>(s.data.size());
                break;
            case Step::Kind::Recv: {
                size_t got = 0;
                while (got < s.count && WaitReadable(fd)) {
                    // Never asks beyond the count, leaving later bytes for the next step: with
                    // count 4 and 3 read, it asks for 1.
                    ssize_t n = ::recv(fd, buf, std::min(sizeof buf, s.count - got), 0);
                    if (n <= 0)
                        break;
                    got += static_cast<size_t>(n);
                    std::lock_guard g(mu_);
                    received_.append(buf, static_cast<size_t>(n));
                }
                stop = got < s.count;
                break;
            }
            case Step::Kind::Echo:
            case Step::Kind::Drain:
                // Ends on close, error or 5000 ms of silence without setting stop, so the next
                // step still runs.
                while (WaitReadable(fd)) {
                    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
                    if (n <= 0)
                        break;
                    if (s.kind == Step::Kind::Echo)
                        ::send(fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
                    std::lock_guard g(mu_);
                    drained_ += static_cast<size_t>(n);
                }
                break;
            case Step::Kind::Gate: {
                std::unique_lock lk(mu_);
                stop = !cv_.wait_for(lk, std::chrono::milliseconds(kStepMs), [this] { return gates_ > 0; });
                --gates_;
                stop = stop || stopping_;
                break;
            }
            case Step::Kind::Close:
                ::close(fd);
                fd = -1;
                break;
            case Step::Kind::Reset: {
                ::linger l{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(fd);
                // Linger on with zero seconds made that close send a reset; -1 now ends the script
                // and prevents a second close.
                fd = -1;
                break;
            }
            }
            if (stop || fd < 0)
                break;
        }
    }
    if (fd >= 0)
        ::close(fd);
    {
        std::lock_guard g(mu_);
        // Set after the socket is closed, so whoever sees Finished succeed knows the connection is
        // gone.
        finished_ = true;
    }
    cv_.notify_all();
}

uint16_t ClosedPort()
{
    uint16_t port = 0;
    int fd = Listen(false, port);
    ::close(fd);
    return port;
}

} // namespace nettest
