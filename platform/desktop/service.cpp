/*
 * Keeps the desktop's shared state (top-level windows, foreground, atoms, pending waits and calls)
 * and passes calls between the connected processes. It does no input or output itself: the owner
 * announces a peer with Connect, feeds its bytes to Receive, reports the time through Tick and
 * collects the queued frames with TakeOutput. Each received frame goes through Handle, which
 * demands a Hello first and then changes the state, answers, or forwards. Whenever windows come,
 * change or go, CheckWaits looks again at the waiting requests. Disconnect clears up what a peer
 * leaves behind.
 */
#include "platform/desktop/service.h"

#include <algorithm>
#include <cctype>

namespace win::desk {
namespace {

std::string Lower(std::string_view s)
{
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which a byte above 0x7F can be.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The upper half of a window handle is the process id, so 0x0000002A00000007 belongs to process
// 42. Ownership checks and the routing of calls both rest on this.
uint32_t ProcessOf(uint64_t hwnd)
{
    return static_cast<uint32_t>(hwnd >> 32);
}

// An Op added to the protocol must be listed here as well, or Handle refuses the call before it is
// routed.
bool KnownOp(uint32_t op)
{
    switch (static_cast<Op>(op)) {
    case Op::Send:
    case Op::Post:
    case Op::Show:
    case Op::Foreground:
    case Op::Describe:
    case Op::Capture:
    case Op::Mouse:
    case Op::Key:
    case Op::Type:
    case Op::Activate:
    case Op::Clock:
    case Op::Log:
        return true;
    }
    return false;
}

} // namespace

// The process id comes from the caller, not from the peer's own frames; Handle later holds the
// Hello against it. Peer ids must not be 0, as ProgramOf uses 0 for nobody.
ServiceCore::PeerId ServiceCore::Connect(uint32_t pid)
{
    PeerId id = nextPeer_++;
    peers_[id].pid = pid;
    return id;
}

// The bytes may end inside a frame or hold several; the loop runs until only an incomplete one is
// left. False means an unknown peer, a malformed frame or one the peer may not send; the peer
// stays registered until Disconnect is called.
bool ServiceCore::Receive(PeerId peer, const uint8_t* data, size_t n)
{
    auto it = peers_.find(peer);
    if (it == peers_.end())
        return false;
    it->second.in.Append(data, n);
    Frame f;
    for (;;) {
        auto p = peers_.find(peer); // a frame may not remove its own peer, but stay safe
        if (p == peers_.end())
            return false;
        switch (p->second.in.Take(f)) {
        case FrameBuffer::Next::NeedMore:
            return true;
        case FrameBuffer::Next::Bad:
            return false;
        case FrameBuffer::Next::Frame:
            if (!Handle(peer, p->second, f))
                return false;
            break;
        }
    }
}

bool ServiceCore::Handle(PeerId from, Peer& p, const Frame& f)
{
    if (!p.hello) {
        // The first frame says who connects; the process id must be the one the
        // socket's credentials gave.
        if (f.kind != Kind::Hello || f.U32(hello::Pid) != p.pid || f.U32(hello::Role) > 1)
            return false;
        // Set only after all checks, so a peer that fails them never counts as a program in
        // ProgramOf.
        p.hello = true;
        p.role = static_cast<Role>(f.U32(hello::Role));
        Frame w = Make(Kind::Welcome);
        w.f[welcome::Pid].n = p.pid;
        Send(from, w);
        return true;
    }
    switch (f.kind) {
    case Kind::WindowUpdate:
        return OnUpdate(p, f);
    case Kind::WindowGone:
        if (p.role != Role::Program || ProcessOf(f.U64(gone::Hwnd)) != p.pid)
            return false;
        // Removal comes before CheckWaits, since a wait for a window to go is met only once it has
        // left the list.
        RemoveWindow(f.U64(gone::Hwnd));
        CheckWaits();
        return true;
    case Kind::Request:
        OnRequest(from, p, f);
        return true;
    case Kind::Call:
        if (!KnownOp(f.U32(call::Op)))
            return false;
        OnCall(from, p, f);
        return true;
    case Kind::Reply:
        OnReply(from, f);
        return true;
    default:
        // Frames only the service sends, or a second Hello.
        return false;
    }
}

bool ServiceCore::OnUpdate(Peer& p, const Frame& f)
{
    uint64_t hwnd = f.U64(update::Hwnd);
    // A process registers only its own windows.
    if (p.role != Role::Program || ProcessOf(hwnd) != p.pid || hwnd == 0)
        return false;
    // Coordinates arrive with 64 bits and are stored with 32: 3000000000 becomes 2147483647
    // instead of wrapping to a negative number.
    auto clip = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    WindowEntry e;
    e.hwnd = hwnd;
    e.owner = f.U64(update::Owner);
    e.pid = p.pid;
    e.thread = f.U32(update::Thread);
    e.flags = f.U32(update::Flags);
    e.left = clip(f.I64(update::Left));
    e.top = clip(f.I64(update::Top));
    e.right = clip(f.I64(update::Right));
    e.bottom = clip(f.I64(update::Bottom));
    e.cls = f.Str(update::Class);
    e.title = f.Str(update::Title);
    auto it =
        std::find_if(windows_.begin(), windows_.end(), [&](const WindowEntry& w) { return w.hwnd == hwnd; });
    // A new window goes to the front, a known one keeps its place. The order counts, because Match
    // returns the first hit and activation also moves a window to the front.
    if (it == windows_.end())
        windows_.push_front(std::move(e));
    else
        *it = std::move(e);
    CheckWaits();
    return true;
}

// Clears the foreground window but leaves activePid_ as it is: the process stays the active one
// until another activates or it reports Deactivated or disconnects.
void ServiceCore::RemoveWindow(uint64_t hwnd)
{
    windows_.remove_if([&](const WindowEntry& w) { return w.hwnd == hwnd; });
    if (foreground_ == hwnd)
        foreground_ = 0;
}

uint32_t ServiceCore::ThreadOf(uint64_t hwnd) const
{
    for (const WindowEntry& w : windows_)
        if (w.hwnd == hwnd)
            return w.thread;
    return 0;
}

// Compares whole class names and titles without regard to case, and only those the flags name;
// with neither flag set the first window matches. The pointer leads into windows_ and is good only
// until that entry is removed.
const WindowEntry* ServiceCore::Match(const std::string& cls, const std::string& title, uint32_t flags) const
{
    std::string c = Lower(cls), t = Lower(title);
    for (const WindowEntry& w : windows_) {
        if ((flags & kHasClass) && Lower(w.cls) != c)
            continue;
        if ((flags & kHasTitle) && Lower(w.title) != t)
            continue;
        return &w;
    }
    return nullptr;
}

void ServiceCore::OnRequest(PeerId from, Peer& p, const Frame& f)
{
    uint32_t id = f.U32(request::Id);
    uint64_t hwnd = f.U64(request::Hwnd);
    switch (static_cast<Ask>(f.U32(request::What))) {
    case Ask::Atom: {
        const std::string& name = f.Str(request::A);
        uint32_t atom = 0;
        // An empty name gets 0, as does a new name when the numbers up to 0xFFFF are used up.
        // Known names keep their number, and case makes no difference.
        if (!name.empty()) {
            std::string key = Lower(name);
            auto it = atoms_.find(key);
            if (it != atoms_.end()) {
                atom = it->second;
            } else if (nextAtom_ <= 0xFFFF) {
                atom = nextAtom_++;
                atoms_.emplace(key, atom);
            }
        }
        Answer(from, id, atom);
        return;
    }
    case Ask::Find: {
        const WindowEntry* w = Match(f.Str(request::A), f.Str(request::B), f.U32(request::Flags));
        Answer(from, id, w ? static_cast<int64_t>(w->hwnd) : 0);
        return;
    }
    case Ask::Window: {
        for (const WindowEntry& w : windows_)
            if (w.hwnd == hwnd) {
                // Thread 7 of process 42 gives 0x000000070000002A.
                Answer(from, id, 1, (uint64_t{w.thread} << 32) | w.pid);
                return;
            }
        Answer(from, id, 0);
        return;
    }
    case Ask::Activating: {
        if (p.role != Role::Program || ProcessOf(hwnd) != p.pid) {
            Answer(from, id, 0);
            return;
        }
        uint32_t oldPid = activePid_;
        // Read before foreground_ is overwritten, or the old window would be lost. It is 0 when
        // the activation stays within one process, which needs no deactivation.
        uint32_t oldThread = oldPid != p.pid ? ThreadOf(foreground_) : 0;
        foreground_ = hwnd;
        activePid_ = p.pid;
        auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const WindowEntry& w) { return w.hwnd == hwnd; });
        // The window may not be registered yet; it then becomes the foreground all the same, but
        // there is no entry to bring to the front.
        if (it != windows_.end())
            windows_.splice(windows_.begin(), windows_, it);
        if (oldPid && oldPid != p.pid)
            if (PeerId old = ProgramOf(oldPid)) {
                Frame n = Make(Kind::Notice);
                n.f[notice::What].n = static_cast<uint32_t>(Note::Deactivate);
                n.f[notice::A].n = ThreadOf(hwnd);
                Send(old, n);
            }
        Answer(from, id, oldThread);
        return;
    }
    case Ask::Deactivated:
        // Counts only while the sender is still the active process: a report arriving after
        // another program took over must not wipe out the newer activation.
        if (activePid_ == p.pid) {
            activePid_ = 0;
            foreground_ = 0;
        }
        return;
    case Ask::Listening:
        if (p.role == Role::Program)
            p.listening = true;
        return;
    case Ask::Introduce: {
        // Two programs then talk straight to each other; each checks who is at the
        // other end of the socket, so this only says where to look.
        PeerId target = ProgramOf(ProcessOf(hwnd));
        // No introduction to oneself, nor for an automation client; 0 tells the asker there is
        // nobody to connect to.
        if (!target || target == from || p.role != Role::Program) {
            Answer(from, id, 0);
            return;
        }
        const Peer& t = peers_.at(target);
        Answer(from, id, t.pid, t.listening ? 1 : 0);
        return;
    }
    case Ask::Foreground:
        Answer(from, id, static_cast<int64_t>(foreground_), activePid_);
        return;
    case Ask::List: {
        std::vector<WindowEntry> list(windows_.begin(), windows_.end());
        Answer(from, id, static_cast<int64_t>(list.size()), 0, EncodeList(list));
        return;
    }
    case Ask::Wait: {
        // The deadline builds on the time of the last Tick: at 1000 with a time-out of 250 it is
        // 1250. Tick(1249) leaves the wait alone, Tick(1250) answers it with 0.
        Wait w{from,
               id,
               f.Str(request::A),
               f.Str(request::B),
               f.U32(request::Flags),
               now_ + f.U32(request::TimeoutMs)};
        waits_.push_back(std::move(w));
        // The condition may hold already; without this check the asker would wait for the next
        // change of a window.
        CheckWaits();
        return;
    }
    }
    // Reached only by a question that is not in Ask; it still gets an answer, so the asker is not
    // left waiting.
    Answer(from, id, 0);
}

// Must run after every change that can make a window match or stop matching. A wait for a window
// is answered with its handle, a wait for its absence with 1, as there is no handle to give.
// Answer only queues a frame and leaves waits_ alone, so the loop may go on after it.
void ServiceCore::CheckWaits()
{
    for (auto it = waits_.begin(); it != waits_.end();) {
        const WindowEntry* w = Match(it->cls, it->title, it->flags);
        bool gone = (it->flags & kGone) != 0;
        if (gone ? w == nullptr : w != nullptr) {
            Answer(it->peer, it->id, gone ? 1 : static_cast<int64_t>(w->hwnd));
            it = waits_.erase(it);
        } else {
            ++it;
        }
    }
}

void ServiceCore::Tick(uint64_t nowMs)
{
    now_ = nowMs;
    for (auto it = waits_.begin(); it != waits_.end();) {
        if (it->deadline <= now_) {
            Answer(it->peer, it->id, 0);
            it = waits_.erase(it);
        } else {
            ++it;
        }
    }
}

// The latest moment by which Tick should run again; UINT64_MAX when nobody waits.
uint64_t ServiceCore::NextDeadline() const
{
    uint64_t d = UINT64_MAX;
    for (const Wait& w : waits_)
        d = std::min(d, w.deadline);
    return d;
}

uint32_t ServiceCore::ListeningPid(PeerId peer) const
{
    auto it = peers_.find(peer);
    if (it == peers_.end() || !it->second.hello || it->second.role != Role::Program || !it->second.listening)
        return 0;
    return it->second.pid;
}

// Looks only at peers that said Hello as a program, so an automation connection from the same
// process is never taken for the target of a call.
ServiceCore::PeerId ServiceCore::ProgramOf(uint32_t pid) const
{
    for (const auto& [id, p] : peers_)
        if (p.hello && p.role == Role::Program && p.pid == pid)
            return id;
    return 0;
}

void ServiceCore::OnCall(PeerId from, Peer& p, const Frame& f)
{
    uint32_t id = f.U32(call::Id);
    uint64_t hwnd = f.U64(call::Hwnd);
    // Handles carry their process, so a child window is addressed like a top-level one.
    PeerId target = ProgramOf(hwnd ? ProcessOf(hwnd) : f.U32(call::Pid));
    // Without a handle the call is addressed by its Pid field, as for Clock and Log. A missing
    // target is reported at once, so the caller does not wait for a reply nobody will send.
    if (!target) {
        ResultTo(from, id, Status::Gone, 0);
        return;
    }
    Frame d = Make(Kind::Deliver);
    d.f[deliver::Op] = f.f[call::Op];
    d.f[deliver::Hwnd] = f.f[call::Hwnd];
    d.f[deliver::Msg] = f.f[call::Msg];
    d.f[deliver::WParam] = f.f[call::WParam];
    d.f[deliver::LParam] = f.f[call::LParam];
    d.f[deliver::Data] = f.f[call::Data];
    d.f[deliver::SenderPid].n = p.pid;
    // The receiver learns the sending window only when it is the sender's own.
    uint64_t sender = f.U64(call::SenderHwnd);
    d.f[deliver::SenderHwnd].n = ProcessOf(sender) == p.pid ? sender : 0;
    // A post needs no reply: it goes out with id 0, leaves no entry in pending_, and the caller
    // gets its result as soon as the frame is queued.
    if (static_cast<Op>(f.U32(call::Op)) == Op::Post) {
        d.f[deliver::Id].n = 0;
        Send(target, d);
        ResultTo(from, id, Status::Ok, 1);
        return;
    }
    // Callers choose their own ids, so two of them may both use 5. The target sees this
    // service-wide number instead, and pending_ leads back to the caller and its own id. Zero is
    // skipped on wrap-around because it marks a post.
    uint32_t gid = nextCall_++;
    if (nextCall_ == 0)
        nextCall_ = 1;
    pending_[gid] = Pending{from, id, target};
    d.f[deliver::Id].n = gid;
    Send(target, d);
}

void ServiceCore::OnReply(PeerId from, const Frame& f)
{
    auto it = pending_.find(f.U32(reply::Id));
    // Only the process a call went to may answer it.
    if (it == pending_.end() || it->second.target != from)
        return;
    // Copied out because the erase destroys the entry. A reply that comes after its entry is gone
    // finds nothing and is dropped.
    Pending pc = it->second;
    pending_.erase(it);
    ResultTo(pc.caller, pc.callerId, Status::Ok, f.I64(reply::Result), f.Str(reply::Data));
}

void ServiceCore::Disconnect(PeerId peer)
{
    auto it = peers_.find(peer);
    if (it == peers_.end())
        return;
    uint32_t pid = it->second.pid;
    bool program = it->second.hello && it->second.role == Role::Program;
    // Erased first, so that ProgramOf below cannot find this very connection and Send drops
    // whatever is meant for it.
    peers_.erase(it);
    // The windows stay while the same process still has another program connection.
    if (program && !ProgramOf(pid)) {
        windows_.remove_if([&](const WindowEntry& w) { return w.pid == pid; });
        if (ProcessOf(foreground_) == pid)
            foreground_ = 0;
        if (activePid_ == pid)
            activePid_ = 0;
    }
    // Calls into the process that went away end now, with 0.
    for (auto p = pending_.begin(); p != pending_.end();) {
        if (p->second.target == peer) {
            ResultTo(p->second.caller, p->second.callerId, Status::Gone, 0);
            p = pending_.erase(p);
        } else if (p->second.caller == peer) {
            // The caller is gone, so its entry goes too; the target's late reply is then ignored
            // by OnReply.
            p = pending_.erase(p);
        } else {
            ++p;
        }
    }
    std::erase_if(waits_, [&](const Wait& w) { return w.peer == peer; });
    std::erase_if(out_, [&](const Out& o) { return o.to == peer; });
    // Last, because the windows removed above may be just what another peer waits to see gone.
    CheckWaits();
}

void ServiceCore::Answer(PeerId to, uint32_t id, int64_t value, uint64_t value2, std::string data)
{
    Frame a = Make(Kind::Answer);
    a.f[answer::Id].n = id;
    a.f[answer::Value].n = static_cast<uint64_t>(value);
    a.f[answer::Value2].n = value2;
    a.f[answer::Data].s = std::move(data);
    Send(to, a);
}

void ServiceCore::ResultTo(PeerId to, uint32_t id, Status status, int64_t value, std::string data)
{
    Frame r = Make(Kind::Result);
    r.f[result::Id].n = id;
    r.f[result::Status].n = static_cast<uint32_t>(status);
    r.f[result::Value].n = static_cast<uint64_t>(value);
    r.f[result::Data].s = std::move(data);
    Send(to, r);
}

// Encodes at once and queues; a frame for a peer that has left is dropped silently, which lets the
// callers skip that check.
void ServiceCore::Send(PeerId to, const Frame& f)
{
    if (peers_.count(to))
        out_.push_back(Out{to, Encode(f)});
}

// The swap hands over the frames in the order they were queued and leaves the queue empty, so none
// is delivered twice.
std::vector<ServiceCore::Out> ServiceCore::TakeOutput()
{
    std::vector<Out> out;
    out.swap(out_);
    return out;
}

} // namespace win::desk
