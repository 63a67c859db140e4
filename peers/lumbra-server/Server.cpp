/*
 * Runs loopback TCP clients from a single poll loop over non-blocking sockets. Received bytes go
 * through the connection's assembler, and each complete packet with readable text goes to its
 * Session, whose answers return through a callback that queues them with a due time. Due moves
 * ripe entries from that queue to the output string, and Write sends as much of it as the socket
 * takes. Listen comes before Run, which accepts clients from the socket it opened.
 */
#include "peers/lumbra-server/Server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <deque>
#include <vector>

#include "lumbra/framework/TagList.h"
#include "lumbra/mainclient/wire/PacketAssembler.h"
#include "peers/lumbra-server/Session.h"

namespace lumbra::peer {

using mainclient::PacketAssembler;

namespace {

// Steady time, so a change of the wall clock neither releases a delayed packet early nor stalls a
// push.
uint64_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// The packet's bytes: its text framed, under a scripted header when there is one.
std::string Bytes(const Outgoing& o)
{
    std::string framed = mainclient::FramePacket(o.text);
    // The caller still queues the empty string, which adds nothing to the output: the client gets
    // no answer, but the connection stays open.
    if (framed.empty()) {
        std::fprintf(stderr, "lumbra-server: an answer too long for a packet dropped\n");
        return framed;
    }
    if (!o.header.empty())
        framed.replace(0, mainclient::kHeaderSize, o.header);
    return framed;
}

} // namespace

// Held by unique_ptr because the session's callback keeps a raw pointer to it, which must stay
// valid when the map changes.
struct Server::Connection {
    struct Timed {
        uint64_t due;
        std::string bytes;
        bool close;
    };
    int fd = -1;
    PacketAssembler in;
    std::string out;
    // Packets in their order; a delayed one holds back those behind it.
    std::deque<Timed> queue;
    // Declared after the queue and so destroyed before it, while the callback's target still
    // exists.
    std::unique_ptr<Session> session;
    // Set once a close entry leaves the queue; nothing further moves to the output, and the
    // connection goes when that is empty.
    bool closing = false;
    uint64_t nextPush = 0;
};

Server::Server(Store& store, const Config& config) : store_(store), config_(config) {}

// Only descriptors are closed here. The sessions go with the map afterwards and may still save an
// open round, so the Store must outlive the Server.
Server::~Server()
{
    for (auto& [fd, c] : connections_)
        ::close(fd);
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

bool Server::Listen(int port, std::string& error)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK); // never beyond this machine
    a.sin_port = htons(static_cast<uint16_t>(port));
    // A failed socket call is caught here too; after a failed bind the descriptor stays for the
    // destructor to close.
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        error = "cannot listen on 127.0.0.1:" + std::to_string(port);
        return false;
    }
    // With port 0 the system picks the port, so the real one is read back.
    socklen_t len = sizeof a;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    return true;
}

void Server::Accept()
{
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0)
        return;
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, 1 /* TCP_NODELAY */, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    Connection* raw = c.get();
    c->session = std::make_unique<Session>(store_, config_, [raw](Outgoing o) {
        // The delay counts from when the answer is made. Answers made at 1000 with delays 500 and
        // 0 are due at 1500 and 1000, yet the second waits behind the first.
        const uint64_t due = NowMs() + o.delayMs;
        raw->queue.push_back({due, o.close ? std::string() : Bytes(o), o.close});
    });
    for (const Rule& r : config_.rules)
        if (r.command.empty())
            c->nextPush = NowMs() + r.number;
    c->session->log = [](const std::string& command) {
        std::fprintf(stderr, "lumbra-server: %s\n", command.c_str());
    };
    connections_[fd] = std::move(c);
}

bool Server::Read(Connection& c)
{
    char buf[16384];
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n == 0)
        return false;
    if (n < 0)
        return errno == EAGAIN || errno == EINTR;
    std::size_t at = 0;
    while (at < static_cast<std::size_t>(n)) {
        // One read may hold several packets or part of one; used tells how far the assembler got,
        // and the loop goes on from there.
        std::size_t used = 0;
        const auto step = c.in.Feed(std::span<const char>(buf + at, static_cast<std::size_t>(n) - at), used);
        at += used;
        if (step == PacketAssembler::Step::Complete) {
            if (const auto text = c.in.BodyText())
                c.session->OnPacket(*text);
            else
                std::fprintf(stderr, "lumbra-server: a packet whose text does not end within it refused\n");
            c.in.NextPacket();
        } else if (step != PacketAssembler::Step::More) {
            std::fprintf(stderr, "lumbra-server: bad packet header, connection closed\n");
            return false;
        }
    }
    return true;
}

bool Server::Write(Connection& c)
{
    while (!c.out.empty()) {
        // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE and end the
        // process.
        const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL);
        if (n < 0)
            return errno == EAGAIN || errno == EINTR;
        c.out.erase(0, static_cast<std::size_t>(n));
    }
    return true;
}

// Moves what is due to the output; the pushes of "every" rules join the queue.
void Server::Due(Connection& c)
{
    const uint64_t now = NowMs();
    for (const Rule& r : config_.rules) {
        if (!r.command.empty() || c.nextPush == 0 || now < c.nextPush)
            continue;
        Outgoing push;
        TagList t;
        t.Add("command", "ASYNCMSG");
        t.Add("message", r.text.c_str());
        push.text = t.ToText().value_or("");
        c.queue.push_back({now, Bytes(push), false});
        // Counted from now, so a late round does not cause a burst of missed pushes.
        c.nextPush = now + r.number;
    }
    while (!c.queue.empty() && c.queue.front().due <= now && !c.closing) {
        c.closing = c.queue.front().close;
        c.out += c.queue.front().bytes;
        c.queue.pop_front();
    }
}

void Server::Run(volatile int* stop)
{
    while (!*stop) {
        std::vector<pollfd> fds{{listenFd_, POLLIN, 0}};
        // The wait is capped at 200 ms so that a change of *stop is noticed even when no client
        // speaks.
        int wait = 200;
        for (auto& [fd, c] : connections_) {
            Due(*c);
            // POLLOUT is asked for only with output pending; otherwise a writable socket would
            // wake poll at once, again and again.
            fds.push_back({fd, static_cast<short>(POLLIN | (c->out.empty() ? 0 : POLLOUT)), 0});
            const uint64_t now = NowMs();
            auto until = [&](uint64_t due) {
                return static_cast<int>(due > now ? std::min<uint64_t>(due - now, 200) : 0);
            };
            if (!c->queue.empty())
                wait = std::min(wait, until(c->queue.front().due));
            if (c->nextPush != 0)
                wait = std::min(wait, until(c->nextPush));
        }
        if (::poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR)
            return;
        if (fds[0].revents & POLLIN)
            Accept();
        for (std::size_t i = 1; i < fds.size(); ++i) {
            auto it = connections_.find(fds[i].fd);
            if (it == connections_.end())
                continue;
            Connection& c = *it->second;
            bool keep = true;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR))
                keep = Read(c);
            // Run again after reading, so an undelayed answer leaves in this same round. Write
            // comes first in the next test, giving pending output one more try even when Read
            // wants the connection closed.
            Due(c);
            keep = Write(c) && keep && !(c.closing && c.out.empty());
            if (!keep) {
                ::close(c.fd);
                connections_.erase(it);
            }
        }
    }
}

} // namespace lumbra::peer
