/*
 * Drives the timers on a virtual clock, so intervals of minutes pass without real waiting. Each
 * test sets timers, advances the clock and pumps messages, then looks at the recorded WM_TIMER
 * messages or the callback count. The last test advances the clock from a second thread to show
 * that blocked waits notice it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

int gCallbacks = 0;
void OnTick(HWND, UINT, UINT_PTR, DWORD)
{
    ++gCallbacks;
}

struct TimerTest : ::testing::Test {
    void SetUp() override
    {
        clock::SetVirtual(true);
        Log().clear();
        Hook() = nullptr;
        // Drains messages left by earlier tests; the hook is dropped first so that an old reaction
        // cannot handle them.
        Pump();
    }
};

TEST_F(TimerTest, LongTimerFiresOnlyWhenTheClockHasPassedIt)
{
    HWND w = MakeTop();
    ASSERT_EQ(SetTimer(w, 5, 300000, nullptr), 5u);
    // One millisecond short of the interval, so neither the advance nor the pump may produce a
    // message.
    clock::Advance(299999);
    EXPECT_TRUE(Only({WM_TIMER}).empty());
    Pump();
    EXPECT_TRUE(Only({WM_TIMER}).empty());
    clock::Advance(1);
    Pump();
    auto t = Only({WM_TIMER});
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].wParam, 5u);
    // Late by several intervals, it still fires once, then a full interval later.
    clock::Advance(900000);
    Pump();
    EXPECT_EQ(Only({WM_TIMER}).size(), 2u);
    Pump();
    EXPECT_EQ(Only({WM_TIMER}).size(), 2u);
    EXPECT_TRUE(KillTimer(w, 5));
    EXPECT_FALSE(KillTimer(w, 5));
    // The clock passes the time at which the timer would have been due again, so a count still at
    // 2 proves the kill.
    clock::Advance(300000);
    Pump();
    EXPECT_EQ(Only({WM_TIMER}).size(), 2u);
    DestroyWindow(w);
}

TEST_F(TimerTest, CallbackTimerAndTimersComeAfterPaint)
{
    HWND w = MakeTop();
    ShowWindow(w, SW_SHOW);
    // Uses up the messages of showing the window; otherwise the count of three below would not
    // hold.
    Pump();
    gCallbacks = 0;
    UINT_PTR id = SetTimer(nullptr, 0, 50, OnTick);
    ASSERT_NE(id, 0u);
    SetTimer(w, 1, 50, nullptr);
    clock::Advance(50);
    InvalidateRect(w, nullptr, TRUE);
    auto got = Pump();
    // One paint and two timer messages. The callback timer is retrieved like the other, and
    // dispatching it runs OnTick.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(gCallbacks, 1);
    KillTimer(nullptr, id);
    DestroyWindow(w);
}

TEST_F(TimerTest, WaitsWakeWhenTheClockIsAdvancedElsewhere)
{
    HWND w = MakeTop();
    SetTimer(w, 2, 300000, nullptr);
    std::atomic<bool> stop{false};
    std::thread advancer([&] {
        // Each step adds 100000 ms, so the 300000 ms timer needs three steps, and so does the
        // sleep of 250000.
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            clock::Advance(100000);
        }
    });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, WM_TIMER, WM_TIMER));
    EXPECT_EQ(m.wParam, 2u);
    uint64_t before = clock::NowMs();
    Sleep(250000);
    EXPECT_GE(clock::NowMs(), before + 250000);
    // Stopping comes after Sleep, which depends on these advances to end. The join must precede
    // the end of the test because the thread uses stop by reference.
    stop = true;
    advancer.join();
    DestroyWindow(w);
}

} // namespace
