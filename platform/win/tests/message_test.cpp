/*
 * Checks the message queue from the caller's side: the order in which posted, sent, paint and quit
 * messages arrive, the filters of PeekMessage, sends between threads, message waits and typed
 * text. The test windows log what they receive, and a Hook that returns true answers a message
 * with the result it stored. One Hook serves the windows of both threads, so the tests install it
 * before starting the second thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/backend/headless/headless.h"
#include "platform/kernel/sync.h"
#include "platform/win/tests/window_test_util.h"

using namespace win;
using namespace wintest;

namespace {

struct MessageTest : ::testing::Test {
    void SetUp() override
    {
        Log().clear();
        Hook() = nullptr;
        Pump();
    }
    // Hooks here capture locals of the test by reference; one left installed would touch dead
    // variables at the next message.
    void TearDown() override { Hook() = nullptr; }
};

TEST_F(MessageTest, SentAtOncePostedInOrderPaintAfterPosted)
{
    HWND w = MakeTop();
    ShowWindow(w, SW_SHOW);
    Pump();
    Log().clear();
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    EXPECT_EQ(SendMessage(w, WM_USER + 3, 0, 0), 0);
    ASSERT_EQ(Log().size(), 1u); // sent: handled inside the call
    // WM_PAINT comes last although the window was invalidated before both posts: it is held back
    // while posted messages wait.
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
    EXPECT_EQ(Pump(), std::vector<UINT>{}); // the paint validated
    DestroyWindow(w);
}

TEST_F(MessageTest, QuitComesAfterWhatWasPostedAndCarriesTheExitCode)
{
    HWND w = MakeTop();
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(7);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    // The quit is delivered once; taking it out leaves nothing behind.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(w);
}

TEST_F(MessageTest, PeekFiltersAndNoRemove)
{
    HWND a = MakeTop("a"), b = MakeTop("b");
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostThreadMessage(GetQueueThreadId(), WM_USER + 3, 0, 0);
    MSG m;
    // The filter on b passes over the older message for a, and PM_NOREMOVE leaves the match queued
    // for the range filter further down.
    ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    // The handle -1 selects messages posted to the thread itself, which carry a null hwnd, even
    // with window messages ahead of them.
    ASSERT_TRUE(PeekMessage(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3);
    EXPECT_EQ(m.hwnd, nullptr);
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.hwnd, b);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    // 0x55 is no window. GetMessage reports that as -1, which a loop testing only for nonzero
    // would take for a message.
    EXPECT_EQ(GetMessage(&m, reinterpret_cast<HWND>(0x55), 0, 0), -1);
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x55), WM_USER, 0, 0));
    DestroyWindow(a);
    DestroyWindow(b);
}

// Each thread sends to the other: WM_USER + 20 goes out, its handler sends WM_USER + 10 back with
// 41 and gets 42, and only then does the first send return -5. If a waiting sender did not serve
// incoming sends, both threads would block for good.
TEST_F(MessageTest, CrossThreadSendWaitsForTheReplyAndServesSendsBack)
{
    HWND mine = MakeTop("mine");
    std::atomic<HWND> theirs{nullptr};
    std::atomic<bool> sawInSend{false};
    std::atomic<LRESULT> backResult{0};
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM, LRESULT* r) {
        if (h == mine && m == WM_USER + 10) {
            *r = static_cast<LRESULT>(w) + 1;
            return true;
        }
        if (h == theirs && m == WM_USER + 20) {
            sawInSend = InSendMessage() != FALSE;
            // Back to the waiting sender's thread: it must serve this while it waits.
            backResult = SendMessage(mine, WM_USER + 10, 41, 0);
            *r = -5;
            return true;
        }
        if (h == theirs && m == WM_USER + 21) {
            // PostQuitMessage acts on the calling thread's queue, so it has to run here, on the
            // window's own thread, to end that loop.
            PostQuitMessage(0);
            return true;
        }
        return false;
    };
    std::thread t([&] {
        // Created, served and destroyed on this thread, because a window's messages go to the
        // thread that made it.
        HWND h = MakeTop("theirs");
        theirs = h;
        MSG m;
        while (GetMessage(&m, nullptr, 0, 0))
            DispatchMessage(&m);
        DestroyWindow(h);
    });
    // The handle is published only once the window exists; until then there is nothing to send to.
    while (!theirs)
        std::this_thread::yield();
    EXPECT_FALSE(InSendMessage());
    EXPECT_EQ(SendMessage(theirs, WM_USER + 20, 0, 0), -5);
    EXPECT_TRUE(sawInSend);
    EXPECT_EQ(backResult, 42);
    PostMessage(theirs, WM_USER + 21, 0, 0);
    t.join();
    // A window whose thread has gone answers 0 at once.
    EXPECT_EQ(SendMessage(theirs, WM_USER + 20, 0, 0), 0);
    DestroyWindow(mine);
}

TEST_F(MessageTest, MessageWaitEndsOnAMessageNotOnItsTimeOut)
{
    HWND mine = MakeTop("mine");
    std::atomic<bool> served{false};
    Hook() = [&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
        if (h == mine && m == WM_USER + 30) {
            served = true;
            *r = 7;
            return true;
        }
        return false;
    };
    // With no handles the wait is for messages alone. A message is reported as WAIT_OBJECT_0 plus
    // the handle count, here 0, hence plain WAIT_OBJECT_0 below.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    PostMessage(mine, WM_USER + 31, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    Pump();
    // A message sent from another thread is served inside the wait, which then ends.
    std::atomic<LRESULT> answer{0};
    std::thread t([&] { answer = SendMessage(mine, WM_USER + 30, 0, 0); });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    t.join();
    EXPECT_TRUE(served);
    EXPECT_EQ(answer, 7);
    HANDLE some = INVALID_HANDLE_VALUE;
    // A handle that cannot be waited on is an error even with a zero time-out, not a WAIT_TIMEOUT.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &some, FALSE, 0, QS_ALLINPUT), WAIT_FAILED);
    DestroyWindow(mine);
}

TEST_F(MessageTest, TypedTextBecomesKeysAndCharacters)
{
    HWND w = MakeTop();
    ShowWindow(w, SW_SHOW);
    Pump();
    ASSERT_EQ(GetFocus(), w);
    Log().clear();
    headless::TypeText("aB!");
    Pump();
    std::string chars;
    for (auto& s : Only({WM_CHAR}))
        chars += static_cast<char>(s.wParam);
    EXPECT_EQ(chars, "aB!");
    auto keys = Only({WM_KEYDOWN, WM_KEYUP});
    ASSERT_FALSE(keys.empty());
    // Key messages carry the key, not the character: a typed 'a' is key 'A', and the case shows
    // only in WM_CHAR.
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(keys[0].lParam & 0xffff, 1);                   // repeat count
    EXPECT_EQ(static_cast<DWORD>(keys[0].lParam) >> 30, 0u); // was up, going down
    EXPECT_EQ(static_cast<DWORD>(keys[1].lParam) >> 30, 3u); // key up: both bits
    headless::KeyDown(VK_RIGHT);
    headless::KeyDown(VK_RIGHT); // held: repeats
    headless::KeyUp(VK_RIGHT);
    // Typed keys wait in the queue until pumped, so clearing the log here loses none of them.
    Log().clear();
    Pump();
    auto rep = Only({WM_KEYDOWN});
    ASSERT_EQ(rep.size(), 2u);
    EXPECT_EQ((static_cast<DWORD>(rep[1].lParam) >> 30) & 1, 1u); // previous state down
    // An arrow key has no character to translate into.
    EXPECT_TRUE(Only({WM_CHAR}).empty());
    DestroyWindow(w);
}

} // namespace
