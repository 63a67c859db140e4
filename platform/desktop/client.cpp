// The desktop client inside every program: one connection to windesk, a reader thread
// that turns what arrives into work for the window threads, and the window layer's
// desktop calls (platform/win/desktop_link.h).
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/desktop/client.h"
#include "platform/desktop/direct.h"
#include "platform/desktop/protocol.h"
#include "platform/desktop/transport.h"
#include "platform/gdi/screenshot.h"
#include "platform/kernel/automation_log.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/win/desktop.h"
#include "platform/win/desktop_link.h"
#include "platform/win/paint.h"
#include "platform/win/synthetic_input.h"
#include "platform/win/user.h"

namespace win {
namespace {

using namespace desk;
using detail::ForeignCall;

using SteadyClock = std::chrono::steady_clock;

// The safety time-out of a cross-process SendMessage: WIN_SEND_TIMEOUT_MS, 60 s.
UINT SafetyTimeoutMs()
{
    static const UINT ms = [] {
        const char* env = std::getenv("WIN_SEND_TIMEOUT_MS");
        if (!env || !*env)
            return 60000u;
        char* end = nullptr;
        unsigned long v = std::strtoul(env, &end, 10);
        if (*end || v == 0 || v > 24ul * 3600 * 1000) {
            std::fprintf(stderr, "win: WIN_SEND_TIMEOUT_MS=\"%s\" is not a number of ms; using 60000\n", env);
            return 60000u;
        }
        return static_cast<UINT>(v);
    }();
    return ms;
}

// Direct calls between programs, unless WIN_DESKTOP_DIRECT is 0.
bool DirectCalls()
{
    static const bool on = [] {
        const char* env = std::getenv("WIN_DESKTOP_DIRECT");
        return !env || std::strcmp(env, "0") != 0;
    }();
    return on;
}

// Requests to the service itself are answered at once; this only guards a service that
// hangs.
constexpr int kAnswerTimeoutMs = 10000;
// How long a caller spins for its answer before it sleeps.
constexpr int kSpinUs = 300;
// How long the reader looks for more after a direct frame before it sleeps.
constexpr int kReaderSpinUs = 50;

// Who sent the cross-process message this thread is handling (innermost first).
struct Sender {
    DWORD pid;
    HWND window;
};
thread_local std::vector<Sender> tSenders;

HWND AsHwnd(uint64_t v)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
}

// A sent message from another process, run on the window's thread in place of its
// procedure: the sender is known for the length of the call, and WM_COPYDATA's bytes
// are the receiver's own copy.
LRESULT RunSent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const std::string& bytes, Sender from)
{
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    if (!proc)
        return 0;
    tSenders.push_back(from);
    LRESULT r;
    if (msg == WM_COPYDATA) {
        COPYDATASTRUCT cds{static_cast<ULONG_PTR>(lParam), static_cast<DWORD>(bytes.size()),
                           bytes.empty() ? nullptr : const_cast<char*>(bytes.data())};
        r = proc(hwnd, msg, wParam, reinterpret_cast<LPARAM>(&cds));
    } else {
        r = proc(hwnd, msg, wParam, lParam);
    }
    tSenders.pop_back();
    return r;
}

// A direct connection to another program (see direct.h).
struct Link {
    Link(int fd, uint32_t pid, bool outgoing) : conn(fd), peer(pid, outgoing) {}
    Connection conn;
    std::mutex readMu; // whoever reads the link: the reader thread or a waiting caller
    DirectPeer peer;   // under readMu
};

class Client {
public:
    Client(std::unique_ptr<Connection> conn, std::string path)
        : conn_(std::move(conn)), path_(std::move(path))
    {
    }
    ~Client()
    {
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

    bool Start()
    {
        Frame h = Make(Kind::Hello);
        h.f[hello::Pid].n = detail::ProcessPart();
        h.f[hello::Role].n = static_cast<uint32_t>(Role::Program);
        Frame w;
        if (!conn_->Send(h) || !conn_->Read(w, kAnswerTimeoutMs) || w.kind != Kind::Welcome)
            return false;
        wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (wake_ < 0)
            return false;
        // Other programs call this one straight through its own socket; without it they
        // go through the service as before.
        std::string error;
        listenPath_ = DirectPath(path_, detail::ProcessPart());
        listen_ = DirectCalls() ? ListenSocket(listenPath_, &error) : -1;
        if (listen_ >= 0) {
            ::fcntl(listen_, F_SETFL, ::fcntl(listen_, F_GETFL) | O_NONBLOCK);
            Tell(Ask::Listening);
        }
        reader_ = std::thread([this] { ReadLoop(); });
        return true;
    }

    bool Send(const Frame& f) { return !dead_ && conn_->Send(f); }

    // A change of this process's windows for the registry. A direct call made after it
    // first waits until the service has it, so that the receiver, asking the service
    // about the sender's window, finds it (the service reads a connection in order).
    void SendRegistry(const Frame& f)
    {
        registryAhead_ = true;
        Send(f);
    }

    // A question for the service; nullopt when it is gone.
    std::optional<Frame> Ask(Ask what, uint64_t hwnd = 0, const std::string& a = {},
                             const std::string& b = {}, uint32_t flags = 0)
    {
        auto waiter = std::make_shared<Waiter>();
        uint32_t id = NewId();
        {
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
        for (auto until = SteadyClock::now() + std::chrono::microseconds(kSpinUs);
             !waiter->done && SteadyClock::now() < until;) {
            lk.unlock();
            std::this_thread::yield();
            lk.lock();
        }
        waiter->cv.wait_for(lk, std::chrono::milliseconds(kAnswerTimeoutMs), [&] { return waiter->done; });
        answers_.erase(id);
        if (!waiter->done || !waiter->answer)
            return std::nullopt;
        return std::move(waiter->answer);
    }

    size_t LinkCount()
    {
        std::lock_guard g(mu_);
        return links_.size();
    }

    void Tell(desk::Ask what, uint64_t hwnd = 0)
    {
        Frame r = Make(Kind::Request);
        r.f[request::What].n = static_cast<uint32_t>(what);
        r.f[request::Hwnd].n = hwnd;
        Send(r);
    }

    // A call into another process; the calling thread handles what is sent to it
    // meanwhile. Returns the result, 0 when the target is gone or the time ran out.
    LRESULT Call(Op op, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::string data, HWND senderHwnd,
                 UINT timeoutMs, bool* delivered)
    {
        if (delivered)
            *delivered = false;
        // Messages go straight to the target's program once the service has introduced
        // the two; the rest (and programs without a socket of their own) through it.
        std::shared_ptr<Link> link;
        if ((op == Op::Send || op == Op::Post) && DirectCalls()) {
            bool gone = false;
            link = LinkTo(hwnd, &gone);
            if (gone)
                return 0;
            if (link && registryAhead_.exchange(false))
                Ask(Ask::Foreground);
        }
        auto fc = std::make_shared<ForeignCall>(hwnd, msg);
        uint32_t id = NewId();
        bool awaited = !(link && op == Op::Post); // a post goes without an answer
        {
            std::lock_guard g(mu_);
            if (dead_)
                return 0;
            if (awaited)
                calls_[id] = PendingCall{fc, link.get()};
        }
        Frame c = Make(Kind::Call);
        c.f[call::Id].n = id;
        c.f[call::Op].n = static_cast<uint32_t>(op);
        c.f[call::Hwnd].n = reinterpret_cast<uintptr_t>(hwnd);
        c.f[call::Msg].n = msg;
        c.f[call::WParam].n = wParam;
        c.f[call::LParam].n = static_cast<uint64_t>(lParam);
        c.f[call::Data].s = std::move(data);
        c.f[call::SenderHwnd].n = reinterpret_cast<uintptr_t>(senderHwnd);
        bool sent = link ? link->conn.Send(c) : Send(c);
        if (!awaited)
            return sent ? 1 : 0;
        if (sent)
            fc->Wait(SteadyClock::now() + std::chrono::milliseconds(timeoutMs),
                     std::chrono::microseconds(kSpinUs), [&] { return link && ReadLinkNow(link); });
        {
            std::lock_guard g(mu_);
            calls_.erase(id);
        }
        bool handled = false;
        LRESULT r = fc->Result(&handled);
        if (delivered)
            *delivered = handled;
        return r;
    }

private:
    struct PendingCall {
        std::shared_ptr<ForeignCall> call;
        const Link* link; // null: through the service
    };
    struct Waiter {
        std::condition_variable cv;
        bool done = false;
        std::optional<Frame> answer;
    };

    uint32_t NewId()
    {
        std::lock_guard g(mu_);
        if (++nextId_ == 0)
            nextId_ = 1;
        return nextId_;
    }

    // The reader: the service's connection, the direct socket and every direct
    // connection, in one poll.
    void ReadLoop()
    {
        std::vector<pollfd> fds;
        std::vector<std::shared_ptr<Link>> polled;
        bool busy = false;
        // Frames that came with the handshake's answer are already in the buffer.
        bool running = ServiceFrames(false);
        while (running) {
            {
                std::lock_guard g(mu_);
                polled = links_;
            }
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
            if (rc < 0 || (fds[0].revents && !ServiceFrames()))
                break;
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
                if (!LinkFrames(polled[i])) {
                    rl.unlock();
                    DropLink(polled[i]);
                }
            }
            if (taken)
                std::this_thread::yield();
        }
        // The service is gone (or sent something malformed): every wait ends with 0.
        std::map<uint32_t, PendingCall> calls;
        std::vector<std::shared_ptr<Link>> links;
        {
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

    // read false: only what the handshake's read left in the buffer.
    bool ServiceFrames(bool read = true)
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

    // The link calls to hwnd's process take: made on first need, after the service has
    // said the process is a program of this desktop. Null: through the service. gone:
    // there is no such program.
    std::shared_ptr<Link> LinkTo(HWND hwnd, bool* gone)
    {
        uint32_t pid = HandleProcess(hwnd);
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
        if (auto l = known())
            return *l;
        auto a = Ask(Ask::Introduce, reinterpret_cast<uintptr_t>(hwnd));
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
            viaService_.insert(pid);
            return nullptr;
        }
        auto link = std::make_shared<Link>(fd, pid, true);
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
            use = linkOf_.try_emplace(pid, link).first->second;
        }
        WakeReader();
        return use;
    }

    void WakeReader()
    {
        uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(wake_, &one, sizeof one);
    }

    void Accept()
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
        std::lock_guard g(mu_);
        links_.push_back(std::make_shared<Link>(fd, pid, false));
    }

    // A waiting caller reads its link when the reader is not at it. True when there was
    // something to read.
    bool ReadLinkNow(const std::shared_ptr<Link>& link)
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
        return true;
    }

    // False: the link is closed or broke its rules. With the link's readMu held.
    bool LinkFrames(const std::shared_ptr<Link>& link)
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

    // A closed link ends the calls waiting on it with 0: the program at the other end
    // has gone.
    void DropLink(const std::shared_ptr<Link>& link)
    {
        std::vector<std::shared_ptr<ForeignCall>> ended;
        {
            std::lock_guard g(mu_);
            std::erase(links_, link);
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
        for (auto& call : ended)
            call->Finish(false, 0);
    }

    void OnDirectCall(const std::shared_ptr<Link>& link, const Frame& f)
    {
        uint32_t id = f.U32(call::Id);
        HWND hwnd = AsHwnd(f.U64(call::Hwnd));
        UINT msg = f.U32(call::Msg);
        auto wParam = static_cast<WPARAM>(f.U64(call::WParam));
        auto lParam = static_cast<LPARAM>(f.I64(call::LParam));
        bool ours = HandleProcess(hwnd) == detail::ProcessPart();
        if (static_cast<Op>(f.U32(call::Op)) == Op::Post) {
            if (ours)
                PostMessage(hwnd, msg, wParam, lParam);
            return;
        }
        std::weak_ptr<Link> back = link;
        auto reply = [back, id](LRESULT r, std::string data) {
            if (auto l = back.lock()) {
                Frame res = Make(Kind::Result);
                res.f[result::Id].n = id;
                res.f[result::Value].n = static_cast<uint64_t>(r);
                res.f[result::Data].s = std::move(data);
                l->conn.Send(res);
            }
        };
        if (!ours) {
            reply(0, {});
            return;
        }
        Sender from{link->peer.Pid(), AsHwnd(link->peer.SenderWindow(f.U64(call::SenderHwnd)))};
        auto bytes = std::make_shared<std::string>(f.Str(call::Data));
        RunOnWindowThread(
            hwnd, [=](std::string&) { return RunSent(hwnd, msg, wParam, lParam, *bytes, from); },
            std::move(reply));
    }

    void OnAnswer(const Frame& f)
    {
        std::lock_guard g(mu_);
        auto it = answers_.find(f.U32(answer::Id));
        if (it == answers_.end())
            return;
        it->second->answer = f;
        it->second->done = true;
        it->second->cv.notify_all();
    }

    // link: the direct link the result came over (null: the service); only the one the
    // call went out on may answer it.
    void OnResult(const Frame& f, const Link* link)
    {
        std::shared_ptr<ForeignCall> call;
        {
            std::lock_guard g(mu_);
            auto it = calls_.find(f.U32(result::Id));
            if (it == calls_.end() || it->second.link != link)
                return;
            call = it->second.call;
        }
        bool ok = f.U32(result::Status) == static_cast<uint32_t>(Status::Ok);
        call->Finish(ok, static_cast<LRESULT>(f.I64(result::Value)));
    }

    void Reply(uint32_t id, LRESULT result, std::string data = {})
    {
        Frame r = Make(Kind::Reply);
        r.f[reply::Id].n = id;
        r.f[reply::Result].n = static_cast<uint64_t>(result);
        r.f[reply::Data].s = std::move(data);
        Send(r);
    }

    // Runs fn on the thread of the window as a message sent to it, so it keeps the
    // order of sent messages and the waiting-sender rules; its result goes back as the
    // reply. A window that is gone answers 0 at once.
    void OnWindowThread(uint32_t id, HWND hwnd, std::function<LRESULT(std::string&)> fn)
    {
        RunOnWindowThread(hwnd, std::move(fn),
                          [this, id](LRESULT r, std::string data) { Reply(id, r, std::move(data)); });
    }

    void RunOnWindowThread(HWND hwnd, std::function<LRESULT(std::string&)> fn,
                           std::function<void(LRESULT, std::string)> reply)
    {
        auto data = std::make_shared<std::string>();
        if (!detail::RunOnWindowThread(
                hwnd, [fn = std::move(fn), data] { return fn(*data); },
                [reply, data](LRESULT r) { reply(r, std::move(*data)); }))
            reply(0, {});
    }

    void OnDeliver(const Frame& f)
    {
        uint32_t id = f.U32(deliver::Id);
        auto hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(f.U64(deliver::Hwnd)));
        UINT msg = f.U32(deliver::Msg);
        WPARAM wParam = static_cast<WPARAM>(f.U64(deliver::WParam));
        LPARAM lParam = static_cast<LPARAM>(f.I64(deliver::LParam));
        Sender from{f.U32(deliver::SenderPid),
                    reinterpret_cast<HWND>(static_cast<uintptr_t>(f.U64(deliver::SenderHwnd)))};
        switch (static_cast<Op>(f.U32(deliver::Op))) {
        case Op::Send: {
            auto bytes = std::make_shared<std::string>(f.Str(deliver::Data));
            OnWindowThread(id, hwnd,
                           [=](std::string&) { return RunSent(hwnd, msg, wParam, lParam, *bytes, from); });
            return;
        }
        case Op::Post:
            PostMessage(hwnd, msg, wParam, lParam);
            return;
        case Op::Show:
            OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
                return ShowWindow(hwnd, static_cast<int>(wParam));
            });
            return;
        case Op::Foreground:
            OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT { return SetForegroundWindow(hwnd); });
            return;
        case Op::Activate:
            OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
                synthetic::Activate(detail::TopLevelWindowOf(hwnd));
                return 1;
            });
            return;
        case Op::Describe:
            OnWindowThread(id, hwnd, [=](std::string& out) -> LRESULT {
                out = Describe(hwnd);
                return 1;
            });
            return;
        case Op::Capture:
            OnWindowThread(id, hwnd, [=](std::string& out) -> LRESULT {
                Surface sf;
                if (!ComposeWindow(hwnd, sf))
                    return 0;
                std::vector<uint8_t> png = EncodePng(sf);
                out.assign(png.begin(), png.end());
                return png.empty() ? 0 : 1;
            });
            return;
        case Op::Mouse:
            OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
                int x = static_cast<int>(static_cast<int64_t>(wParam)), y = static_cast<int>(lParam);
                switch (static_cast<MouseAction>(msg)) {
                case MouseAction::Move:
                    synthetic::MouseMoveClient(hwnd, x, y);
                    break;
                case MouseAction::Down:
                    synthetic::MouseMoveClient(hwnd, x, y);
                    synthetic::MouseDown();
                    break;
                case MouseAction::Up:
                    synthetic::MouseMoveClient(hwnd, x, y);
                    synthetic::MouseUp();
                    break;
                case MouseAction::Click:
                    synthetic::Click(hwnd, x, y);
                    break;
                default:
                    return 0;
                }
                return 1;
            });
            return;
        case Op::Key:
        case Op::Type: {
            bool type = static_cast<Op>(f.U32(deliver::Op)) == Op::Type;
            std::string text = f.Str(deliver::Data);
            OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT {
                // Keys go where the keyboard is: the window is activated first, as a
                // user would click it.
                HWND top = detail::TopLevelWindowOf(hwnd);
                if (GetActiveWindow() != top)
                    synthetic::Activate(top);
                if (type) {
                    synthetic::TypeText(text);
                    return 1;
                }
                UINT vk = static_cast<UINT>(wParam);
                switch (static_cast<KeyAction>(msg)) {
                case KeyAction::Down:
                    synthetic::KeyDown(vk);
                    break;
                case KeyAction::Up:
                    synthetic::KeyUp(vk);
                    break;
                case KeyAction::Press:
                    synthetic::KeyPress(vk);
                    break;
                default:
                    return 0;
                }
                return 1;
            });
            return;
        }
        case Op::Clock:
            if (!clock::IsVirtual()) {
                Reply(id, 0);
                return;
            }
            clock::Advance(wParam);
            Reply(id, 1);
            return;
        case Op::Log: {
            std::vector<LogEntry> log;
            for (auto& e : detail::ReadAutomationLog(wParam != 0))
                log.push_back(LogEntry{e.kind, e.text, e.timeMs});
            Reply(id, static_cast<LRESULT>(log.size()), EncodeLog(log));
            return;
        }
        }
        Reply(id, 0);
    }

    // The window and its children, front to back, for automation.
    static std::string Describe(HWND top)
    {
        std::vector<ControlEntry> out;
        for (const detail::TreeEntry& t : detail::WindowTree(top)) {
            ControlEntry e;
            e.hwnd = reinterpret_cast<uintptr_t>(t.hwnd);
            e.parent = reinterpret_cast<uintptr_t>(t.parent);
            e.id = static_cast<uint32_t>(t.id);
            e.flags = (t.visible ? kVisible : 0) | (t.enabled ? kEnabled : 0);
            e.left = t.rect.left;
            e.top = t.rect.top;
            e.right = t.rect.right;
            e.bottom = t.rect.bottom;
            e.cls = t.cls;
            e.text = t.text;
            out.push_back(std::move(e));
        }
        return EncodeTree(out);
    }

    void OnNotice(const Frame& f)
    {
        if (static_cast<Note>(f.U32(notice::What)) != Note::Deactivate)
            return;
        // Another process took activation: ours ends on the thread of our active window.
        detail::DeactivateForOtherProcess(static_cast<DWORD>(f.U64(notice::A)));
    }

    std::unique_ptr<Connection> conn_;
    std::thread reader_;
    std::mutex mu_;
    bool dead_ = false;
    uint32_t nextId_ = 0;
    std::map<uint32_t, std::shared_ptr<Waiter>> answers_;
    std::map<uint32_t, PendingCall> calls_;
    std::string path_;
    int wake_ = -1;   // wakes the reader when a link is added
    int listen_ = -1; // the direct socket, -1 without one
    std::string listenPath_;
    std::vector<std::shared_ptr<Link>> links_;         // every open link
    std::map<uint32_t, std::shared_ptr<Link>> linkOf_; // the one calls to a process take
    std::set<uint32_t> viaService_;                    // programs that cannot be called directly
    std::mutex introMu_;                               // one introduction at a time
    std::atomic<bool> registryAhead_{false};           // registry changes the service may not have yet
};

void SendUpdate(Client& c, HWND top);

// The process's client: connected on first need; null without a desktop.
Client* Get(bool connect = true)
{
    static std::mutex mu;
    static std::unique_ptr<Client> client;
    static bool tried = false;
    std::lock_guard g(mu);
    if (client || tried || !connect)
        return client.get();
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
    client = std::move(c);
    // Windows made before the desktop was needed join it now.
    for (HWND h : detail::TopLevelWindows())
        SendUpdate(*client, h);
    return client.get();
}

void SendUpdate(Client& c, HWND top)
{
    detail::TopLevelFacts t;
    if (!detail::FactsOfTopLevel(top, &t))
        return;
    Frame u = Make(Kind::WindowUpdate);
    u.f[update::Hwnd].n = reinterpret_cast<uintptr_t>(top);
    u.f[update::Owner].n = reinterpret_cast<uintptr_t>(t.owner);
    u.f[update::Thread].n = t.threadId;
    u.f[update::Flags].n = (t.visible ? kVisible : 0) | (t.enabled ? kEnabled : 0);
    u.f[update::Left].n = static_cast<uint64_t>(int64_t{t.rect.left});
    u.f[update::Top].n = static_cast<uint64_t>(int64_t{t.rect.top});
    u.f[update::Right].n = static_cast<uint64_t>(int64_t{t.rect.right});
    u.f[update::Bottom].n = static_cast<uint64_t>(int64_t{t.rect.bottom});
    u.f[update::Class].s = t.cls;
    u.f[update::Title].s = t.title;
    c.SendRegistry(u);
}

// The layer's calls into the desktop (platform/win/desktop_link.h).
class ClientHooks final : public detail::DesktopHooks {
public:
    void WindowChanged(HWND top) override
    {
        if (Client* c = Get())
            SendUpdate(*c, top);
    }

    void WindowGone(HWND hwnd) override
    {
        Client* c = Get(false);
        if (!c)
            return;
        Frame g = Make(Kind::WindowGone);
        g.f[gone::Hwnd].n = reinterpret_cast<uintptr_t>(hwnd);
        c->SendRegistry(g);
    }

    bool Atom(const std::string& name, UINT* atom) override
    {
        Client* c = Get();
        if (!c)
            return false;
        auto a = c->Ask(Ask::Atom, 0, name);
        if (!a)
            return false;
        *atom = static_cast<UINT>(a->I64(answer::Value));
        return true;
    }

    bool FindWindow(LPCSTR className, LPCSTR windowName, HWND* found) override
    {
        Client* c = Get();
        if (!c)
            return false;
        uint32_t flags = (className ? kHasClass : 0) | (windowName ? kHasTitle : 0);
        auto a = c->Ask(Ask::Find, 0, className ? className : "", windowName ? windowName : "", flags);
        if (!a)
            return false;
        *found = AsHwnd(a->U64(answer::Value));
        return true;
    }

    bool WindowInfo(HWND hwnd, DWORD* threadId, DWORD* processId) override
    {
        Client* c = Get();
        if (!c)
            return false;
        auto a = c->Ask(Ask::Window, reinterpret_cast<uintptr_t>(hwnd));
        if (!a || a->I64(answer::Value) == 0)
            return false;
        uint64_t v = a->U64(answer::Value2);
        if (threadId)
            *threadId = static_cast<DWORD>(v >> 32);
        if (processId)
            *processId = static_cast<DWORD>(v & 0xffffffffu);
        return true;
    }

    HWND ForegroundWindow() override
    {
        Client* c = Get(false);
        if (!c)
            return nullptr;
        auto a = c->Ask(Ask::Foreground);
        return a ? AsHwnd(a->U64(answer::Value)) : nullptr;
    }

    LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs,
                        bool* delivered) override
    {
        if (delivered)
            *delivered = false;
        Client* c = Get();
        if (!c)
            return 0;
        std::string data;
        HWND sender = nullptr;
        if (msg == WM_COPYDATA) {
            // Nothing crosses by pointer: the bytes travel, and dwData takes lParam's place.
            auto* cds = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (cds && cds->lpData && cds->cbData) {
                if (cds->cbData > kMaxBytes)
                    return 0;
                data.assign(static_cast<const char*>(cds->lpData), cds->cbData);
            }
            lParam = cds ? static_cast<LPARAM>(cds->dwData) : 0;
            sender = reinterpret_cast<HWND>(wParam);
        }
        UINT limit = SafetyTimeoutMs();
        if (timeoutMs == 0 || timeoutMs > limit)
            timeoutMs = limit;
        return c->Call(Op::Send, hwnd, msg, wParam, lParam, std::move(data), sender, timeoutMs, delivered);
    }

    BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        Client* c = Get();
        if (!c)
            return FALSE;
        return c->Call(Op::Post, hwnd, msg, wParam, lParam, {}, nullptr, SafetyTimeoutMs(), nullptr) ? TRUE
                                                                                                     : FALSE;
    }

    BOOL ShowWindow(HWND hwnd, int cmdShow) override
    {
        Client* c = Get();
        if (!c)
            return FALSE;
        return c->Call(Op::Show, hwnd, 0, static_cast<WPARAM>(cmdShow), 0, {}, nullptr, SafetyTimeoutMs(),
                       nullptr)
                   ? TRUE
                   : FALSE;
    }

    BOOL SetForegroundWindow(HWND hwnd) override
    {
        Client* c = Get();
        if (!c)
            return FALSE;
        return c->Call(Op::Foreground, hwnd, 0, 0, 0, {}, nullptr, SafetyTimeoutMs(), nullptr) ? TRUE : FALSE;
    }

    DWORD Activating(HWND top) override
    {
        Client* c = Get();
        if (!c)
            return 0;
        auto a = c->Ask(Ask::Activating, reinterpret_cast<uintptr_t>(top));
        return a ? static_cast<DWORD>(a->U64(answer::Value)) : 0;
    }

    void Deactivated() override
    {
        if (Client* c = Get(false))
            c->Tell(Ask::Deactivated);
    }

    bool MessageSender(HWND* window, DWORD* processId) override
    {
        if (tSenders.empty())
            return false;
        if (window)
            *window = tSenders.back().window;
        if (processId)
            *processId = tSenders.back().pid;
        return true;
    }
};

} // namespace

namespace desk {

size_t DirectLinkCount()
{
    Client* c = Get(false);
    return c ? c->LinkCount() : 0;
}

} // namespace desk

} // namespace win

// Every program that links the client registers it before main (the library's link
// options keep this object).
extern const int casino_desktop_client;
const int casino_desktop_client = [] {
    // Never destroyed: windows may still go away while the program exits.
    win::detail::SetDesktopHooks(new win::ClientHooks);
    return 1;
}();
