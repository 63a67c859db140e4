// Start-up, errors, addresses and names, options and the plain BSD-shaped calls.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <cstring>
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

// The version's low byte is the major number and its high byte the minor, so 0x0001 means 1.0.
// Starts are counted and a refused one does not count: from the 0x0202 call on, the count goes 1,
// 2, 1, 0, then 1 and 0 again.
TEST(WinsockStart, VersionAndUseBeforeStart)
{
    WSADATA d;
    EXPECT_EQ(WSAStartup(0x0001, &d), WSAVERNOTSUPPORTED); // 1.0
    EXPECT_EQ(socket(AF_INET, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSANOTINITIALISED);
    // An end without a start fails and leaves the count alone.
    EXPECT_EQ(WSACleanup(), SOCKET_ERROR);
    ASSERT_EQ(WSAStartup(0x0202, &d), 0); // a later version is answered with 1.1
    EXPECT_EQ(d.wVersion, 0x0101);
    ASSERT_EQ(WSAStartup(0x0101, &d), 0);
    EXPECT_EQ(WSACleanup(), 0);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    EXPECT_NE(s, INVALID_SOCKET); // still started once
    EXPECT_EQ(WSACleanup(), 0);
    // The last end closed what was open.
    WSAStartup(0x0101, &d);
    // The fresh start keeps WSANOTINITIALISED out of the way, so the old handle itself is judged.
    // It is unknown because the last WSACleanup removed it from the table.
    EXPECT_EQ(closesocket(s), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    WSACleanup();
}

// The texts are compared letter for letter, including the spellings that differ from the
// constants' names. 10000 reads the same as 0, and an unknown number gives an empty string, not a
// null pointer.
TEST(WinsockErrors, TextsAsTheProgramsShowThem)
{
    struct Case {
        int error;
        const char* text;
    };
    const Case cases[] = {
        {0, "[0] No Error"},
        {10000, "[0] No Error"},
        {WSAEINTR, "WSAEINTR: Interrupted system call"},
        {WSAEACCES, "WSACCESS: Permission denied"},
        {WSAEWOULDBLOCK, "WSAEWOULDBLOCK: Operation would block"},
        {WSAEINPROGRESS, "WSAEINPROGRESS: Operation now in progress"},
        {WSAEAFNOSUPPORT, "WSAEAFNNOSUPPORT: Address family not supported by protocol family"},
        {WSAECONNRESET, "WSAECONNRESET: Connection reset by peer"},
        {WSAENOTCONN, "WSAENOTCONN: Socket is not connected"},
        {WSAETIMEDOUT, "WSAETIMEDOUT: Connection timed out"},
        {WSAECONNREFUSED, "WSAECONNREFUSED: Connection refused"},
        {WSAEHOSTUNREACH, "WSAEHOSTUNREACH: No Route to Host"},
        {WSANOTINITIALISED, "WSANOTINITIALISED: Successful WSASTARTUP not yet performed"},
        {WSAHOST_NOT_FOUND, "WSAHOST_NOT_FOUND: Host not found"},
        {WSANO_DATA, "WSANO_DATA: Valid name, no data record of requested type"},
        {10001, ""},
        {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(WSAErrorText(c.error), c.text) << c.error;
}

// Fewer than four parts are allowed, and the last one fills the bytes that remain: in "10.1.258"
// the 258 is 0x0102 over two bytes, giving 0x0a010102. A leading 0x means hexadecimal and a
// leading 0 octal, so "017" is 15 and "08" is refused.
TEST(WinsockAddresses, InetAddrForms)
{
    struct Case {
        const char* text;
        u_long host; // host byte order; INADDR_NONE for a refusal
    };
    const Case cases[] = {
        {"127.0.0.1", 0x7f000001},  {"255.255.255.255", 0xffffffff}, {"0.0.0.0", 0},
        {"10.1.258", 0x0a010102},   {"0x7f.1", 0x7f000001},          {"017.0.0.1", 0x0f000001},
        {"2130706433", 0x7f000001}, {"1.2.3.256", INADDR_NONE},      {"1.2.3.4.5", INADDR_NONE},
        {"1..2", INADDR_NONE},      {"1.2.3.", INADDR_NONE},         {"", INADDR_NONE},
        {" 1.2.3.4", INADDR_NONE},  {"1.2.3.4 ", INADDR_NONE},       {"08.1.1.1", INADDR_NONE},
        {"0x", INADDR_NONE},        {"host.example", INADDR_NONE},   {"99999999999", INADDR_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ntohl(inet_addr(c.text)), c.host) << c.text;
    EXPECT_EQ(inet_addr(nullptr), INADDR_NONE);

    in_addr a;
    a.s_addr = inet_addr("192.168.10.7");
    EXPECT_STREQ(inet_ntoa(a), "192.168.10.7");
    // Expects the bytes swapped, which holds on a little-endian machine.
    EXPECT_EQ(htons(0x1234), 0x3412);
    EXPECT_EQ(ntohl(htonl(0x01020304)), 0x01020304u);
    // The event is in the low word and the error in the high word, the layout a window procedure
    // takes apart.
    EXPECT_EQ(WSAMAKESELECTREPLY(FD_CONNECT, WSAECONNREFUSED), MAKELPARAM(FD_CONNECT, WSAECONNREFUSED));
}

TEST(WinsockNames, LookupsAnswerOrFailWithHostNotFound)
{
    Winsock ws;
    // A dotted address is answered as a list of one entry, ended by a null pointer.
    hostent* h = gethostbyname("127.0.0.1");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->h_addrtype, AF_INET);
    EXPECT_EQ(h->h_length, 4);
    in_addr first;
    // The list entries are raw bytes in network order, which is how s_addr holds them, so they are
    // copied without conversion.
    std::memcpy(&first.s_addr, h->h_addr_list[0], 4);
    EXPECT_STREQ(inet_ntoa(first), "127.0.0.1");
    EXPECT_EQ(h->h_addr_list[1], nullptr);

    h = gethostbyname("localhost");
    ASSERT_NE(h, nullptr);
    std::memcpy(&first.s_addr, h->h_addr_list[0], 4);
    // Only the top byte is checked, so any address in 127.x.x.x will do for localhost.
    EXPECT_EQ(ntohl(first.s_addr) >> 24, 127u);

    // Malformed names are refused before any resolver hears of them.
    const char* bad[] = {"",           "bad name",  "a..b", "-lead.example", "trail-.example",
                         "semi;colon", "new\nline", ".",    "x.-y"};
    for (const char* name : bad) {
        // Clears the error left by the name before, so each name has to set its own.
        WSASetLastError(0);
        EXPECT_EQ(gethostbyname(name), nullptr) << name;
        EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND) << name;
    }
    // Longer than a host name may be, though each character is allowed.
    EXPECT_EQ(gethostbyname(std::string(300, 'a').c_str()), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAHOST_NOT_FOUND);
    EXPECT_EQ(gethostbyname(nullptr), nullptr);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

    char name[256];
    ASSERT_EQ(gethostname(name, sizeof name), 0);
    EXPECT_GT(std::strlen(name), 0u);
    char tiny[1];
    // One byte has room for the terminator only; the call fails instead of handing back a cut
    // name.
    EXPECT_EQ(gethostname(tiny, sizeof tiny), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
}

// The set is an array with a count, not a bit mask. Adding 5 twice stores it once, and clearing it
// moves 9 down to the first place.
TEST(WinsockFdSet, CountedArray)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(5, &set);
    FD_SET(9, &set);
    FD_SET(5, &set);
    EXPECT_EQ(set.fd_count, 2u);
    EXPECT_TRUE(FD_ISSET(9, &set));
    FD_CLR(5, &set);
    EXPECT_FALSE(FD_ISSET(5, &set));
    EXPECT_EQ(set.fd_array[0], 9u);
    // With 9 already in, 100 more would make 101 entries. Those past FD_SETSIZE are dropped
    // without an error, and the count stays at the limit.
    for (SOCKET s = 100; s < 200; ++s)
        FD_SET(s, &set);
    EXPECT_EQ(set.fd_count, static_cast<u_int>(FD_SETSIZE));
}

// The framework builds a new fixture for each test, so each one gets its own Winsock object.
struct Sockets : ::testing::Test {
    Winsock ws;
};

TEST_F(Sockets, BlockingEchoOverIpv4AndIpv6)
{
    for (bool v6 : {false, true}) {
        LoopbackServer server({Echo()}, v6);
        SOCKET s = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        ASSERT_NE(s, INVALID_SOCKET);
        int rc;
        if (v6) {
            sockaddr_in6 a{};
            a.sin6_family = AF_INET6;
            a.sin6_port = htons(server.Port());
            a.sin6_addr.s6_addr[15] = 1; // ::1
            rc = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        } else {
            rc = Connect(s, server.Port());
        }
        ASSERT_EQ(rc, 0) << WSAGetLastError();
        ASSERT_EQ(send(s, "hello", 5, 0), 5);
        char buf[16] = {};
        int got = 0;
        // TCP keeps no message borders, so the five bytes may come in pieces. Reading at most
        // sizeof buf - 1 in all leaves the last zero in place, and buf can be compared as a
        // string.
        while (got < 5) {
            int n = recv(s, buf + got, sizeof buf - 1 - got, 0);
            ASSERT_GT(n, 0);
            got += n;
        }
        EXPECT_STREQ(buf, "hello");

        // The larger IPv6 record has room for either family's answer.
        sockaddr_in6 peer{};
        int len = sizeof peer;
        ASSERT_EQ(getpeername(s, reinterpret_cast<sockaddr*>(&peer), &len), 0);
        EXPECT_EQ(peer.sin6_family, v6 ? AF_INET6 : AF_INET);
        EXPECT_EQ(ntohs(peer.sin6_port), server.Port()); // same offset in both records
        EXPECT_EQ(len, v6 ? static_cast<int>(sizeof(sockaddr_in6)) : static_cast<int>(sizeof(sockaddr_in)));
        sockaddr_in small;
        // Four bytes cannot hold a sockaddr_in, so the call fails with WSAEFAULT and does not
        // return part of an address.
        len = 4;
        EXPECT_EQ(getsockname(s, reinterpret_cast<sockaddr*>(&small), &len), SOCKET_ERROR);
        EXPECT_EQ(WSAGetLastError(), WSAEFAULT);

        // Closes the sending side only, so the end of the echo can still be received.
        EXPECT_EQ(shutdown(s, SD_SEND), 0);
        EXPECT_EQ(recv(s, buf, sizeof buf, 0), 0); // the echo ends when we do
        EXPECT_EQ(closesocket(s), 0);
    }
}

TEST_F(Sockets, RefusedResetAndClosedPeers)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_EQ(Connect(s, ClosedPort()), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNREFUSED);
    closesocket(s);

    LoopbackServer reset({Recv(1), Reset()});
    s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(Connect(s, reset.Port()), 0);
    ASSERT_EQ(send(s, "x", 1, 0), 1);
    // Waits until the reset has been sent, so the recv below meets it.
    ASSERT_TRUE(reset.Finished());
    char buf[8];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAECONNRESET);
    // Sending to a reset connection is an error, not the end of the process.
    int sendResult = send(s, "y", 1, 0);
    // On BSD sockets such a send can raise SIGPIPE, which ends a process by default, so getting
    // this far is part of the test. Which error it sets is left open.
    EXPECT_EQ(sendResult, SOCKET_ERROR);
    closesocket(s);

    LoopbackServer closer({Send("abc"), Close()});
    s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(Connect(s, closer.Port()), 0);
    ASSERT_TRUE(closer.Finished());
    std::string got;
    for (int n; (n = recv(s, buf, sizeof buf, 0)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    EXPECT_EQ(got, "abc");
    // The end of the stream is not used up by the first 0; later reads return 0 as well.
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 0);
    closesocket(s);

    // A closed handle and INVALID_SOCKET get the same answer, since neither is in the table.
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
    EXPECT_EQ(recv(INVALID_SOCKET, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOTSOCK);
}

TEST_F(Sockets, NonBlockingModeAndIoctls)
{
    LoopbackServer server({Gate(), Send("12345"), Gate()});
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(Connect(s, server.Port()), 0);
    u_long on = 1;
    ASSERT_EQ(ioctlsocket(s, FIONBIO, &on), 0);
    char buf[8];
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);
    server.Open();
    u_long avail = 0;
    // Even over loopback the bytes need a moment to arrive. 500 rounds of 2 ms allow about a
    // second before the check below fails.
    for (int i = 0; i < 500 && avail < 5; ++i) {
        ASSERT_EQ(ioctlsocket(s, FIONREAD, &avail), 0);
        if (avail < 5)
            win::Sleep(2);
    }
    EXPECT_EQ(avail, 5u);
    // Peeking leaves the data queued, which is why the next recv still returns all 5 bytes.
    EXPECT_EQ(recv(s, buf, 2, MSG_PEEK), 2);
    EXPECT_EQ(recv(s, buf, sizeof buf, 0), 5);
    EXPECT_EQ(ioctlsocket(s, 0x1234, &avail), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEINVAL);
    EXPECT_EQ(ioctlsocket(s, FIONBIO, nullptr), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    server.Open();
    closesocket(s);
}

TEST_F(Sockets, OptionsTheProgramsSet)
{
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    int size = 16384;
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&size), sizeof size), 0);
    int got = 0, len = sizeof got;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&got), &len), 0);
    // The system may grant a larger buffer than was asked for, so only the lower bound is checked.
    EXPECT_GE(got, size);
    // len can be reused because the call before set it to the size of an int.
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&got), &len), 0);
    EXPECT_EQ(got, SOCK_STREAM);
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&got), &len), 0);
    EXPECT_EQ(got, 0);
    char on = 1;
    // Takes the one-byte path of setsockopt, where the char 1 is widened to an int.
    EXPECT_EQ(setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, 1), 0);
    linger l{1, 5};
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&l), sizeof l), 0);
    linger back{};
    // Reset because the calls above left it at the size of an int; for this option it must cover a
    // linger record.
    len = sizeof back;
    ASSERT_EQ(getsockopt(s, SOL_SOCKET, SO_LINGER, reinterpret_cast<char*>(&back), &len), 0);
    EXPECT_EQ(back.l_onoff, 1);
    EXPECT_EQ(back.l_linger, 5);
    EXPECT_EQ(setsockopt(s, SOL_SOCKET, 0x7777, &on, 1), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAENOPROTOOPT);
    // Shorter than an int, so getsockopt refuses it before writing anything.
    len = 2;
    EXPECT_EQ(getsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<char*>(&got), &len), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEFAULT);
    closesocket(s);
}

TEST_F(Sockets, ListenAcceptAndBadAddresses)
{
    SOCKET l = socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system choose a free port, and getsockname reads it back for the client.
    sockaddr_in a = Loopback(0);
    ASSERT_EQ(bind(l, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(l, SOMAXCONN), 0);
    int len = sizeof a;
    ASSERT_EQ(getsockname(l, reinterpret_cast<sockaddr*>(&a), &len), 0);
    uint16_t port = ntohs(a.sin_port);
    EXPECT_NE(port, 0);

    SOCKET c = socket(AF_INET, SOCK_STREAM, 0);
    // The system completes the connection from the listen queue, so one thread can connect first
    // and accept afterwards without a deadlock.
    ASSERT_EQ(Connect(c, port), 0);
    sockaddr_in peer{};
    len = sizeof peer;
    SOCKET in = accept(l, reinterpret_cast<sockaddr*>(&peer), &len);
    ASSERT_NE(in, INVALID_SOCKET);
    EXPECT_EQ(peer.sin_addr.s_addr, inet_addr("127.0.0.1"));
    ASSERT_EQ(send(in, "ok", 2, 0), 2);
    char buf[4];
    EXPECT_EQ(recv(c, buf, sizeof buf, 0), 2);

    u_long on = 1;
    ioctlsocket(l, FIONBIO, &on);
    // The only client has been accepted already, so a blocking accept would wait here.
    EXPECT_EQ(accept(l, nullptr, nullptr), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEWOULDBLOCK);

    sockaddr odd{};
    odd.sa_family = 99;
    // The unknown family is what gets reported, although c is already connected.
    EXPECT_EQ(bind(c, &odd, sizeof odd), SOCKET_ERROR);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    // Three bytes are too short for an address. Only the failure is checked, not its error.
    EXPECT_EQ(connect(c, reinterpret_cast<sockaddr*>(&a), 3), SOCKET_ERROR);
    EXPECT_EQ(socket(99, SOCK_STREAM, 0), INVALID_SOCKET);
    EXPECT_EQ(WSAGetLastError(), WSAEAFNOSUPPORT);
    for (SOCKET s : {l, c, in})
        closesocket(s);
}

} // namespace
