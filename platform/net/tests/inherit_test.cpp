// A socket handed to a child program keeps its number there.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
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

TEST(InheritedSocket, ChildUsesTheNumberItWasGiven)
{
    Winsock ws;
    LoopbackServer server({Echo()});
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(Connect(s, server.Port()), 0);

    // As the casino starts its table: the socket's number on the command line, handles
    // inherited.
    std::string line = std::string("\"") + INHERIT_CHILD + "\" /NAME:bob SOCK:" + std::to_string(s);
    STARTUPINFO si;
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    ASSERT_EQ(WaitForSingleObject(pi.hProcess, 10000), WAIT_OBJECT_0);
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    // The parent's copy still works after the child is gone.
    ASSERT_EQ(send(s, "more", 4, 0), 4);
    char buf[5] = {};
    int got = 0;
    while (got < 4) {
        int n = recv(s, buf + got, 4 - got, 0);
        ASSERT_GT(n, 0);
        got += n;
    }
    EXPECT_STREQ(buf, "more");
    closesocket(s);
}

} // namespace
