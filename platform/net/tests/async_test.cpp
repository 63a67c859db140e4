// WSAAsyncSelect: readiness becomes posted messages, with Winsock's re-enabling rules.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <string>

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

// 1 + 2 + 16 + 32 = 51. FD_ACCEPT is not among them, so the listening test passes a mask of its
// own.
constexpr long kAll = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE; // the main client's 51

// The window goes in the destructor's body, before the members are destroyed, so ws outlives it.
struct AsyncSelect : ::testing::Test {
    Winsock ws;
    HWND wnd = MakeNoticeWindow();

    ~AsyncSelect() override { DestroyWindow(wnd); }

    // Asks for the notices before connecting, so the connect's outcome cannot come before anyone
    // listens. The socket is non-blocking by then, which is why WSAEWOULDBLOCK counts as success
    // here.
    SOCKET Open(uint16_t port, long events = kAll)
    {
        SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
        EXPECT_EQ(WSAAsyncSelect(s, wnd, WM_SOCKET, events), 0);
        int rc = Connect(s, port);
        EXPECT_TRUE(rc == 0 || WSAGetLastError() == WSAEWOULDBLOCK) << WSAGetLastError();
        return s;
    }

    // Counts the notices of one kind recorded for s so far. Nothing is consumed, so the tests
    // compare running totals.
    static size_t Count(SOCKET s, int event)
    {
        size_t n = 0;
        for (int e : Events(s))
            n += e == event;
        return n;
    }
};

TEST_F(AsyncSelect, ConnectGivesConnectThenWrite)
{
    LoopbackServer server({Gate()});
    SOCKET s = Open(server.Port());
    ASSERT_TRUE(PumpUntil([&] { return Events(s).size() >= 2; }));
    // Time for a surplus notice to turn up; without it the exact comparison below could pass too
    // early.
    PumpFor(50);
    EXPECT_EQ(Events(s), (std::vector<int>{FD_CONNECT, FD_WRITE}));
    EXPECT_EQ(Notices()[0].error, 0);
    // The socket became non-blocking.
    char buf[4];
    // The server is still held at its gate and has sent nothing, so a blocking socket would wait
    // here.
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    server.Open();
    closesocket(s);
}

TEST_F(AsyncSelect, RefusedConnectGivesConnectWithTheError)
{
    SOCKET s = Open(ClosedPort());
    ASSERT_TRUE(PumpUntil([&] { return !Events(s).empty(); }));
    PumpFor(50);
    // The exact list also shows that no FD_WRITE follows a failed connect.
    ASSERT_EQ(Events(s), (std::vector<int>{FD_CONNECT}));
    EXPECT_EQ(Notices()[0].error, WSAECONNREFUSED);
    closesocket(s);
}

// Traces the notices against the data: six bytes give the first, reading 2 leaves 4 and gives the
// second, reading those 4 gives none, and "gh" gives the third.
TEST_F(AsyncSelect, ReadIsPostedOnceUntilRecv)
{
    LoopbackServer server({Send("abcdef"), Gate(), Send("gh"), Gate()});
    SOCKET s = Open(server.Port());
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_READ) == 1; }));
    PumpFor(60);
    EXPECT_EQ(Count(s, FD_READ), 1u); // data waiting, but no second notice without a recv
    char buf[16];
    ASSERT_EQ(recv(s, buf, 2, 0), 2);
    // Data is left: the recv lets one more notice through.
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_READ) == 2; }));
    ASSERT_EQ(recv(s, buf, sizeof buf, 0), 4);
    PumpFor(60);
    EXPECT_EQ(Count(s, FD_READ), 2u); // nothing left, nothing posted
    server.Open();
    // The recv that emptied the socket also re-enabled the notice, so new data posts again without
    // another call.
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_READ) == 3; }));
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 2);
    EXPECT_EQ(Count(s, FD_CLOSE), 0u);
    server.Open();
    closesocket(s);
}

TEST_F(AsyncSelect, LargeSendWouldBlockAndWriteComesBack)
{
    LoopbackServer server({Gate(), Drain()});
    SOCKET s = Open(server.Port());
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_WRITE) == 1; }));
    std::string chunk(65536, 'z');
    size_t sent = 0;
    int rc = 0;
    // The bound is 2000 * 65536 = 131072000 bytes. It only keeps the loop finite: the peer is not
    // reading, so the buffers are expected to fill long before that.
    for (int i = 0; i < 2000; ++i) {
        rc = send(s, chunk.data(), static_cast<int>(chunk.size()), 0);
        if (rc == SOCKET_ERROR)
            break;
        // A send may take less than the whole chunk, so the total adds what was accepted, not the
        // chunk's size.
        sent += static_cast<size_t>(rc);
    }
    ASSERT_EQ(rc, SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    PumpFor(30);
    EXPECT_EQ(Count(s, FD_WRITE), 1u); // not before the peer takes data
    server.Open();
    // FD_WRITE returns only because a send failed with WSAEWOULDBLOCK and the peer then made room.
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_WRITE) == 2; }));
    PumpFor(30);
    EXPECT_EQ(Count(s, FD_WRITE), 2u);
    // Ends our side of the stream so that the server's drain can finish; its count must then match
    // what send accepted.
    shutdown(s, SD_SEND);
    ASSERT_TRUE(server.Finished());
    EXPECT_EQ(server.Drained(), sent);
    closesocket(s);
}

TEST_F(AsyncSelect, PeerCloseComesAfterTheRemainingData)
{
    LoopbackServer server({Send(std::string(100, 'q')), Close()});
    SOCKET s = Open(server.Port());
    // Data and close are both sent before the first read, so the order seen below comes from the
    // notices and not from the timing of the peer.
    ASSERT_TRUE(server.Finished());
    std::string got;
    // Read in small pieces, one per notice, as a program that reads a header first.
    ASSERT_TRUE(PumpUntil([&] {
        if (Count(s, FD_CLOSE) > 0)
            return true;
        // Allows one read of up to 30 bytes per notice: 30, 60 and 90 bytes after three notices,
        // 100 after the fourth. From then on 4 * 30 is still above 100, so recv may run again with
        // nothing to give, and the n > 0 test ignores that.
        if (Count(s, FD_READ) * 30 > got.size()) {
            char buf[30];
            int n = recv(s, buf, sizeof buf, 0);
            if (n > 0)
                got.append(buf, static_cast<size_t>(n));
        }
        return false;
    }));
    EXPECT_EQ(got.size(), 100u);
    auto ev = Events(s);
    EXPECT_EQ(ev.back(), FD_CLOSE);
    PumpFor(50);
    EXPECT_EQ(Count(s, FD_CLOSE), 1u);
    closesocket(s);
}

TEST_F(AsyncSelect, ResetGivesCloseWithTheError)
{
    LoopbackServer server({Recv(1), Reset()});
    SOCKET s = Open(server.Port());
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_WRITE) == 1; }));
    // The server resets only after receiving this byte, so the connection is known to be up before
    // it breaks.
    ASSERT_EQ(send(s, "x", 1, 0), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(s, FD_CLOSE) == 1; }));
    EXPECT_EQ(Notices().back().error, WSAECONNRESET);
    closesocket(s);
}

TEST_F(AsyncSelect, AcceptAndAnAcceptedSocketTakesTheNotices)
{
    SOCKET l = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    ASSERT_EQ(bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(l, 5), 0);
    int len = sizeof a;
    getsockname(l, reinterpret_cast<sockaddr*>(&a), &len);
    // Read, write and close are asked for on the listening socket because the accepted one takes
    // over its notices; no WSAAsyncSelect call turns them on for it.
    ASSERT_EQ(WSAAsyncSelect(l, wnd, WM_SOCKET, FD_ACCEPT | FD_READ | FD_WRITE | FD_CLOSE), 0);
    SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(Connect(c, ntohs(a.sin_port)), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(l, FD_ACCEPT) == 1; }));
    SOCKET in = accept(l, nullptr, nullptr);
    ASSERT_NE(in, INVALID_SOCKET);
    ASSERT_TRUE(PumpUntil([&] { return Count(in, FD_WRITE) == 1; }));
    send(c, "hi", 2, 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(in, FD_READ) == 1; }));
    // Switching the notices off stops them; the socket stays non-blocking until
    // FIONBIO says otherwise.
    ASSERT_EQ(WSAAsyncSelect(in, wnd, 0, 0), 0);
    u_long off = 0;
    // Succeeds because the notices were switched off just before; with them on, the call is
    // refused with WSAEINVAL, as the next test shows.
    EXPECT_EQ(ioctlsocket(in, FIONBIO, &off), 0);
    char buf[4];
    EXPECT_EQ(recv(in, buf, sizeof buf, 0), 2);
    for (SOCKET s : {l, c, in})
        closesocket(s);
}

TEST_F(AsyncSelect, BlockingModeNeedsTheNoticesOff)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(WSAAsyncSelect(s, wnd, WM_SOCKET, FD_READ), 0);
    u_long off = 0;
    EXPECT_EQ(ioctlsocket(s, FIONBIO, &off), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    // A null window is refused when events are asked for.
    EXPECT_EQ(WSAAsyncSelect(s, nullptr, WM_SOCKET, FD_READ), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    closesocket(s);
}

} // namespace
