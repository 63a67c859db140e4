// select() with a zero time-out polls a non-blocking connect, as the connect window
// does; a waiting select runs the blocking hook.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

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

struct Select : ::testing::Test {
    Winsock ws;

    // Polls with a zero time-out until the socket is writable or in the exception
    // set; returns which (1 writable, 2 exception, 0 neither in time).
    static int PollConnect(SOCKET s, int& polls)
    {
        for (polls = 1; polls < 5000; ++polls) {
            fd_set w, e;
            FD_ZERO(&w);
            FD_ZERO(&e);
            FD_SET(s, &w);
            FD_SET(s, &e);
            timeval zero{0, 0};
            int n = select(0, nullptr, &w, &e, &zero);
            if (n == SOCKET_ERROR)
                return -1;
            if (n > 0)
                return FD_ISSET(s, &e) ? 2 : FD_ISSET(s, &w) ? 1 : -2;
            win::Sleep(1);
        }
        return 0;
    }
};

TEST_F(Select, ZeroTimeoutPollsANonBlockingConnectToCompletion)
{
    LoopbackServer server({Recv(4)});
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    int rc = Connect(s, server.Port());
    if (rc == SOCKET_ERROR) {
        ASSERT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    }
    int polls = 0;
    ASSERT_EQ(PollConnect(s, polls), 1);
    EXPECT_EQ(send(s, "ping", 4, 0), 4);
    ASSERT_TRUE(server.Finished());
    EXPECT_EQ(server.Received(), "ping");
    closesocket(s);
}

TEST_F(Select, RefusedConnectLandsInTheExceptionSet)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    u_long on = 1;
    ioctlsocket(s, FIONBIO, &on);
    // A non-blocking connect tells its outcome later, even one the system knew at once.
    EXPECT_EQ(Connect(s, ClosedPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    int polls = 0;
    ASSERT_EQ(PollConnect(s, polls), 2);
    int err = 0, len = sizeof err;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&err), &len), 0);
    EXPECT_EQ(err, WSAECONNREFUSED);
    ASSERT_EQ(PollConnect(s, polls), 2); // and stays there
    closesocket(s);
}

TEST_F(Select, ReadableDataTimeoutAndBadSets)
{
    LoopbackServer server({Gate(), Send("x"), Gate()});
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(Connect(s, server.Port()), 0);
    fd_set r;
    FD_ZERO(&r);
    FD_SET(s, &r);
    timeval shortWait{0, 20000};
    EXPECT_EQ(select(0, &r, nullptr, nullptr, &shortWait), 0);
    EXPECT_EQ(r.fd_count, 0u);

    server.Open();
    FD_SET(s, &r);
    timeval wait{5, 0};
    EXPECT_EQ(select(0, &r, nullptr, nullptr, &wait), 1);
    EXPECT_TRUE(FD_ISSET(s, &r));

    EXPECT_EQ(select(0, nullptr, nullptr, nullptr, &wait), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    FD_ZERO(&r);
    FD_SET(static_cast<SOCKET>(999), &r);
    EXPECT_EQ(select(0, &r, nullptr, nullptr, &wait), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    server.Open();
    closesocket(s);
}

} // namespace
