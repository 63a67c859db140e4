// The desktop client's connection: the handshake with windesk, the reader thread that
// turns what arrives into work for the window threads, questions to the service, the
// direct links to other programs, and the registry of this process's windows.
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/client.h"
#include "platform/desktop/internal/client_session.h"
#include "platform/kernel/process.h"
#include "platform/win/desktop.h"
#include "platform/win/user.h"

namespace win {
namespace desk_client {

// One thread, running ReadLoop, takes in what the service and the direct links send, while other
// threads register what they wait for under mu_, send a frame and sleep until the reader completes
// it. Start does the handshake by itself and launches the reader last, so the descriptors it polls
// are set by then. Links are kept alive by shared pointers, which lets a poll outlast a dropped
// link. When the service's connection ends, the reader marks the client dead and releases the
// waiting questions and calls. Get builds the one client and then announces the windows that exist
// already.
Client::~Client()
{
    // ReadLoop ends when this connection does, so it is shut down before the join; the descriptors
    // the reader polls are closed after it.
    conn_->Shutdown();
    if (reader_.joinable())
        reader_.join();
    if (listen_ >= 0) {
        ::close(listen_);
        ::unlink(listenPath_.c_str());
    }
    if (wake_ >= 0)
        ::close(wake_);
}

bool Client::Start()
{
    Frame h = Make(Kind::Hello);
    h.f[hello::Pid].n = detail::ProcessPart();
    h.f[hello::Role].n = static_cast<uint32_t>(Role::Program);
    Frame w;
    // The answer is read right here, which is possible because no reader thread competes for the
    // connection yet.
    if (!conn_->Send(h) || !conn_->Read(w, kAnswerTimeoutMs) || w.kind != Kind::Welcome)
        return false;
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake_ < 0)
        return false;
    // Other programs call this one straight through its own socket; without it they
    // go through the service as before.
    std::string error;
    listenPath_ = DirectPath(path_, detail::ProcessPart());
    // Without a socket listen_ stays -1; poll skips negative descriptors, so the reader needs no
    // special case.
    listen_ = DirectCalls() ? ListenSocket(listenPath_, &error) : -1;
    if (listen_ >= 0) {
        ::fcntl(listen_, F_SETFL, ::fcntl(listen_, F_GETFL) | O_NONBLOCK);
        // Sent once the socket is listening, so a program introduced after this finds something to
        // connect to.
        Tell(Ask::Listening);
    }
    reader_ = std::thread([this] { ReadLoop(); });
    return true;
}

void Client::SendRegistry(const Frame& f)
{
    // The flag goes up before the frame leaves, so the change is never on its way without it.
    registryAhead_ = true;
    Send(f);
}

// Must not run on the reader thread: that thread is the one that delivers the answer, so the wait
// would last until the time-out.
std::optional<Frame> Client::Ask(desk::Ask what, uint64_t hwnd, const std::string& a, const std::string& b,
                                 uint32_t flags)
{
    auto waiter = std::make_shared<Waiter>();
    uint32_t id = NewId();
    {
        // The waiter is entered before the request goes out, since the answer may arrive before
        // Send returns. Testing dead_ under the same lock means a waiter is either refused here or
        // found by ReadLoop's final sweep.
        std::lock_guard g(mu_);
        if (dead_)
            return std::nullopt;
        answers_[id] = waiter;
    }
    Frame r = Make(Kind::Request);
    r.f[request::Id].n = id;
    r.f[request::What].n = static_cast<uint32_t>(what);
    r.f[request::Hwnd].n = hwnd;
    r.f[request::Flags].n = flags;
    r.f[request::A].s = a;
    r.f[request::B].s = b;
    if (!Send(r)) {
        std::lock_guard g(mu_);
        answers_.erase(id);
        return std::nullopt;
    }
    std::unique_lock lk(mu_);
    // The lock is let go between looks, because OnAnswer needs mu_ to fill in the waiter.
    for (auto until = SteadyClock::now() + std::chrono::microseconds(kSpinUs);
         !waiter->done && SteadyClock::now() < until;) {
        lk.unlock();
        std::this_thread::yield();
        lk.lock();
    }
    waiter->cv.wait_for(lk, std::chrono::milliseconds(kAnswerTimeoutMs), [&] { return waiter->done; });
    answers_.erase(id);
    // Done without an answer means the reader has ended; not done means the time ran out. An
    // answer arriving later finds no entry and is dropped.
    if (!waiter->done || !waiter->answer)
        return std::nullopt;
    return std::move(waiter->answer);
}

// Counts connections, not programs: two programs that connected to each other at the same moment
// share two links, and an accepted link counts before its Hello.
size_t Client::LinkCount()
{
    std::lock_guard g(mu_);
    return links_.size();
}

// Registers no waiter, so it returns without waiting and a failed send goes unnoticed.
void Client::Tell(desk::Ask what, uint64_t hwnd)
{
    Frame r = Make(Kind::Request);
    r.f[request::What].n = static_cast<uint32_t>(what);
    r.f[request::Hwnd].n = hwnd;
    Send(r);
}

uint32_t Client::NewId()
{
    std::lock_guard g(mu_);
    // Zero is skipped on overflow: after 4294967295 the next id is 1.
    if (++nextId_ == 0)
        nextId_ = 1;
    return nextId_;
}

void Client::ReadLoop()
{
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<Link>> polled;
    bool busy = false;
    // Frames that came with the handshake's answer are already in the buffer.
    bool running = ServiceFrames(false);
    while (running) {
        {
            std::lock_guard g(mu_);
            // The copy holds a reference to each link, so a waiting caller may drop one during the
            // poll without its object going away.
            polled = links_;
        }
        // Slots 0 to 2 are fixed, so polled[i] belongs to fds[3 + i]; with two links the array has
        // five entries.
        fds.assign({{conn_->Fd(), POLLIN, 0}, {wake_, POLLIN, 0}, {listen_, POLLIN, 0}});
        for (auto& l : polled)
            fds.push_back({l->conn.Fd(), POLLIN, 0});
        // A call's result, or the next call of a conversation, mostly follows within
        // tens of microseconds: after a direct frame the reader looks again for a
        // while before it sleeps, and so saves both sides a wake-up.
        int rc = 0;
        if (busy)
            for (auto until = SteadyClock::now() + std::chrono::microseconds(kReaderSpinUs);
                 rc == 0 && SteadyClock::now() < until;) {
                rc = ::poll(fds.data(), fds.size(), 0);
                if (rc == 0)
                    std::this_thread::yield();
            }
        if (rc == 0)
            rc = ::poll(fds.data(), fds.size(), -1);
        busy = false;
        if (rc < 0 && errno == EINTR)
            continue;
        // Any event counts here, not just POLLIN, so a hang-up also reaches ServiceFrames, whose
        // failed read ends the loop.
        if (rc < 0 || (fds[0].revents && !ServiceFrames()))
            break;
        // Reading sets the eventfd's counter back to zero; otherwise the next poll would return at
        // once.
        if (fds[1].revents & POLLIN) {
            uint64_t v;
            [[maybe_unused]] ssize_t n = ::read(wake_, &v, sizeof v);
        }
        if (fds[2].revents & POLLIN)
            Accept();
        bool taken = false;
        for (size_t i = 0; i < polled.size(); ++i) {
            if (!fds[3 + i].revents)
                continue;
            // A caller waiting for its result may be reading the link itself.
            std::unique_lock rl(polled[i]->readMu, std::try_to_lock);
            if (!rl) {
                taken = true;
                continue;
            }
            busy = true;
            // readMu is held while frames are handled but released before DropLink, which finishes
            // calls.
            if (!LinkFrames(polled[i])) {
                rl.unlock();
                DropLink(polled[i]);
            }
        }
        // The data stays readable until the caller holding readMu has taken it, so poll would
        // return at once; yielding gives that caller the processor.
        if (taken)
            std::this_thread::yield();
    }
    // The service is gone (or sent something malformed): every wait ends with 0.
    std::map<uint32_t, PendingCall> calls;
    std::vector<std::shared_ptr<Link>> links;
    {
        // Setting dead_ and emptying the tables in one locked step leaves no gap for a new
        // question or link to slip in. The calls are finished after the lock is released.
        std::lock_guard g(mu_);
        dead_ = true;
        calls.swap(calls_);
        links.swap(links_);
        linkOf_.clear();
        for (auto& [id, w] : answers_) {
            w->done = true;
            w->cv.notify_all();
        }
    }
    for (auto& l : links)
        l->conn.Shutdown();
    for (auto& [id, pc] : calls)
        pc.call->Finish(false, 0);
}

// One read may bring several frames or part of one, so frames are taken until the buffer needs
// more. False ends the reader, and with it the client.
bool Client::ServiceFrames(bool read)
{
    if (read && !conn_->ReadAvailable())
        return false;
    Frame f;
    for (;;) {
        switch (conn_->Take(f)) {
        case FrameBuffer::Next::NeedMore:
            return true;
        case FrameBuffer::Next::Bad:
            return false;
        case FrameBuffer::Next::Frame:
            break;
        }
        switch (f.kind) {
        case Kind::Answer:
            OnAnswer(f);
            break;
        case Kind::Result:
            // A null link marks the result as coming from the service, matching a pending call
            // that went out that way.
            OnResult(f, nullptr);
            break;
        case Kind::Deliver:
            OnDeliver(f);
            break;
        case Kind::Notice:
            OnNotice(f);
            break;
        default:
            break; // nothing else is for a program; the service never sends it
        }
    }
}

std::shared_ptr<Link> Client::LinkTo(HWND hwnd, bool* gone)
{
    uint32_t pid = HandleProcess(hwnd);
    // Three outcomes: a link to use, a null link (go through the service, or the client is dead),
    // or nullopt when the process has not been introduced yet.
    auto known = [&]() -> std::optional<std::shared_ptr<Link>> {
        std::lock_guard g(mu_);
        if (auto it = linkOf_.find(pid); it != linkOf_.end())
            return it->second;
        if (dead_ || viaService_.count(pid))
            return std::shared_ptr<Link>();
        return std::nullopt;
    };
    if (auto l = known())
        return *l;
    std::lock_guard intro(introMu_);
    // Looked up again because another thread may have finished the same introduction while this
    // one waited for introMu_.
    if (auto l = known())
        return *l;
    auto a = Ask(Ask::Introduce, reinterpret_cast<uintptr_t>(hwnd));
    // A failed question is not recorded in viaService_, so a later call may try again.
    if (!a)
        return nullptr;
    if (a->U64(answer::Value) != pid) {
        *gone = true;
        return nullptr;
    }
    uint32_t at = 0;
    int fd = a->U64(answer::Value2) ? ConnectSocket(DirectPath(path_, pid), &at) : -1;
    if (fd >= 0 && at != pid) {
        // Someone else holds the socket: no direct calls to that program.
        ::close(fd);
        fd = -1;
    }
    if (fd < 0) {
        std::lock_guard g(mu_);
        // Remembered, so later calls to this process skip the introduction and go straight through
        // the service.
        viaService_.insert(pid);
        return nullptr;
    }
    auto link = std::make_shared<Link>(fd, pid, true);
    // Hello has to be the first frame, as the accepting side's Check refuses anything else before
    // it.
    Frame h = Make(Kind::Hello);
    h.f[hello::Pid].n = detail::ProcessPart();
    h.f[hello::Role].n = static_cast<uint32_t>(Role::Program);
    if (!link->conn.Send(h))
        return nullptr;
    std::shared_ptr<Link> use;
    {
        std::lock_guard g(mu_);
        if (dead_)
            return nullptr;
        links_.push_back(link);
        // The other program may have connected here meanwhile and its Hello been entered first.
        // Then that link is used for calls, while this one stays in links_ and is still read.
        use = linkOf_.try_emplace(pid, link).first->second;
    }
    // The reader may be asleep in a poll that does not include the new link.
    WakeReader();
    return use;
}

// Several writes before the reader's next read add up in the counter and cost a single wake-up.
void Client::WakeReader()
{
    uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
}

void Client::Accept()
{
    int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    uint32_t uid = 0, pid = 0;
    // Only this user's other programs; who they are comes from the socket.
    if (!PeerCredentials(fd, &uid, &pid) || uid != CurrentUid() || pid == detail::ProcessPart()) {
        ::close(fd);
        return;
    }
    // The link is polled from the next round on, but enters linkOf_ only when its Hello has
    // passed. No wake-up is needed, as this runs on the reader thread.
    std::lock_guard g(mu_);
    links_.push_back(std::make_shared<Link>(fd, pid, false));
}

bool Client::ReadLinkNow(const std::shared_ptr<Link>& link)
{
    pollfd p{link->conn.Fd(), POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    std::unique_lock rl(link->readMu, std::try_to_lock);
    if (!rl)
        return false;
    if (!LinkFrames(link)) {
        rl.unlock();
        DropLink(link);
    }
    // True even if the link was just dropped: DropLink has then finished the calls waiting on it.
    return true;
}

bool Client::LinkFrames(const std::shared_ptr<Link>& link)
{
    if (!link->conn.ReadAvailable())
        return false;
    Frame f;
    for (;;) {
        switch (link->conn.Take(f)) {
        case FrameBuffer::Next::NeedMore:
            return true;
        case FrameBuffer::Next::Bad:
            return false;
        case FrameBuffer::Next::Frame:
            break;
        }
        switch (link->peer.Check(f)) {
        case DirectPeer::Verdict::Hello: {
            std::lock_guard g(mu_);
            // An existing entry is kept, so calls to that process do not switch links.
            linkOf_.try_emplace(link->peer.Pid(), link);
            break;
        }
        case DirectPeer::Verdict::Call:
            OnDirectCall(link, f);
            break;
        case DirectPeer::Verdict::Result:
            OnResult(f, link.get());
            break;
        case DirectPeer::Verdict::Bad:
            return false;
        }
    }
}

void Client::DropLink(const std::shared_ptr<Link>& link)
{
    std::vector<std::shared_ptr<ForeignCall>> ended;
    {
        std::lock_guard g(mu_);
        std::erase(links_, link);
        // A second link to the same process may be the one in use, so the entry goes only if it
        // names this link.
        if (auto it = linkOf_.find(link->peer.Pid()); it != linkOf_.end() && it->second == link)
            linkOf_.erase(it);
        for (auto it = calls_.begin(); it != calls_.end();) {
            if (it->second.link == link.get()) {
                ended.push_back(it->second.call);
                it = calls_.erase(it);
            } else {
                ++it;
            }
        }
    }
    link->conn.Shutdown();
    // Finished after mu_ is released, from a list that keeps the calls alive once they are out of
    // calls_.
    for (auto& call : ended)
        call->Finish(false, 0);
}

void Client::OnAnswer(const Frame& f)
{
    std::lock_guard g(mu_);
    auto it = answers_.find(f.U32(answer::Id));
    if (it == answers_.end())
        return;
    it->second->answer = f;
    it->second->done = true;
    it->second->cv.notify_all();
}

void Client::Reply(uint32_t id, LRESULT result, std::string data)
{
    Frame r = Make(Kind::Reply);
    r.f[reply::Id].n = id;
    // A negative result keeps its bits: -1 travels as 0xFFFFFFFFFFFFFFFF.
    r.f[reply::Result].n = static_cast<uint64_t>(result);
    r.f[reply::Data].s = std::move(data);
    Send(r);
}

Client* Get(bool connect)
{
    static std::mutex mu;
    static std::unique_ptr<Client> client;
    static bool tried = false;
    std::lock_guard g(mu);
    if (client || tried || !connect)
        return client.get();
    // Set before the attempt, so a failure is final: later calls return null without trying again.
    tried = true;
    detail::ProcessPart(); // the layer's state outlives the client
    std::string path = DesktopPath();
    if (path.empty())
        return nullptr;
    std::string error;
    int fd = ConnectOrStart(path, &error);
    if (fd < 0) {
        std::fprintf(stderr, "win: no desktop (%s); windows stay within this process\n", error.c_str());
        return nullptr;
    }
    auto c = std::make_unique<Client>(std::make_unique<Connection>(fd), path);
    if (!c->Start()) {
        std::fprintf(stderr, "win: the desktop at %s did not answer\n", path.c_str());
        return nullptr;
    }
    // The lock on mu is still held during the updates, so SendUpdate is handed the client; calling
    // Get from there would lock mu twice.
    client = std::move(c);
    // Windows made before the desktop was needed join it now.
    for (HWND h : detail::TopLevelWindows())
        SendUpdate(*client, h);
    return client.get();
}

void SendUpdate(Client& c, HWND top)
{
    detail::TopLevelFacts t;
    // A window without facts is skipped and nothing is sent.
    if (!detail::FactsOfTopLevel(top, &t))
        return;
    Frame u = Make(Kind::WindowUpdate);
    u.f[update::Hwnd].n = reinterpret_cast<uintptr_t>(top);
    u.f[update::Owner].n = reinterpret_cast<uintptr_t>(t.owner);
    u.f[update::Thread].n = t.threadId;
    u.f[update::Flags].n = (t.visible ? kVisible : 0) | (t.enabled ? kEnabled : 0);
    // Widened with its sign first: a left edge of -8 travels as 0xFFFFFFFFFFFFFFF8.
    u.f[update::Left].n = static_cast<uint64_t>(int64_t{t.rect.left});
    u.f[update::Top].n = static_cast<uint64_t>(int64_t{t.rect.top});
    u.f[update::Right].n = static_cast<uint64_t>(int64_t{t.rect.right});
    u.f[update::Bottom].n = static_cast<uint64_t>(int64_t{t.rect.bottom});
    u.f[update::Class].s = t.cls;
    u.f[update::Title].s = t.title;
    c.SendRegistry(u);
}

} // namespace desk_client

namespace desk {

size_t DirectLinkCount()
{
    // Passing false keeps a mere count from connecting to a desktop or starting one.
    desk_client::Client* c = desk_client::Get(false);
    return c ? c->LinkCount() : 0;
}

} // namespace desk

} // namespace win
