// Blocking calls run the thread's blocking hook: windows go on, a window procedure can
// cancel the call, and a second call meanwhile fails at once.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/clock.h"
#include "platform/net/tests/loopback_server.h"
#include "platform/net/tests/net_test_util.h"

using namespace win;
using namespace nettest;

namespace {

// The C library declares these globally too.
using win::fd_set;
using win::linger;
using win::timeval;
using win::u_long;

struct Blocking : ::testing::Test {
    Winsock ws;
    HWND wnd = MakeNoticeWindow();

    ~Blocking() override
    {
        OnMessage() = nullptr;
        DestroyWindow(wnd);
    }

    SOCKET Connected(uint16_t port)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(Connect(s, port), 0);
        return s;
    }
};

TEST_F(Blocking, TimerKeepsFiringDuringABlockingRecv)
{
    LoopbackServer server({Gate(), Send("late")});
    SOCKET s = Connected(server.Port());
    int ticks = 0;
    bool blockingSeen = false;
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) {
        if (m != WM_TIMER)
            return;
        blockingSeen = WSAIsBlocking() != FALSE;
        if (++ticks == 3)
            server.Open(); // the answer comes only once the timer has run
    };
    ASSERT_NE(SetTimer(wnd, 1, 10, nullptr), 0u);
    EXPECT_FALSE(WSAIsBlocking());
    char buf[8] = {};
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 4);
    EXPECT_STREQ(buf, "late");
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(blockingSeen);
    EXPECT_FALSE(WSAIsBlocking());
    KillTimer(wnd, 1);
    closesocket(s);
}

TEST_F(Blocking, WindowProcedureCancelsTheCallWithEintr)
{
    LoopbackServer server({Gate()});
    SOCKET s = Connected(server.Port());
    // A window that closes during the call cancels it first, and may then close the socket.
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) {
        if (m == WM_CLOSE) {
            EXPECT_EQ(WSACancelBlockingCall(), 0);
            EXPECT_EQ(closesocket(s), 0);
        }
    };
    PostMessage(wnd, WM_CLOSE, 0, 0);
    char buf[8];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    EXPECT_FALSE(WSAIsBlocking());
    EXPECT_EQ(WSACancelBlockingCall(), SOCKET_ERROR); // nothing to cancel now
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    server.Open();
}

TEST_F(Blocking, QuitDuringACallIsKeptForTheLoop)
{
    LoopbackServer server({Gate(), Send("x")});
    SOCKET s = Connected(server.Port());
    PostQuitMessage(3);
    std::thread answer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        server.Open();
    });
    char buf[4];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 1);
    answer.join();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    closesocket(s);
}

BOOL NoopHook()
{
    return FALSE;
}

TEST_F(Blocking, SecondCallDuringTheFirstFailsAtOnce)
{
    LoopbackServer server({Gate(), Send("ok")});
    SOCKET s = Connected(server.Port());
    int inner = 0, innerError = 0;
    FARPROC innerHook = reinterpret_cast<FARPROC>(1);
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) {
        if (m != WM_USER + 1)
            return;
        char buf[4];
        inner = recv(s, buf, sizeof buf, 0);
        innerError = WSAGetLastError();
        innerHook = WSASetBlockingHook(NoopHook);
        server.Open();
    };
    PostMessage(wnd, WM_USER + 1, 0, 0);
    char buf[4];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 2);
    EXPECT_EQ(inner, SOCKET_ERROR);
    EXPECT_EQ(innerError, WSAEINPROGRESS);
    EXPECT_EQ(innerHook, nullptr); // hooks cannot change under a waiting call
    closesocket(s);
}

int gHookCalls = 0;
BOOL CancellingHook()
{
    if (++gHookCalls == 5)
        WSACancelBlockingCall();
    return FALSE;
}

BOOL AdvancingHook()
{
    clock::Advance(400);
    return FALSE;
}

TEST_F(Blocking, CustomHookRunsAndUnhookRestoresTheDefault)
{
    LoopbackServer server({Gate()});
    SOCKET s = Connected(server.Port());
    gHookCalls = 0;
    FARPROC previous = WSASetBlockingHook(CancellingHook);
    ASSERT_NE(previous, nullptr);
    char buf[4];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINTR);
    EXPECT_EQ(gHookCalls, 5);
    // Hooks belong to their thread: another thread's call runs the default one.
    std::thread other([&] {
        EXPECT_EQ(WSASetBlockingHook(CancellingHook), previous);
        WSAUnhookBlockingHook();
    });
    other.join();
    EXPECT_EQ(WSASetBlockingHook(previous), CancellingHook);
    EXPECT_EQ(WSAUnhookBlockingHook(), 0);
    server.Open();
    closesocket(s);
}

TEST_F(Blocking, SafetyTimeoutEndsACallThatNeverGetsAnAnswer)
{
    LoopbackServer server({Gate()});
    SOCKET s = Connected(server.Port());
    clock::SetVirtual(true);
    uint64_t saved = net::BlockingTimeout();
    net::SetBlockingTimeout(1000);
    WSASetBlockingHook(AdvancingHook);
    char buf[4];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAETIMEDOUT);
    WSAUnhookBlockingHook();
    net::SetBlockingTimeout(saved);
    clock::SetVirtual(false);
    server.Open();
    closesocket(s);
}

TEST_F(Blocking, BlockingSendGoesOutWhole)
{
    LoopbackServer server({Gate(), Drain()});
    SOCKET s = Connected(server.Port());
    // A small send buffer: the system would otherwise take nearly 4 MB at once (and at
    // times all of it), and the send would not wait for the peer.
    const int buffer = 64 << 10;
    ASSERT_EQ(setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&buffer), sizeof buffer), 0);
    std::string big(4 << 20, 'b');
    int ticks = 0;
    OnMessage() = [&](HWND, UINT m, WPARAM, LPARAM) {
        if (m == WM_TIMER && ++ticks == 2)
            server.Open();
    };
    SetTimer(wnd, 2, 10, nullptr);
    EXPECT_EQ(send(s, big.data(), static_cast<int>(big.size()), 0), static_cast<int>(big.size()));
    EXPECT_GE(ticks, 2); // it waited for the peer
    KillTimer(wnd, 2);
    shutdown(s, SD_SEND);
    ASSERT_TRUE(server.Finished());
    EXPECT_EQ(server.Drained(), big.size());
    closesocket(s);
}

} // namespace
