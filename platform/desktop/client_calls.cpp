// The desktop client's calls between programs: a call made and waited for, a call
// that arrives run on its window's thread, and the window layer's hooks
// (platform/win/desktop_link.h) that the client registers at start-up.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/desktop/internal/client_session.h"
#include "platform/win/desktop.h"
#include "platform/win/message.h"
#include "platform/win/user.h"
#include "platform/win/window.h"

namespace win {
namespace desk_client {

// Carries window calls between programs in both directions. Going out, a ClientHooks method calls
// Client::Call, which files a ForeignCall in calls_ under a fresh id, sends a frame over a direct
// link or the service, and waits until OnResult finishes it. Coming in, OnDirectCall and OnDeliver
// hand the work to the window's thread and send the answer back. mu_ guards calls_. tSenders
// holds, per thread, the senders of the messages RunSent is handling, innermost last, and
// MessageSender reads it.
thread_local std::vector<Sender> tSenders;

// The upper limit for waiting on another program, read from the environment once. Unset or empty
// gives 60000.
UINT SafetyTimeoutMs()
{
    static const UINT ms = [] {
        const char* env = std::getenv("WIN_SEND_TIMEOUT_MS");
        if (!env || !*env)
            return 60000u;
        char* end = nullptr;
        unsigned long v = std::strtoul(env, &end, 10);
        // The whole text must be a number: "5000" passes, "5s" stops at the s and is refused. The
        // upper bound of 24 hours (86400000 ms) also catches overflow and "-1", which strtoul
        // turns into very large values.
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
    // Read once, so a later change of the variable has no effect. Only exactly "0" turns direct
    // calls off; an empty value leaves them on.
    static const bool on = [] {
        const char* env = std::getenv("WIN_DESKTOP_DIRECT");
        return !env || std::strcmp(env, "0") != 0;
    }();
    return on;
}

// Calls the window procedure directly, so it must already be on the window's thread. A window
// without a procedure gives 0.
LRESULT RunSent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const std::string& bytes, Sender from)
{
    auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    if (!proc)
        return 0;
    // The entry lasts exactly as long as the procedure runs. It is a stack because a procedure can
    // be entered again for another sent message before the first one returns.
    tSenders.push_back(from);
    LRESULT r;
    if (msg == WM_COPYDATA) {
        // The sender put dwData in lParam, and the structure is rebuilt here: lParam 7 with three
        // bytes becomes {7, 3, pointer}. The pointer refers to bytes and is good only during the
        // call; empty data gives a null pointer and size 0.
        COPYDATASTRUCT cds{static_cast<ULONG_PTR>(lParam), static_cast<DWORD>(bytes.size()),
                           bytes.empty() ? nullptr : const_cast<char*>(bytes.data())};
        r = proc(hwnd, msg, wParam, reinterpret_cast<LPARAM>(&cds));
    } else {
        r = proc(hwnd, msg, wParam, lParam);
    }
    tSenders.pop_back();
    return r;
}

// The return value 0 can be a real result or a failure; only delivered tells them apart. It stays
// false for a post over a direct link, which has no answer to confirm it.
LRESULT Client::Call(Op op, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::string data,
                     HWND senderHwnd, UINT timeoutMs, bool* delivered)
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
        // exchange clears the flag as it reads it, so one caller makes the query for each time it
        // was set. The answer is discarded: the query is there for the round trip to the service
        // before the direct message leaves.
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
        // Filed before the frame is sent, because the answer can arrive on another thread at once
        // and OnResult drops ids it doesn't find. The link is recorded too, null for a call
        // through the service.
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
    // The callback lets the waiting thread read the direct link itself. A call through the service
    // has no link, so there the callback just gives false. If sending failed there is nothing to
    // wait for.
    if (sent)
        fc->Wait(SteadyClock::now() + std::chrono::milliseconds(timeoutMs),
                 std::chrono::microseconds(kSpinUs), [&] { return link && ReadLinkNow(link); });
    {
        std::lock_guard g(mu_);
        // Removed whether answered or timed out, so a late answer finds no entry and is ignored.
        // fc is shared, so an OnResult that already took its copy still has a live object to
        // finish.
        calls_.erase(id);
    }
    bool handled = false;
    LRESULT r = fc->Result(&handled);
    if (delivered)
        *delivered = handled;
    return r;
}

void Client::OnDirectCall(const std::shared_ptr<Link>& link, const Frame& f)
{
    uint32_t id = f.U32(call::Id);
    HWND hwnd = AsHwnd(f.U64(call::Hwnd));
    UINT msg = f.U32(call::Msg);
    auto wParam = static_cast<WPARAM>(f.U64(call::WParam));
    auto lParam = static_cast<LPARAM>(f.I64(call::LParam));
    // The handle itself tells which process it belongs to. For a window that isn't ours, a post is
    // dropped silently and any other call is answered with 0.
    bool ours = HandleProcess(hwnd) == detail::ProcessPart();
    if (static_cast<Op>(f.U32(call::Op)) == Op::Post) {
        if (ours)
            PostMessage(hwnd, msg, wParam, lParam);
        return;
    }
    // The reply may run later, on the window's thread. A weak pointer keeps it from holding the
    // link open; if the link is gone by then, the answer is dropped.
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
    // The process id comes from the link's peer, not from the frame, and the window named in the
    // frame passes through the peer's SenderWindow first.
    Sender from{link->peer.Pid(), AsHwnd(link->peer.SenderWindow(f.U64(call::SenderHwnd)))};
    auto bytes = std::make_shared<std::string>(f.Str(call::Data));
    RunOnWindowThread(
        hwnd, [=](std::string&) { return RunSent(hwnd, msg, wParam, lParam, *bytes, from); },
        std::move(reply));
}

// An answer counts only if it comes over the link its call was sent on, so an equal id arriving
// from elsewhere can't finish the call.
void Client::OnResult(const Frame& f, const Link* link)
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
    // Finish runs after mu_ is released, on a shared pointer copied under the lock, so Call may
    // erase the entry meanwhile.
    call->Finish(ok, static_cast<LRESULT>(f.I64(result::Value)));
}

// The form for requests from the service: the outcome goes to Reply under the request's id.
void Client::OnWindowThread(uint32_t id, HWND hwnd, std::function<LRESULT(std::string&)> fn)
{
    RunOnWindowThread(hwnd, std::move(fn),
                      [this, id](LRESULT r, std::string data) { Reply(id, r, std::move(data)); });
}

void Client::RunOnWindowThread(HWND hwnd, std::function<LRESULT(std::string&)> fn,
                               std::function<void(LRESULT, std::string)> reply)
{
    // Shared by both callbacks: fn fills the string and reply then moves it out. If the work can't
    // be handed to the window's thread, reply is called here with 0 and no data.
    auto data = std::make_shared<std::string>();
    if (!detail::RunOnWindowThread(
            hwnd, [fn = std::move(fn), data] { return fn(*data); },
            [reply, data](LRESULT r) { reply(r, std::move(*data)); }))
        reply(0, {});
}

// A post is queued and gets no Reply from here; sends, shows and foreground requests answer from
// the window's thread. Any other op is passed to OnAutomation.
void Client::OnDeliver(const Frame& f)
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
        OnWindowThread(id, hwnd,
                       [=](std::string&) -> LRESULT { return ShowWindow(hwnd, static_cast<int>(wParam)); });
        return;
    case Op::Foreground:
        OnWindowThread(id, hwnd, [=](std::string&) -> LRESULT { return SetForegroundWindow(hwnd); });
        return;
    default:
        OnAutomation(f);
        return;
    }
    Reply(id, 0);
}

void Client::OnNotice(const Frame& f)
{
    if (static_cast<Note>(f.U32(notice::What)) != Note::Deactivate)
        return;
    // Another process took activation: ours ends on the thread of our active window.
    detail::DeactivateForOtherProcess(static_cast<DWORD>(f.U64(notice::A)));
}

namespace {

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
        // The flags keep null apart from an empty string, since both travel as "". A null class
        // with title "" sets only kHasTitle.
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
        // One value carries both ids, thread in the high half and process in the low:
        // 0x0000000500000009 is thread 5, process 9. When the lookup fails, the outputs are left
        // untouched.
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
                // Data that is too large is refused before anything is sent, with delivered still
                // false.
                if (cds->cbData > kMaxBytes)
                    return 0;
                data.assign(static_cast<const char*>(cds->lpData), cds->cbData);
            }
            lParam = cds ? static_cast<LPARAM>(cds->dwData) : 0;
            // For WM_COPYDATA, wParam is by convention the sending window; other messages go
            // without one.
            sender = reinterpret_cast<HWND>(wParam);
        }
        UINT limit = SafetyTimeoutMs();
        // 0 counts as no limit given. With the default of 60000, 0 and 90000 both become 60000,
        // while 5000 stays.
        if (timeoutMs == 0 || timeoutMs > limit)
            timeoutMs = limit;
        return c->Call(Op::Send, hwnd, msg, wParam, lParam, std::move(data), sender, timeoutMs, delivered);
    }

    // Over a direct link, TRUE means only that the frame was sent. Through the service, Call waits
    // for an answer, and TRUE needs a nonzero value in it.
    BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        Client* c = Get();
        if (!c)
            return FALSE;
        return c->Call(Op::Post, hwnd, msg, wParam, lParam, {}, nullptr, SafetyTimeoutMs(), nullptr) ? TRUE
                                                                                                     : FALSE;
    }

    // The show command travels in wParam, and OnDeliver casts it back to int. The result is what
    // ShowWindow returned on the window's own thread.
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

    // Answers only while RunSent is active on the calling thread. Messages from Op::Post go
    // through the queue without adding a sender, so on their own they give false.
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
} // namespace desk_client
} // namespace win

// Every program that links the client registers it before main (the library's link
// options keep this object).
extern const int casino_desktop_client;
// The initializer matters for its side effect, not for the value 1. The extern declaration above
// gives the constant external linkage, which a const would otherwise lack, so link options can
// name it.
const int casino_desktop_client = [] {
    // Never destroyed: windows may still go away while the program exits.
    win::detail::SetDesktopHooks(new win::desk_client::ClientHooks);
    return 1;
}();
