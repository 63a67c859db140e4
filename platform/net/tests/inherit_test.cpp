// A socket handed to a child program keeps its number there.
#include "platform/net/winsock.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <string>
#include <sys/wait.h>

#include "platform/net/tests/loopback_server.h"
#include "platform/net/tests/net_test_util.h"

extern char** environ;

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

    std::string arg = "SOCK:" + std::to_string(s);
    const char* argv[] = {INHERIT_CHILD, arg.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, INHERIT_CHILD, nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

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
