#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/win/internal/user_state.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

struct ModalTest : ::testing::Test {
    void SetUp() override
    {
        clock::SetVirtual(true);
        Log().clear();
        Hook() = nullptr;
        Pump();
    }
    void TearDown() override { Hook() = nullptr; }
};

TEST_F(ModalTest, NestedLoopServesTimersAndSendsWhileTheOwnerGetsNoInput)
{
    HWND owner = MakeTop("owner");
    ShowWindow(owner, SW_SHOW);
    Pump();
    HWND box = MakeTop("box", WS_POPUP | WS_CAPTION, 200, 200, 100, 80, owner);
    ShowWindow(box, SW_SHOW);
    Pump();
    std::atomic<bool> started{false}, timerFired{false}, done{false};
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (h == box && m == WM_TIMER)
            timerFired = true;
        if (h == box && m == WM_USER + 9) {
            done = true;
            *r = 42;
            return true;
        }
        return false;
    };
    SetTimer(box, 1, 1000, nullptr);
    // A click that reached the owner's queue before the box took over.
    RECT r;
    GetWindowRect(owner, &r);
    PostMessage(owner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    std::atomic<LRESULT> answer{0};
    std::thread other([&] {
        while (!started)
            std::this_thread::yield();
        while (!timerFired) {
            clock::Advance(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        answer = SendMessage(box, WM_USER + 9, 0, 0);
    });
    Log().clear();
    ModalLoop loop;
    loop.owner = owner;
    loop.done = [&] {
        if (!started) {
            EXPECT_FALSE(IsWindowEnabled(owner));
            // Input while modal: the owner refuses it; the box still takes clicks.
            EXPECT_FALSE(PostMessage(owner, WM_LBUTTONDOWN, 0, 0));
            headless::Click(owner, 10, 10);
            started = true;
        }
        return done.load();
    };
    EXPECT_EQ(ModalDepth(), 0);
    EXPECT_EQ(RunModalLoop(loop), ModalEnd::Done);
    other.join();
    EXPECT_EQ(answer, 42);
    EXPECT_TRUE(timerFired);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(Only({WM_CANCELMODE}).size(), 1u);
    for (auto& s : Only({WM_LBUTTONDOWN, WM_LBUTTONUP}))
        EXPECT_NE(s.hwnd, owner);
    DestroyWindow(box);
    DestroyWindow(owner);
}

TEST_F(ModalTest, QuitEndsEveryLevelAndReachesTheOuterLoop)
{
    HWND owner = MakeTop("owner");
    int depthSeen = 0;
    ModalLoop inner;
    inner.done = [&] {
        depthSeen = ModalDepth();
        PostQuitMessage(3);
        return false;
    };
    ModalLoop outer;
    outer.owner = owner;
    bool ranInner = false;
    outer.done = [&] {
        if (ranInner)
            return false;
        ranInner = true;
        EXPECT_EQ(RunModalLoop(inner), ModalEnd::Quit);
        return false;
    };
    EXPECT_EQ(RunModalLoop(outer), ModalEnd::Quit);
    EXPECT_EQ(depthSeen, 2);
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// A message from another thread that ends the loop may land at any of the loop's looks
// at its condition: right before its peek, between the peek and the wait, or while it
// sleeps. Each place is hit on purpose by queueing the message from inside done().
TEST_F(ModalTest, ASentMessageThatEndsTheLoopIsNeverSleptThrough)
{
    constexpr UINT kEnd = WM_USER + 3;
    HWND box = MakeTop("box");
    Pump();
    // 1: before the first peek; 2: after an empty peek, before the wait; 0: whenever
    // the other thread gets to it, mostly while the loop sleeps.
    for (int at : {1, 2, 0}) {
        SCOPED_TRACE(at);
        std::atomic<bool> done{false};
        Hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
            if (h != box || m != kEnd)
                return false;
            done = true;
            *r = 1;
            return true;
        };
        std::thread sender;
        int calls = 0;
        ModalLoop loop;
        loop.done = [&] {
            if (++calls == at) {
                sender = std::thread([box] { SendMessage(box, kEnd, 0, 0); });
                const auto& q = detail::CurrentQueue();
                for (;;) {
                    std::lock_guard g(q->mu);
                    if (!q->sent.empty())
                        break;
                }
            }
            return done.load();
        };
        // Should the loop sleep through it, a later post wakes it and the test fails
        // instead of hanging.
        std::mutex mu;
        std::condition_variable cv;
        bool finished = false, rescued = false;
        std::thread watchdog([&] {
            std::unique_lock lk(mu);
            if (!cv.wait_for(lk, std::chrono::seconds(20), [&] { return finished; })) {
                rescued = true;
                PostMessage(box, WM_NULL, 0, 0);
            }
        });
        if (at == 0)
            sender = std::thread([box] { SendMessage(box, kEnd, 0, 0); });
        EXPECT_EQ(RunModalLoop(loop), ModalEnd::Done);
        {
            std::lock_guard g(mu);
            finished = true;
        }
        cv.notify_all();
        watchdog.join();
        sender.join();
        EXPECT_FALSE(rescued);
        EXPECT_TRUE(done);
    }
    Hook() = nullptr;
    DestroyWindow(box);
}

} // namespace
