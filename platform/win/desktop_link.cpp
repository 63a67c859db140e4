/*
 * Passes the layer's desktop calls to the installed hooks, or to a default that does nothing, and
 * gives the desktop client its access to windows, queues and activation. Work for a window's
 * thread is queued there as a sent message carrying a task. A call to another process is a
 * ForeignCall: it is made on the calling thread, finished from any thread, then waited for and
 * read. While waiting, the caller keeps handling messages sent to it, so a call that comes back to
 * it meanwhile can be answered.
 */
#include "platform/win/desktop_link.h"

#include <thread>

#include "platform/win/activation.h"
#include "platform/win/backend.h"
#include "platform/win/desktop.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/user_constants.h"

namespace win {
namespace detail {
namespace {

DesktopHooks gNoDesktop;
// Set before main by the desktop client's static initialiser, read afterwards.
constinit DesktopHooks* gHooks = nullptr;

DesktopHooks& Hooks()
{
    return gHooks ? *gHooks : gNoDesktop;
}

} // namespace

// The answer without a desktop: marking the call undelivered keeps the 0 from being taken for a
// receiver's result.
LRESULT DesktopHooks::SendMessage(HWND, UINT, WPARAM, LPARAM, UINT, bool* delivered)
{
    if (delivered)
        *delivered = false;
    return 0;
}

void SetDesktopHooks(DesktopHooks* hooks)
{
    // Only the pointer is kept, with no lock. Since gHooks is constant-initialised, a static
    // initialiser elsewhere can call this in any order without its value being overwritten later.
    gHooks = hooks;
}

void DesktopWindowChanged(HWND top)
{
    Hooks().WindowChanged(top);
}

void DesktopWindowGone(HWND hwnd)
{
    Hooks().WindowGone(hwnd);
}

bool DesktopAtom(const std::string& name, UINT* atom)
{
    return Hooks().Atom(name, atom);
}

bool DesktopFindWindow(LPCSTR className, LPCSTR windowName, HWND* found)
{
    return Hooks().FindWindow(className, windowName, found);
}

bool DesktopWindowInfo(HWND hwnd, DWORD* threadId, DWORD* processId)
{
    return Hooks().WindowInfo(hwnd, threadId, processId);
}

HWND DesktopForegroundWindow()
{
    return Hooks().ForegroundWindow();
}

LRESULT DesktopSendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT timeoutMs, bool* delivered)
{
    return Hooks().SendMessage(hwnd, msg, wParam, lParam, timeoutMs, delivered);
}

BOOL DesktopPostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return Hooks().PostMessage(hwnd, msg, wParam, lParam);
}

BOOL DesktopShowWindow(HWND hwnd, int cmdShow)
{
    return Hooks().ShowWindow(hwnd, cmdShow);
}

BOOL DesktopSetForegroundWindow(HWND hwnd)
{
    return Hooks().SetForegroundWindow(hwnd);
}

DWORD DesktopActivating(HWND top)
{
    return Hooks().Activating(top);
}

void DesktopDeactivated()
{
    Hooks().Deactivated();
}

uint32_t ProcessPart()
{
    return S().processPart;
}

bool FactsOfTopLevel(HWND top, TopLevelFacts* out)
{
    std::lock_guard g(S().mu);
    Window* w = Find(top);
    // For a child or a vanished window out stays untouched.
    if (!w || w->parent)
        return false;
    out->owner = w->owner;
    out->threadId = w->queue->threadId;
    out->visible = (w->style & WS_VISIBLE) != 0;
    out->enabled = (w->style & WS_DISABLED) == 0;
    out->rect = w->rect;
    out->cls = w->cls->name;
    out->title = w->text;
    return true;
}

std::vector<HWND> TopLevelWindows()
{
    std::lock_guard g(S().mu);
    return S().topLevels;
}

HWND TopLevelWindowOf(HWND hwnd)
{
    std::lock_guard g(S().mu);
    return TopLevelOf(hwnd);
}

std::vector<TreeEntry> WindowTree(HWND top)
{
    std::vector<TreeEntry> out;
    std::lock_guard g(S().mu);
    Window* t = Find(top);
    if (!t)
        return out;
    POINT origin = ClientOriginOnScreen(*t);
    std::vector<HWND> order{top};
    // The list grows while it is walked, so parents come out before their children, level by
    // level. The index stays valid when push_back moves the storage; an iterator would not.
    for (size_t i = 0; i < order.size(); ++i) {
        Window* w = Find(order[i]);
        if (!w)
            continue;
        TreeEntry e;
        e.hwnd = w->hwnd;
        e.parent = w->parent;
        e.id = w->id;
        e.visible = VisibleChain(*w);
        e.enabled = EnabledChain(*w);
        if (i == 0) {
            e.rect = w->rect;
        } else {
            // Steps back from the child's client origin over its margins to its outer corner, then
            // makes that relative to the top-level client area. With origins 152 and 100 and a
            // left margin of 2, left is 152 - 2 - 100 = 50; a width of 80 puts right at 130.
            POINT o = ClientOriginOnScreen(*w);
            RECT m = NonClientMargins(w->style, w->exStyle, false);
            e.rect.left = o.x - m.left - origin.x;
            e.rect.top = o.y - m.top - origin.y;
            e.rect.right = e.rect.left + (w->rect.right - w->rect.left);
            e.rect.bottom = e.rect.top + (w->rect.bottom - w->rect.top);
        }
        e.cls = w->cls->name;
        e.text = w->text;
        out.push_back(std::move(e));
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            order.push_back(*it);
    }
    return out;
}

bool RunOnWindowThread(HWND hwnd, std::function<LRESULT()> task, std::function<void(LRESULT)> reply)
{
    std::shared_ptr<Queue> q;
    {
        // The shared pointer keeps the queue alive after this lock is released, so the state lock
        // and the queue lock are not held together.
        std::lock_guard g(S().mu);
        if (Window* w = Find(hwnd))
            q = w->queue;
    }
    if (!q)
        return false;
    auto sm = std::make_shared<SentMessage>();
    sm->hwnd = hwnd;
    sm->task = std::move(task);
    sm->reply = std::move(reply);
    {
        std::lock_guard g(q->mu);
        // The thread may have ended since the lookup. Testing alive under the same lock as the
        // push keeps the task out of a queue already marked dead. True means queued, not yet run.
        if (!q->alive)
            return false;
        q->sent.push_back(sm);
        q->lastForeignSent = std::chrono::steady_clock::now();
    }
    WakeQueue(*q);
    return true;
}

void DeactivateForOtherProcess(DWORD otherThread)
{
    HWND active;
    {
        std::lock_guard g(S().mu);
        active = S().appActive ? S().active : nullptr;
        // With nothing active, the front window's thread still gets the task, which reads
        // appActive again when it runs, because activation can change between queueing and
        // running.
        if (!active && !S().topLevels.empty())
            active = S().topLevels.front();
    }
    if (!active)
        return;
    RunOnWindowThread(
        active,
        [otherThread] {
            bool was;
            {
                std::lock_guard g(S().mu);
                was = S().appActive;
            }
            if (was)
                ActivateTopLevel(nullptr, WA_ACTIVE, otherThread, true);
            return LRESULT{0};
        },
        [](LRESULT) {});
}

// The queue's lock guards the answer fields in sm. The ForeignCall must outlive any Finish, which
// writes into this state.
struct ForeignCall::State {
    std::shared_ptr<Queue> me;
    SentMessage sm;
};

ForeignCall::ForeignCall(HWND hwnd, UINT msg) : state_(std::make_unique<State>())
{
    // Wait sleeps on this queue's condition variable, so the constructor has to run on the thread
    // that will wait.
    state_->me = CurrentQueue();
    state_->sm.hwnd = hwnd;
    state_->sm.msg = msg;
    state_->sm.sender = state_->me;
}

ForeignCall::~ForeignCall() = default;

// Stores the answer under the lock that Wait holds when it tests done, so the wake-up cannot be
// lost. Finish(false, 7) stores status 1 and result 0, and Result then reports not handled and
// returns 0.
void ForeignCall::Finish(bool handled, LRESULT value)
{
    Queue& q = *state_->me;
    {
        std::lock_guard g(q.mu);
        state_->sm.wParam = handled ? 0 : 1; // wParam holds the status here
        state_->sm.result = handled ? value : 0;
        state_->sm.done = true;
    }
    q.cv.notify_all();
}

void ForeignCall::Wait(Clock::time_point deadline, std::chrono::microseconds spin,
                       const std::function<bool()>& poll)
{
    PresentBeforeBlocking();
    Queue& me = *state_->me;
    const SentMessage& sm = state_->sm;
    // The answer usually comes within tens of microseconds: look for it before
    // sleeping, and again after each message sent to us meanwhile.
    auto spinFrom = [&] { return std::min(deadline, Clock::now() + spin); };
    // Capped by the deadline: with 20 microseconds left and a spin of 50, spinning ends after 20.
    auto spinUntil = spinFrom();
    std::unique_lock lk(me.mu);
    while (!sm.done) {
        if (!me.sent.empty()) {
            // Released while messages are handled or poll runs, so Finish and other senders can
            // take the lock; done is tested again once it is held.
            lk.unlock();
            ReceiveSentMessages(me);
            spinUntil = spinFrom();
            lk.lock();
            continue;
        }
        if (Clock::now() < spinUntil) {
            lk.unlock();
            if (!poll())
                std::this_thread::yield();
            lk.lock();
            continue;
        }
        // A time-out ends the wait only if neither the answer nor a sent message arrived at the
        // last moment. A message found then is handled first, even past the deadline.
        if (me.cv.wait_until(lk, deadline) == std::cv_status::timeout && !sm.done && me.sent.empty())
            break;
    }
}

LRESULT ForeignCall::Result(bool* handled) const
{
    std::lock_guard g(state_->me->mu);
    // An unfinished call leaves *handled unchanged, so the caller needs to give it a value
    // beforehand.
    if (!state_->sm.done)
        return 0;
    if (handled)
        *handled = state_->sm.wParam == 0;
    return state_->sm.result;
}

} // namespace detail

BOOL GetMessageSender(HWND* window, DWORD* processId)
{
    // When the desktop knows no sender, the answer is this process with a null window. Both paths
    // return TRUE.
    if (detail::Hooks().MessageSender(window, processId))
        return TRUE;
    if (window)
        *window = nullptr;
    if (processId)
        *processId = detail::S().processPart;
    return TRUE;
}

} // namespace win
