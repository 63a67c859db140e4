#include "platform/win/message.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/sync.h"
#include "platform/win/activation.h"
#include "platform/win/desktop_link.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace win {
namespace {

using detail::Find;
using detail::Queue;
using detail::S;
using detail::State;

const HWND kThreadOnly = reinterpret_cast<HWND>(-1);

bool InRange(UINT m, UINT lo, UINT hi)
{
    return (lo == 0 && hi == 0) || (m >= lo && m <= hi);
}

// With State::mu held.
bool MatchesWindow(HWND msgHwnd, HWND filter)
{
    if (!filter)
        return true;
    if (filter == kThreadOnly)
        return msgHwnd == nullptr;
    return msgHwnd == filter || IsChild(filter, msgHwnd);
}

// Where keyboard input goes as the thread takes it out: the thread's focus window, else
// its active window, else the window it was posted for. With State::mu held.
HWND KeyboardTargetLocked(const Queue& q, HWND postedFor)
{
    State& s = S();
    for (HWND h : {s.focus, s.active})
        if (detail::Window* w = Find(h); w && w->queue.get() == &q)
            return h;
    return postedFor;
}

MSG Stamp(MSG m)
{
    m.time = GetTickCount();
    POINT pt;
    GetCursorPos(&pt);
    m.pt = pt;
    return m;
}

// Handles what other threads have sent; true when there was anything. A message that
// arrives after the look stays queued, where the wait sees it.
bool ReceiveAnySent(Queue& q)
{
    {
        std::lock_guard g(q.mu);
        if (q.sent.empty())
            return false;
    }
    detail::ReceiveSentMessages(q);
    return true;
}

// The order of retrieval: sent messages, posted messages and input, WM_QUIT, WM_PAINT,
// WM_TIMER. Keyboard input is addressed as it is looked at, so the window filter sees
// where it goes now. Posted input for a disabled window (or one under a disabled
// parent) is dropped here, so a modal loop never hands its owner a click.
bool TakeMessage(Queue& q, MSG* out, HWND filter, UINT lo, UINT hi, bool remove, bool* receivedSent = nullptr)
{
    if (ReceiveAnySent(q) && receivedSent)
        *receivedSent = true;
    State& s = S();
    {
        std::lock_guard gs(s.mu);
        {
            std::lock_guard gq(q.mu);
            for (auto it = q.posted.begin(); it != q.posted.end();) {
                const HWND to = it->keyboard ? KeyboardTargetLocked(q, it->hwnd) : it->hwnd;
                if (!MatchesWindow(to, filter) || !InRange(it->message, lo, hi)) {
                    ++it;
                    continue;
                }
                if (to && detail::IsInputMessage(it->message)) {
                    detail::Window* w = Find(to);
                    if (!w || !detail::EnabledChain(*w)) {
                        it = q.posted.erase(it);
                        continue;
                    }
                }
                *out = *it;
                out->hwnd = to;
                if (remove) {
                    q.posted.erase(it);
                    detail::NoteInputMessage(*out);
                }
                q.last = *out;
                return true;
            }
            if (q.quit && InRange(WM_QUIT, lo, hi)) {
                *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount(), s.cursorPos};
                if (remove)
                    q.quit = false;
                return true;
            }
        }
        if (q.paintCount > 0 && InRange(WM_PAINT, lo, hi)) {
            // Top-level windows first, then their children, front to back.
            std::vector<HWND> order(s.topLevels.begin(), s.topLevels.end());
            for (size_t i = 0; i < order.size(); ++i) {
                detail::Window* w = Find(order[i]);
                if (!w || w->queue.get() != &q)
                    continue;
                if (w->hasUpdate && detail::VisibleChain(*w) && MatchesWindow(w->hwnd, filter)) {
                    *out = MSG{w->hwnd, WM_PAINT, 0, 0, GetTickCount(), s.cursorPos};
                    q.last = *out;
                    return true;
                }
                if (w->style & WS_VISIBLE)
                    order.insert(order.end(), w->children.begin(), w->children.end());
            }
        }
    }
    if (InRange(WM_TIMER, lo, hi)) {
        std::lock_guard gq(q.mu);
        if (detail::TakeDueTimer(q, filter, remove, out)) {
            out->time = GetTickCount();
            out->pt = s.cursorPos;
            q.last = *out;
            return true;
        }
    }
    return false;
}

// How long after another program's last sent message a wait still spins before it sleeps.
constexpr int kConversationMs = 5;

// q.mu held.
bool HasWork(Queue& q, uint64_t paintGen)
{
    return !q.posted.empty() || !q.sent.empty() || q.quit || q.paintGen != paintGen ||
           detail::NextTimerDue(q) <= clock::NowMs();
}

// Sleeps until something may be retrievable: a post, a send, WM_QUIT, a new
// invalidation or a timer's deadline.
void WaitForWork(Queue& q, uint64_t paintGen, uint64_t deadline = clock::kForever)
{
    Backend& b = CurrentBackend();
    if (b.DrivesThisThread()) {
        for (;;) {
            b.Pump();
            uint64_t due;
            {
                std::lock_guard g(q.mu);
                if (HasWork(q, paintGen) || clock::NowMs() >= deadline)
                    return;
                due = std::min(detail::NextTimerDue(q), deadline);
            }
            uint64_t now = clock::NowMs();
            uint64_t timeout = due == clock::kForever ? 100 : (due > now ? due - now : 0);
            // The virtual clock moves by Advance from elsewhere; look again soon.
            if (clock::IsVirtual() && timeout > 5)
                timeout = 5;
            b.Wait(timeout);
        }
    }
    std::unique_lock lk(q.mu);
    // While another program talks to this one, its next message often follows within
    // microseconds (the next call of the conversation); a short spin before sleeping saves
    // the cost of a wake-up. A program left alone sleeps at once.
    const auto now = std::chrono::steady_clock::now();
    const bool talking = now - q.lastForeignSent < std::chrono::milliseconds(kConversationMs);
    for (auto until = now + std::chrono::microseconds(talking ? 100 : 0);
         !HasWork(q, paintGen) && std::chrono::steady_clock::now() < until;) {
        lk.unlock();
        std::this_thread::yield();
        lk.lock();
    }
    while (!HasWork(q, paintGen) && clock::NowMs() < deadline) {
        uint64_t due = std::min(detail::NextTimerDue(q), deadline);
        clock::WaitUntil(lk, q.cv, due, [&] {
            return !q.posted.empty() || !q.sent.empty() || q.quit || q.paintGen != paintGen;
        });
    }
}

LRESULT CallProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard g(S().mu);
        if (detail::Window* w = Find(hwnd))
            proc = w->proc;
    }
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

} // namespace

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    const auto& q = detail::CurrentQueue();
    CurrentBackend().Pump();
    MSG m;
    if (!TakeMessage(*q, &m, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0))
        return FALSE;
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax)
{
    if (hwnd && hwnd != kThreadOnly && !IsWindow(hwnd))
        return -1;
    const auto& q = detail::CurrentQueue();
    MSG m;
    for (;;) {
        uint64_t gen = q->paintGen;
        CurrentBackend().Pump();
        if (TakeMessage(*q, &m, hwnd, filterMin, filterMax, true))
            break;
        detail::PresentBeforeBlocking();
        WaitForWork(*q, gen);
    }
    if (msg)
        *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

namespace detail {
bool WaitMessageUntil(uint64_t deadlineMs)
{
    const auto& q = detail::CurrentQueue();
    uint64_t gen = q->paintGen;
    MSG m;
    CurrentBackend().Pump();
    // A sent message handled here may be the one the caller waits for (a click that
    // ends a dialog): the caller looks at its condition again before anyone sleeps.
    bool receivedSent = false;
    if (!TakeMessage(*q, &m, nullptr, 0, 0, false, &receivedSent) && !receivedSent) {
        detail::PresentBeforeBlocking();
        WaitForWork(*q, gen, deadlineMs);
    }
    detail::ReceiveSentMessages(*q);
    return true;
}
} // namespace detail

BOOL WaitMessage()
{
    detail::WaitMessageUntil(clock::kForever);
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask)
{
    if (count != 0 || handles || waitAll || wakeMask != QS_ALLINPUT)
        return WAIT_FAILED;
    const uint64_t deadline = milliseconds == INFINITE ? clock::kForever : clock::NowMs() + milliseconds;
    detail::WaitMessageUntil(deadline);
    if (PeekMessage(nullptr, nullptr, 0, 0, PM_NOREMOVE) || clock::NowMs() < deadline)
        return WAIT_OBJECT_0 + count;
    return WAIT_TIMEOUT;
}

BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    UINT ch = detail::CharForKey(static_cast<UINT>(msg->wParam), shift, caps, ctrl);
    if (!ch)
        return FALSE;
    UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    const auto& q = detail::CurrentQueue();
    {
        std::lock_guard g(q->mu);
        // The character comes next, before anything posted after the key.
        q->posted.push_front(MSG{msg->hwnd, charMsg, ch, msg->lParam, msg->time, msg->pt});
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    uint64_t beginPaints = 0;
    if (msg->message == WM_PAINT) {
        std::lock_guard g(S().mu);
        if (detail::Window* w = Find(msg->hwnd))
            beginPaints = w->beginPaints;
    }
    LRESULT r = CallProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A procedure that painted nothing must not be asked again and again; what one
        // that painted invalidated meanwhile (a scroll bar shown or hidden) is painted next.
        std::lock_guard g(S().mu);
        if (detail::Window* w = Find(msg->hwnd); w && w->hasUpdate && w->beginPaints == beginPaints)
            detail::ValidateLocked(*w, nullptr);
    }
    return r;
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!hwnd)
        return PostThreadMessage(GetQueueThreadId(), msg, wParam, lParam);
    State& s = S();
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            std::lock_guard g(s.mu);
            tops = s.topLevels;
        }
        for (HWND h : tops)
            PostMessage(h, msg, wParam, lParam);
        return TRUE;
    }
    if (detail::IsForeign(hwnd))
        return detail::DesktopPostMessage(hwnd, msg, wParam, lParam);
    std::shared_ptr<Queue> q;
    {
        std::lock_guard g(s.mu);
        detail::Window* w = Find(hwnd);
        if (!w)
            return FALSE;
        // Input for a disabled window is refused.
        if (detail::IsInputMessage(msg) && !detail::EnabledChain(*w))
            return FALSE;
        q = w->queue;
    }
    detail::PostToQueue(*q, Stamp(MSG{hwnd, msg, wParam, lParam, 0, {}}));
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto q = detail::QueueOfThread(threadId);
    if (!q)
        return FALSE;
    detail::PostToQueue(*q, Stamp(MSG{nullptr, msg, wParam, lParam, 0, {}}));
    return TRUE;
}

void PostQuitMessage(int exitCode)
{
    const auto& q = detail::CurrentQueue();
    {
        std::lock_guard g(q->mu);
        q->quit = true;
        q->quitCode = exitCode;
    }
    detail::WakeQueue(*q);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    State& s = S();
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> tops;
        {
            std::lock_guard g(s.mu);
            tops = s.topLevels;
        }
        for (HWND h : tops)
            SendMessage(h, msg, wParam, lParam);
        return 0;
    }
    if (detail::IsForeign(hwnd))
        return detail::DesktopSendMessage(hwnd, msg, wParam, lParam, 0, nullptr);
    const auto& me = detail::CurrentQueue();
    WNDPROC proc = nullptr;
    std::shared_ptr<Queue> target;
    {
        std::lock_guard g(s.mu);
        detail::Window* w = Find(hwnd);
        if (!w)
            return 0;
        proc = w->proc;
        target = w->queue;
    }
    if (target == me)
        return proc ? proc(hwnd, msg, wParam, lParam) : 0;

    // Another thread's window: the call waits for that thread to handle it, and
    // handles what others send to this thread meanwhile.
    auto sm = std::make_shared<detail::SentMessage>();
    sm->hwnd = hwnd;
    sm->msg = msg;
    sm->wParam = wParam;
    sm->lParam = lParam;
    sm->sender = me;
    {
        std::lock_guard g(target->mu);
        if (!target->alive)
            return 0;
        target->sent.push_back(sm);
    }
    detail::WakeQueue(*target);
    detail::PresentBeforeBlocking();
    std::unique_lock lk(me->mu);
    while (!sm->done) {
        if (!me->sent.empty()) {
            lk.unlock();
            detail::ReceiveSentMessages(*me);
            lk.lock();
            continue;
        }
        me->cv.wait(lk);
    }
    return sm->result;
}

BOOL InSendMessage()
{
    return detail::CurrentQueue()->receiving > 0 ? TRUE : FALSE;
}

BOOL ReplyMessage(LRESULT result)
{
    const auto& q = detail::CurrentQueue();
    auto m = q->current;
    if (!m || m->done)
        return FALSE;
    detail::CompleteSent(*m, result);
    return TRUE;
}

DWORD GetMessageTime()
{
    return detail::CurrentQueue()->last.time;
}

DWORD GetMessagePos()
{
    const MSG& m = detail::CurrentQueue()->last;
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y)));
}

namespace detail {

// Registered message numbers, one per name without regard to case, from 0xC000 up:
// the desktop's table, shared by its processes; this process's own without a desktop.
UINT AtomForName(const std::string& name)
{
    if (UINT atom = 0; DesktopAtom(name, &atom))
        return atom;
    static std::mutex mu;
    static std::map<std::string, UINT> atoms;
    static UINT next = 0xC000;
    std::string key;
    for (char c : name)
        key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::lock_guard g(mu);
    auto [it, added] = atoms.emplace(key, next);
    if (added) {
        if (next == 0xFFFF) {
            atoms.erase(it);
            return 0;
        }
        ++next;
    }
    return it->second;
}

} // namespace detail

UINT RegisterWindowMessage(LPCSTR name)
{
    if (!name || !*name)
        return 0;
    return detail::AtomForName(name);
}

} // namespace win
