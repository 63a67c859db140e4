/*
 * Lets a call that must wait do so without freezing its thread: BlockingWait alternates between
 * the thread's hook and short looks at whatever is awaited. Hook, blocking flag and cancel flag
 * are kept per thread, so one thread's wait does not affect another's; the timeout is shared by
 * all. Network calls begin with CheckCall, which refuses them while the same thread is already
 * waiting, and take their time limit from SafetyDeadline.
 */
#include "platform/net/net_internal.h"

#include <atomic>
#include <cstdlib>

#include "platform/kernel/clock.h"

namespace win {
namespace net::detail {
namespace {

struct ThreadState {
    FARPROC hook = nullptr; // null: the default hook
    bool blocking = false;
    bool cancelled = false;
};
thread_local ThreadState tState;

// A hook that keeps finding work is still stopped now and then, so a cancel or a
// finished call is seen.
constexpr int kHookRoundsPerLook = 64;
// How long one look at the socket waits before the hook runs again: posted messages
// and timers are served at least this often.
constexpr int kLookMs = 10;

uint64_t InitialTimeout()
{
    // The whole value must be a number: "500" is used, while "500ms" falls back to 120,000 ms.
    if (const char* env = std::getenv("WIN_NET_TIMEOUT")) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(env, &end, 10);
        if (end != env && *end == '\0')
            return v;
    }
    return 120'000;
}

std::atomic<uint64_t>& TimeoutSetting()
{
    // Set up on first use, so the environment is read once; later changes come through
    // SetBlockingTimeout.
    static std::atomic<uint64_t> ms{InitialTimeout()};
    return ms;
}

} // namespace

int CheckCall()
{
    if (!Started())
        return WSANOTINITIALISED;
    // True when a hook calls back into the network layer during a wait.
    if (tState.blocking)
        return WSAEINPROGRESS;
    return 0;
}

uint64_t SafetyDeadline()
{
    // Read once, so a change from another thread cannot come between the test and the sum. A
    // setting of 0 means no deadline.
    uint64_t t = TimeoutSetting();
    return t == 0 ? clock::kForever : clock::NowMs() + t;
}

// Returns 0 or a Winsock error number without recording it, so the caller passes it to Fail. Waits
// must not nest on a thread, because the inner one would clear the outer one's flags.
int BlockingWait(const std::function<bool(int)>& ready, const std::function<bool()>& gone, uint64_t deadline)
{
    tState.blocking = true;
    tState.cancelled = false;
    // Clears the flags on every way out, including an exception from a hook or callback.
    struct Reset {
        ~Reset()
        {
            tState.blocking = false;
            tState.cancelled = false;
        }
    } reset;
    for (;;) {
        FARPROC hook = tState.hook ? tState.hook : DefaultBlockingHook;
        // Ends when the hook has no more work, when it cancels the wait, or after the round limit.
        for (int i = 0; i < kHookRoundsPerLook && !tState.cancelled && hook(); ++i) {
        }
        if (tState.cancelled)
            return WSAEINTR;
        // Tested before `ready`, so that a socket closed by the hook is not polled.
        if (gone && gone())
            return WSAENOTSOCK;
        uint64_t now = clock::NowMs();
        if (deadline != clock::kForever && now >= deadline)
            return WSAETIMEDOUT;
        int wait = kLookMs;
        // Shortens the last look: with 4 ms left it waits 4, not 10.
        if (deadline != clock::kForever && deadline - now < static_cast<uint64_t>(wait))
            wait = static_cast<int>(deadline - now);
        if (ready(wait))
            return 0;
    }
}

} // namespace net::detail

void net::SetBlockingTimeout(uint64_t ms)
{
    net::detail::TimeoutSetting() = ms;
}

uint64_t net::BlockingTimeout()
{
    return net::detail::TimeoutSetting();
}

FARPROC WSASetBlockingHook(FARPROC hook)
{
    using namespace net::detail;
    if (int e = CheckCall()) {
        Fail(e);
        return nullptr;
    }
    if (!hook) {
        Fail(WSAEFAULT);
        return nullptr;
    }
    FARPROC previous = tState.hook ? tState.hook : DefaultBlockingHook;
    // The default is stored as null but handed out as a real function, so a caller can restore
    // whatever it was given.
    tState.hook = hook == DefaultBlockingHook ? nullptr : hook;
    return previous;
}

int WSAUnhookBlockingHook()
{
    using namespace net::detail;
    if (int e = CheckCall())
        return Fail(e);
    tState.hook = nullptr;
    return 0;
}

// Works from inside the hook, on the waiting thread. It tests Started itself because CheckCall
// would refuse it during a wait. The flag takes effect when the hook returns.
int WSACancelBlockingCall()
{
    using namespace net::detail;
    if (!Started())
        return Fail(WSANOTINITIALISED);
    if (!tState.blocking)
        return Fail(WSAEINVAL);
    tState.cancelled = true;
    return 0;
}

BOOL WSAIsBlocking()
{
    return net::detail::tState.blocking ? TRUE : FALSE;
}

} // namespace win
