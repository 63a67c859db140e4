/*
 * Checks multimedia timer events on the virtual clock: the callbacks record their firings in
 * shared atomics, and the tests advance the clock and read them. A callback is not assumed to have
 * run when Advance returns, so expected firings are polled for, and a short real sleep comes
 * before asserting that there were none.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/media/tests/media_test_util.h"

using namespace win;
using namespace media_test;

namespace {

std::atomic<int> gFired{0};
std::atomic<DWORD_PTR> gUser{0};
// Stays 0 until the callback has tried to kill its own timer, then 1 for success or 2 for an
// error, so a refused kill can be told from a callback that never ran.
std::atomic<UINT> gSelfKill{0};

void Count(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    // Stored before the count rises, so a test that sees the new count also sees this value.
    gUser = user;
    ++gFired;
}

void KillsItself(UINT id, UINT, DWORD_PTR, DWORD_PTR, DWORD_PTR)
{
    ++gFired;
    gSelfKill = timeKillEvent(id) == TIMERR_NOERROR ? 1 : 2;
}

class MmTimerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clock::SetVirtual(true);
        gFired = 0;
        gSelfKill = 0;
    }
};

TEST_F(MmTimerTest, PeriodicEventFiresEachPeriodAndStopsWhenKilled)
{
    UINT id = timeSetEvent(20, 1, Count, 42, TIME_PERIODIC);
    ASSERT_NE(id, 0u);
    for (int period = 1; period <= 5; ++period) {
        clock::Advance(20);
        ASSERT_TRUE(Eventually([&] { return gFired == period; })) << period;
    }
    EXPECT_EQ(gUser, 42u);
    // Missed periods are caught up one by one.
    clock::Advance(60);
    // 60 ms hold three periods of 20, taking the count from 5 to 8.
    ASSERT_TRUE(Eventually([] { return gFired == 8; }));
    EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    clock::Advance(200);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gFired, 8);
    EXPECT_NE(timeKillEvent(id), TIMERR_NOERROR);
}

TEST_F(MmTimerTest, OneShotFiresOnce)
{
    ASSERT_NE(timeSetEvent(50, 0, Count, 0, TIME_ONESHOT), 0u);
    clock::Advance(49);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gFired, 0);
    clock::Advance(1);
    ASSERT_TRUE(Eventually([] { return gFired == 1; }));
    clock::Advance(500);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gFired, 1);
}

TEST_F(MmTimerTest, KillFromInsideItsOwnCallback)
{
    ASSERT_NE(timeSetEvent(10, 1, KillsItself, 0, TIME_PERIODIC), 0u);
    clock::Advance(10);
    ASSERT_TRUE(Eventually([] { return gSelfKill != 0; }));
    EXPECT_EQ(gSelfKill, 1u);
    // Ten further periods pass, so a count still at 1 shows that the kill took effect.
    clock::Advance(100);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(gFired, 1);
}

TEST_F(MmTimerTest, CapsPeriodsAndRefusals)
{
    TIMECAPS caps;
    ASSERT_EQ(timeGetDevCaps(&caps, sizeof caps), TIMERR_NOERROR);
    EXPECT_EQ(caps.wPeriodMin, 1u);
    EXPECT_GE(caps.wPeriodMax, 1000u);
    EXPECT_EQ(timeGetDevCaps(nullptr, sizeof caps), TIMERR_NOCANDO);
    EXPECT_EQ(timeBeginPeriod(caps.wPeriodMin), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOERROR);
    EXPECT_EQ(timeEndPeriod(caps.wPeriodMin), TIMERR_NOCANDO); // no begin left to end
    EXPECT_EQ(timeBeginPeriod(0), TIMERR_NOCANDO);
    // A refused event is reported as ID 0, here for a zero delay and then for a null callback.
    EXPECT_EQ(timeSetEvent(0, 1, Count, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeSetEvent(20, 1, nullptr, 0, TIME_PERIODIC), 0u);
    EXPECT_EQ(timeGetTime(), static_cast<DWORD>(clock::NowMs()));
}

} // namespace
