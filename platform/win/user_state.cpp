/*
 * Holds the process-wide window state and the helpers the rest of the window layer builds on. S()
 * sets that state up once, with the screen size, the backend and the process-end and present
 * hooks, and returns the same object from then on. CurrentQueue() gives a thread its own message
 * queue, which is retired together with the thread's windows when the thread ends. State::mu
 * guards the window and queue tables, and a queue's own mutex guards its messages. Find takes no
 * lock, and window procedures are called with neither mutex held.
 */
#include "platform/win/internal/user_state.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/clock.h"
#include "platform/kernel/process_end.h"
#include "platform/kernel/thread.h"
#include "platform/win/dc_registry.h"
#include "platform/win/desktop_link.h"

namespace win::detail {
namespace {

void ReadScreenSize(State& s)
{
    // WIN_SCREEN=WxH; anything unreadable keeps 1024x768.
    const char* env = std::getenv("WIN_SCREEN");
    if (!env)
        return;
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // A count of exactly 3 means nothing follows the height: "800x600" passes, while "800x600a"
    // also fills rest, gives 4 and is refused.
    if (std::sscanf(env, "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 320 &&
        h >= 200 && w <= 16384 && h <= 16384) {
        s.screenW = w;
        s.screenH = h;
    } else {
        std::fprintf(stderr, "win: WIN_SCREEN=\"%s\" is not WxH; using %dx%d\n", env, s.screenW, s.screenH);
    }
}

// Nothing to show and no events of its own: waits go through the queues' condition
// variables, and input comes from platform/win/synthetic_input.h.
class HeadlessBackend final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    bool HasScreen() const override { return false; }
};

// Set at start-up, before any window exists.
constinit BackendMaker gDisplayMaker = nullptr;

// An unknown WIN_BACKEND value counts as unset, so DISPLAY or WAYLAND_DISPLAY decides. Asking for
// "sdl" skips that check, but with no maker, or when the maker returns null, the result is still
// headless.
std::unique_ptr<Backend> ChooseBackend()
{
    const char* want = std::getenv("WIN_BACKEND");
    bool headless = want && std::strcmp(want, "headless") == 0;
    bool sdl = want && std::strcmp(want, "sdl") == 0;
    if (!headless && !sdl)
        headless = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
    if (!headless && gDisplayMaker) {
        if (auto b = gDisplayMaker())
            return b;
        // A program's entry says so itself ("no display: ...") and ends.
    }
    return std::make_unique<HeadlessBackend>();
}

DWORD ThisThreadId()
{
    return GetCurrentThreadId();
}

void RetireQueue(const std::shared_ptr<Queue>& q);

struct QueueHolder {
    std::shared_ptr<Queue> q;
    ~QueueHolder()
    {
        if (q)
            RetireQueue(q);
    }
};
thread_local QueueHolder tQueue;

// A thread that ends takes its windows with it; whoever waits on it gets 0.
void RetireQueue(const std::shared_ptr<Queue>& q)
{
    State& s = S();
    // Handles are gathered under the lock and reported after it, so the backend and the desktop
    // link are called without State::mu.
    std::vector<HWND> gone;
    {
        std::lock_guard g(s.mu);
        for (auto it = s.windows.begin(); it != s.windows.end();) {
            if (it->second->queue == q) {
                HWND h = it->second->hwnd;
                gone.push_back(h);
                std::erase(s.topLevels, h);
                if (s.active == h)
                    s.active = nullptr;
                if (s.focus == h)
                    s.focus = nullptr;
                if (s.capture == h)
                    s.capture = nullptr;
                it = s.windows.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& [h, w] : s.windows)
            std::erase_if(w->children,
                          [&](HWND c) { return !s.windows.count(reinterpret_cast<uintptr_t>(c)); });
        s.queues.erase(q->threadId);
    }
    for (HWND h : gone) {
        s.backend->WindowDestroyed(h);
        DesktopWindowGone(h);
    }
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard g(q->mu);
        // From here on PostToQueue drops new messages. Swapping the list out lets the waiting
        // senders be answered without holding this mutex.
        q->alive = false;
        pending.swap(q->sent);
    }
    for (auto& m : pending)
        CompleteSent(*m, 0);
}

} // namespace

void CompleteSent(SentMessage& m, LRESULT result)
{
    if (m.reply) {
        // Only the receiving thread completes a message from another process.
        if (!m.done) {
            m.done = true;
            m.result = result;
            m.reply(result);
        }
        return;
    }
    // The copy keeps the sender's queue alive through notify_all. Setting done under its mutex
    // keeps a sender that is just about to wait from missing the wake-up.
    std::shared_ptr<Queue> sender = m.sender;
    {
        std::lock_guard g(sender->mu);
        m.result = result;
        m.done = true;
    }
    sender->cv.notify_all();
}

State& S()
{
    static State s;
    static std::once_flag once;
    // The set-up works on s directly, because a call to S() from inside it would wait on its own
    // call_once. A display maker therefore has to be registered before the first call to S().
    std::call_once(once, [] {
        s.processPart = static_cast<uint32_t>(::getpid());
        ReadScreenSize(s);
        s.cursorPos = POINT{s.screenW / 2, s.screenH / 2};
        s.backend = ChooseBackend();
        // The first layer to start ends last: the window system goes after every layer
        // that was built on it.
        AtProcessEnd([] { S().backend->End(); });
        clock::SetBeforeSleepHook(&PresentBeforeBlocking);
        SetPresentHook([] { PresentBeforeBlocking(); });
    });
    return s;
}

const std::shared_ptr<Queue>& CurrentQueue()
{
    // The first call on a thread registers its queue. The thread-local and the thread's windows
    // own it; the table holds a weak reference, which QueueOfThread has to lock.
    if (!tQueue.q) {
        auto q = std::make_shared<Queue>();
        q->threadId = ThisThreadId();
        q->thread = std::this_thread::get_id();
        State& s = S();
        std::lock_guard g(s.mu);
        s.queues[q->threadId] = q;
        tQueue.q = std::move(q);
    }
    return tQueue.q;
}

std::shared_ptr<Queue> QueueOfThread(DWORD threadId)
{
    State& s = S();
    std::lock_guard g(s.mu);
    auto it = s.queues.find(threadId);
    return it == s.queues.end() ? nullptr : it->second.lock();
}

Window* Find(HWND hwnd)
{
    if (!hwnd)
        return nullptr;
    State& s = S();
    auto it = s.windows.find(reinterpret_cast<uintptr_t>(hwnd));
    return it == s.windows.end() ? nullptr : it->second.get();
}

// Expects State::mu to be held. A parent that no longer resolves ends the walk and the last window
// found is returned; an unknown handle gives null.
HWND TopLevelOf(HWND hwnd)
{
    Window* w = Find(hwnd);
    while (w && w->parent) {
        Window* p = Find(w->parent);
        if (!p)
            break;
        w = p;
    }
    return w ? w->hwnd : nullptr;
}

bool EnabledChain(const Window& w)
{
    for (const Window* p = &w; p; p = p->parent ? Find(p->parent) : nullptr)
        if (p->style & WS_DISABLED)
            return false;
    return true;
}

bool VisibleChain(const Window& w)
{
    for (const Window* p = &w; p; p = p->parent ? Find(p->parent) : nullptr)
        if (!(p->style & WS_VISIBLE))
            return false;
    return true;
}

// Returns the border widths as left, top, right, bottom. A thick frame with caption and menu gives
// 4, 4 + 19 + 19 = 42, 4, 4.
RECT NonClientMargins(DWORD style, DWORD exStyle, bool menu)
{
    int frame = 0;
    if (style & WS_THICKFRAME)
        frame = 4;
    else if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        frame = 3;
    else if (style & WS_BORDER)
        frame = 1;
    if (exStyle & WS_EX_CLIENTEDGE)
        frame += 2;
    else if (exStyle & WS_EX_STATICEDGE)
        frame += 1;
    int top = frame;
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a plain border gets
    // no caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        top += 19;
    if (menu)
        top += 19;
    return RECT{frame, top, frame, frame};
}

bool FrameBarLocked(const Window& w, int bar)
{
    // bar is 0 for horizontal and 1 for vertical. Bars take frame space just on child windows
    // whose class does not set barsInClient.
    if (!w.parent || (w.cls && w.cls->barsInClient))
        return false;
    return (w.style & (bar == 0 ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

RECT ClientRectOf(const Window& w)
{
    if (w.minimized)
        return RECT{};
    RECT m = NonClientMargins(w.style, w.exStyle, w.menu != nullptr && !w.parent);
    LONG cw = (w.rect.right - w.rect.left) - m.left - m.right;
    LONG ch = (w.rect.bottom - w.rect.top) - m.top - m.bottom;
    if (FrameBarLocked(w, 1))
        cw -= kScrollBarSize;
    if (FrameBarLocked(w, 0))
        ch -= kScrollBarSize;
    // A 400x300 top-level window with thick frame, caption and menu has a 392x254 client area. A
    // rectangle smaller than its margins gives 0, not a negative size.
    return RECT{0, 0, cw < 0 ? 0 : cw, ch < 0 ? 0 : ch};
}

RECT FrameBarRect(const Window& w, int bar)
{
    if (!FrameBarLocked(w, bar))
        return RECT{};
    RECT c = ClientRectOf(w);
    if (bar == 1)
        return RECT{c.right, 0, c.right + kScrollBarSize, c.bottom};
    return RECT{0, c.bottom, c.right, c.bottom + kScrollBarSize};
}

POINT ClientOriginOnScreen(const Window& w)
{
    RECT m = NonClientMargins(w.style, w.exStyle, w.menu != nullptr && !w.parent);
    POINT p{w.rect.left + m.left, w.rect.top + m.top};
    // A child's rect is relative to its parent's client area. With a parent origin of (104, 73), a
    // child at (10, 10) with a 1-pixel border starts at (115, 84).
    if (w.parent)
        if (Window* parent = Find(w.parent)) {
            POINT o = ClientOriginOnScreen(*parent);
            p.x += o.x;
            p.y += o.y;
        }
    return p;
}

HWND NewHandleLocked()
{
    State& s = S();
    return MakeHandle<HWND>(s.processPart, s.nextSerial++);
}

void WakeQueue(Queue& q)
{
    // The owner may be waiting on the condition variable or inside the backend's own event wait,
    // so both are woken.
    q.cv.notify_all();
    Backend& b = *S().backend;
    b.Wake();
}

void PostToQueue(Queue& q, const MSG& msg, bool fromKeyboard)
{
    {
        std::lock_guard g(q.mu);
        if (!q.alive)
            return;
        q.posted.emplace_back(msg, fromKeyboard);
    }
    WakeQueue(q);
}

void ReceiveSentMessages(Queue& q)
{
    // Messages are taken one at a time with the mutex released in between, because a handler can
    // receive further ones through a nested call.
    for (;;) {
        std::shared_ptr<SentMessage> m;
        {
            std::lock_guard g(q.mu);
            if (q.sent.empty())
                return;
            m = std::move(q.sent.front());
            q.sent.pop_front();
        }
        WNDPROC proc = nullptr;
        if (!m->task) {
            State& s = S();
            std::lock_guard g(s.mu);
            // The procedure is looked up on receipt, so one replaced after sending is honoured. A
            // window destroyed meanwhile leaves it null and the sender gets 0.
            if (Window* w = Find(m->hwnd))
                proc = w->proc;
        }
        LRESULT r = 0;
        if (m->task) {
            // Saving the outer message lets nested receives unwind to the one being handled before
            // them.
            auto outer = q.current;
            q.current = m;
            ++q.receiving;
            r = m->task();
            --q.receiving;
            q.current = outer;
        } else if (proc) {
            auto outer = q.current;
            q.current = m;
            ++q.receiving;
            r = proc(m->hwnd, m->msg, m->wParam, m->lParam);
            --q.receiving;
            q.current = outer;
        }
        // The handler may have completed the message early; completing it again would overwrite
        // that result.
        if (!m->done)
            CompleteSent(*m, r);
    }
}

} // namespace win::detail

namespace win {

Backend& CurrentBackend()
{
    return *detail::S().backend;
}

DWORD GetQueueThreadId()
{
    return detail::CurrentQueue()->threadId;
}

namespace detail {
void SetDisplayBackendMaker(BackendMaker make)
{
    gDisplayMaker = make;
}

bool ViewOfTopLevel(HWND top, TopLevelView* out)
{
    State& s = S();
    std::lock_guard g(s.mu);
    Window* w = Find(top);
    if (!w || w->parent || w->destroying)
        return false;
    out->thread = w->queue->thread;
    out->style = w->style;
    out->minimized = w->minimized;
    out->menu = w->menu != nullptr;
    out->title = w->text;
    out->clientOrigin = ClientOriginOnScreen(*w);
    RECT c = ClientRectOf(*w);
    out->clientWidth = c.right;
    out->clientHeight = c.bottom;
    return true;
}

void PresentBeforeBlocking()
{
    Backend& b = CurrentBackend();
    // The hooks can fire on whichever thread is about to block, and presenting belongs to the
    // thread the backend drives.
    if (b.DrivesThisThread())
        b.Present();
}
} // namespace detail

} // namespace win
