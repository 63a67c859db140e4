/*
 * Drives the windows of other programs through a desktop reached over a socket. Connect opens the
 * socket and exchanges Hello and Welcome before it hands out an object. After that, questions
 * about windows go through Request and come back as an Answer, while actions on a window or
 * process go through Call and come back as a Result. Both number their frames from one counter and
 * block in Exchange until the frame with that number arrives. The public methods turn a failed
 * exchange into an empty value, null or false.
 */
#include "platform/desktop/automation.h"

#include <cstdlib>

#include "platform/desktop/transport.h"
#include "platform/kernel/process.h"

namespace win::desk {
namespace {

// A step in a program may take its time (a capture of a big window, a busy loop).
constexpr int kCallTimeoutMs = 30000;

HWND AsHwnd(uint64_t v)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
}

uint64_t AsNumber(HWND h)
{
    return reinterpret_cast<uintptr_t>(h);
}

// Accepts decimal, or hexadecimal after 0x, and only if the whole text is a number: "0x1F" gives
// 31, "12ab" gives nothing. Zero is refused because it is the null handle, and a leading minus
// because strtoull would wrap "-5" to a huge value.
std::optional<uint64_t> ParseHandle(const std::string& s)
{
    if (s.empty())
        return std::nullopt;
    char* end = nullptr;
    // A bare "0x" is not taken as hexadecimal; read as decimal it stops at the x and is refused.
    bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    uint64_t v = std::strtoull(s.c_str(), &end, hex ? 16 : 10);
    if (*end || v == 0 || (!hex && s[0] == '-'))
        return std::nullopt;
    return v;
}

} // namespace

Automation::Automation(std::unique_ptr<Connection> conn) : conn_(std::move(conn)) {}
Automation::~Automation() = default;

// Returns null on failure, with the reason in `error`. The caller may pass null there; the text
// then goes to a local string, so the code below can write to `err` without asking.
std::unique_ptr<Automation> Automation::Connect(const std::string& path, bool start, std::string* error)
{
    std::string ignored;
    std::string& err = error ? *error : ignored;
    int fd = -1;
    if (path.empty()) {
        err = "no desktop (WIN_DESKTOP is none)";
        return nullptr;
    }
    if (start) {
        fd = ConnectOrStart(path, &err);
    } else {
        fd = ConnectSocket(path);
        if (fd < 0)
            err = "no desktop runs at " + path;
    }
    if (fd < 0)
        return nullptr;
    auto conn = std::make_unique<Connection>(fd);
    // Hello must be the first frame sent, and the first frame back must be a Welcome within 10
    // seconds; anything else gives the connection up.
    Frame h = Make(Kind::Hello);
    h.f[hello::Pid].n = GetCurrentProcessId();
    h.f[hello::Role].n = static_cast<uint32_t>(Role::Automation);
    h.f[hello::Name].s = "automation";
    Frame w;
    if (!conn->Send(h) || !conn->Read(w, 10000) || w.kind != Kind::Welcome) {
        err = "the desktop did not answer";
        return nullptr;
    }
    return std::unique_ptr<Automation>(new Automation(std::move(conn)));
}

std::optional<Frame> Automation::Exchange(Frame f, Kind answerKind, uint32_t id, int timeoutMs)
{
    if (!conn_->Send(f))
        return std::nullopt;
    Frame in;
    // If call 7 timed out, its late result may arrive while 8 is awaited; its number does not
    // match, so it is dropped. Each read is given the full `timeoutMs` again.
    while (conn_->Read(in, timeoutMs)) {
        // Only answers come to an automation client; an old one (a time-out) is skipped.
        if (in.kind == answerKind && in.U32(0) == id)
            return in;
    }
    return std::nullopt;
}

std::optional<Frame> Automation::Request(Ask what, uint64_t hwnd, const std::string& a, const std::string& b,
                                         uint32_t flags, uint32_t timeoutMs)
{
    Frame r = Make(Kind::Request);
    uint32_t id = ++nextId_;
    r.f[request::Id].n = id;
    r.f[request::What].n = static_cast<uint32_t>(what);
    r.f[request::Hwnd].n = hwnd;
    r.f[request::Flags].n = flags;
    r.f[request::TimeoutMs].n = timeoutMs;
    r.f[request::A].s = a;
    r.f[request::B].s = b;
    // This side waits 10 seconds longer than the limit sent in the frame, so an answer given just
    // at that limit still gets here: 5000 becomes 15000.
    return Exchange(std::move(r), Kind::Answer, id, static_cast<int>(timeoutMs) + 10000);
}

// No reply and a status other than Ok both come back as nullopt. Operations on a process pass a
// null window and a pid; those on a window pass a pid of 0.
std::optional<Frame> Automation::Call(Op op, HWND hwnd, DWORD pid, UINT msg, uint64_t wParam, int64_t lParam,
                                      const std::string& data)
{
    Frame c = Make(Kind::Call);
    uint32_t id = ++nextId_;
    c.f[call::Id].n = id;
    c.f[call::Op].n = static_cast<uint32_t>(op);
    c.f[call::Hwnd].n = AsNumber(hwnd);
    c.f[call::Pid].n = pid;
    c.f[call::Msg].n = msg;
    c.f[call::WParam].n = wParam;
    // The cast keeps the bits of a negative number: -1 travels as 64 set bits.
    c.f[call::LParam].n = static_cast<uint64_t>(lParam);
    c.f[call::Data].s = data;
    auto r = Exchange(std::move(c), Kind::Result, id, kCallTimeoutMs);
    if (!r || r->U32(result::Status) != static_cast<uint32_t>(Status::Ok))
        return std::nullopt;
    return r;
}

// A failed request gives an empty list, just as a desktop without windows does.
std::vector<WindowInfo> Automation::List(bool withControls)
{
    std::vector<WindowInfo> out;
    auto a = Request(Ask::List, 0, {}, {}, 0);
    if (!a)
        return out;
    auto list = DecodeList(a->Str(answer::Data));
    if (!list)
        return out;
    for (const WindowEntry& e : *list) {
        WindowInfo w;
        w.hwnd = AsHwnd(e.hwnd);
        w.owner = AsHwnd(e.owner);
        w.pid = e.pid;
        w.thread = e.thread;
        w.cls = e.cls;
        w.title = e.title;
        w.rect = RECT{e.left, e.top, e.right, e.bottom};
        w.visible = (e.flags & kVisible) != 0;
        w.enabled = (e.flags & kEnabled) != 0;
        // A window of this process would need the thread that waits here to describe
        // it: the registry's entry stands for it.
        if (withControls && e.pid != GetCurrentProcessId())
            if (auto d = Call(Op::Describe, w.hwnd, 0, 0, 0, 0))
                if (auto tree = DecodeTree(d->Str(result::Data)); tree && !tree->empty()) {
                    // The first entry describes the window itself and is fresher than the
                    // registry's, so it replaces those values. If the program does not answer or
                    // sends an empty tree, the window stays in the list with the registry's values
                    // and no controls.
                    const ControlEntry& top = tree->front();
                    w.rect = RECT{top.left, top.top, top.right, top.bottom};
                    w.visible = (top.flags & kVisible) != 0;
                    w.enabled = (top.flags & kEnabled) != 0;
                    for (size_t i = 1; i < tree->size(); ++i) {
                        // The tree is stored flat; the parent handle in each control keeps the
                        // nesting.
                        const ControlEntry& c = (*tree)[i];
                        w.controls.push_back(
                            ControlInfo{AsHwnd(c.hwnd), AsHwnd(c.parent), static_cast<int>(c.id), c.cls,
                                        c.text, RECT{c.left, c.top, c.right, c.bottom},
                                        (c.flags & kVisible) != 0, (c.flags & kEnabled) != 0, c.name, c.tag});
                    }
                }
        out.push_back(std::move(w));
    }
    return out;
}

HWND Automation::Resolve(const std::string& name)
{
    auto list = List(false);
    // A number counts as a handle only if a listed window has it. Otherwise the same text is still
    // tried as a class and a title, so a window titled "123" can be found.
    if (auto h = ParseHandle(name))
        for (const WindowInfo& w : list)
            if (AsNumber(w.hwnd) == *h)
                return w.hwnd;
    // The class goes first, so it wins when one window has the name as class and another as title.
    for (bool byClass : {true, false})
        if (auto a = Request(Ask::Find, 0, byClass ? name : "", byClass ? "" : name,
                             byClass ? kHasClass : kHasTitle))
            if (HWND h = AsHwnd(a->U64(answer::Value)))
                return h;
    return nullptr;
}

HWND Automation::Wait(const std::string& name, uint32_t timeoutMs, bool gone)
{
    if (!gone) {
        // Either the class or the title: one wait each would need two answers, so the
        // class is tried first and then a wait on the title takes the rest of the time.
        if (HWND h = Resolve(name))
            return h;
        // The two waits share the time without losing an odd millisecond: 5001 splits into 2500
        // and 2501.
        auto a = Request(Ask::Wait, 0, name, "", kHasClass, timeoutMs / 2);
        if (a && a->U64(answer::Value))
            return AsHwnd(a->U64(answer::Value));
        a = Request(Ask::Wait, 0, "", name, kHasTitle, timeoutMs - timeoutMs / 2);
        return a ? AsHwnd(a->U64(answer::Value)) : nullptr;
    }
    // Gone means that neither a class nor a title matches any more, so both waits must succeed.
    // Each one is given the full `timeoutMs`.
    for (uint32_t flags : {kHasClass, kHasTitle}) {
        bool cls = flags == kHasClass;
        auto a = Request(Ask::Wait, 0, cls ? name : "", cls ? "" : name, flags | kGone, timeoutMs);
        if (!a || !a->U64(answer::Value))
            return nullptr;
    }
    // There is no window left to return; this non-null value only says yes and must not be used as
    // a handle.
    return reinterpret_cast<HWND>(uintptr_t{1});
}

HWND Automation::Foreground()
{
    auto a = Request(Ask::Foreground, 0, {}, {}, 0);
    return a ? AsHwnd(a->U64(answer::Value)) : nullptr;
}

// Empty when the call fails and also when the program answers with a value of 0.
std::vector<uint8_t> Automation::Capture(HWND hwnd)
{
    auto r = Call(Op::Capture, hwnd, 0, 0, 0, 0);
    if (!r || r->I64(result::Value) == 0)
        return {};
    const std::string& s = r->Str(result::Data);
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool Automation::Mouse(HWND hwnd, MouseAction action, int x, int y, MouseButton button)
{
    // The action sits in the low eight bits and the button above them: action 2 with button 1
    // gives 0x102. Action values must stay below 256, or they would run into the button.
    const UINT what = static_cast<UINT>(action) | static_cast<UINT>(button) << 8;
    // x is widened as a signed number first, so a negative coordinate keeps its sign in the 64-bit
    // field; y goes in the signed field as it is.
    auto r = Call(Op::Mouse, hwnd, 0, what, static_cast<uint64_t>(int64_t{x}), y);
    return r && r->I64(result::Value) != 0;
}

bool Automation::Key(HWND hwnd, KeyAction action, UINT vk)
{
    auto r = Call(Op::Key, hwnd, 0, static_cast<UINT>(action), vk, 0);
    return r && r->I64(result::Value) != 0;
}

bool Automation::Type(HWND hwnd, const std::string& text)
{
    auto r = Call(Op::Type, hwnd, 0, 0, 0, 0, text);
    return r && r->I64(result::Value) != 0;
}

bool Automation::Activate(HWND hwnd)
{
    auto r = Call(Op::Activate, hwnd, 0, 0, 0, 0);
    return r && r->I64(result::Value) != 0;
}

bool Automation::Show(HWND hwnd, int cmdShow)
{
    // Unlike its neighbours, this reports only that the call went through; the value in the result
    // is not looked at.
    return Call(Op::Show, hwnd, 0, 0, static_cast<uint64_t>(cmdShow), 0).has_value();
}

bool Automation::AdvanceClock(DWORD pid, uint64_t ms)
{
    auto r = Call(Op::Clock, nullptr, pid, 0, ms, 0);
    return r && r->I64(result::Value) != 0;
}

// A failed call gives nullopt, so a caller can tell it from a log without entries.
std::optional<std::vector<LogEntry>> Automation::Log(DWORD pid, bool clear)
{
    auto r = Call(Op::Log, nullptr, pid, 0, clear ? 1 : 0, 0);
    if (!r)
        return std::nullopt;
    return DecodeLog(r->Str(result::Data));
}

} // namespace win::desk
