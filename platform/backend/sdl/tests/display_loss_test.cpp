// A program whose X server goes away ends through its message loop, soon and without
// spinning, however the server went.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/tests/private_x.h"

namespace {

// A pid of 0 means nothing was started. Nothing here cleans up by itself: the holder must close
// `out` and reap the process.
struct Child {
    pid_t pid = 0;
    int out = -1;
};

Child Start(const std::string& display)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // These actions run in the child, in this order: its standard output becomes the pipe, then it
    // drops the reading end.
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    // The inherited DISPLAY and WIN_BACKEND are left out below, so the child finds just one value
    // for each.
    std::vector<std::string> env = {"DISPLAY=" + display, "WIN_BACKEND=sdl", "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        if (s.rfind("DISPLAY=", 0) != 0 && s.rfind("WIN_BACKEND=", 0) != 0)
            env.push_back(s);
    }
    // These pointers lead into the strings of `env`, which must therefore not grow or change from
    // here until the spawn.
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const char* argv[] = {DISPLAY_CHILD, nullptr};
    Child c;
    if (posix_spawn(&c.pid, DISPLAY_CHILD, &fa, nullptr, const_cast<char**>(argv), envp.data()) != 0)
        c.pid = 0;
    posix_spawn_file_actions_destroy(&fa);
    // While the parent held a writing end, ReadFor would never see the end of the output when the
    // child exits.
    close(fds[1]);
    c.out = fds[0];
    return c;
}

// What the child wrote within `ms`, up to `until` or its end.
std::string ReadFor(int fd, int ms, const std::string& until)
{
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The search covers all text so far, so a marker split over two reads is still found.
    while (got.find(until) == std::string::npos) {
        // Worked out anew each round, so `ms` limits the whole wait and not each read.
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0)
            break;
        char buf[256];
        ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

TEST(DisplayLoss, TheProgramEndsThroughItsMessageLoop)
{
    // SIGTERM lets the server shut down in order, SIGKILL gives it no chance to. Each round has
    // its own server and child.
    for (int sig : {SIGTERM, SIGKILL}) {
        sdltest::PrivateX x;
        if (!x.Start())
            GTEST_SKIP() << "Xvfb is not installed or would not start";
        Child c = Start(x.Display());
        ASSERT_GT(c.pid, 0);
        ASSERT_NE(ReadFor(c.out, 10000, "up\n").find("up\n"), std::string::npos) << "the window came up";
        x.Stop(sig);
        std::string said = ReadFor(c.out, 5000, "ended\n");
        int status = 0;
        rusage use{};
        pid_t done = 0;
        // 250 tries 20 ms apart give the child about 5 seconds to exit. wait4 is used because it
        // also reports the CPU time of this one child.
        for (int i = 0; i < 250 && done == 0; ++i) {
            done = wait4(c.pid, &status, WNOHANG, &use);
            if (done == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // `done` stays 0, so the check below still fails; the kill and the second wait only keep
        // the child from outliving the test.
        if (done == 0) {
            kill(c.pid, SIGKILL);
            wait4(c.pid, &status, 0, &use);
        }
        // Closed only after the child is gone: a write to a pipe without a reader would end it
        // with SIGPIPE.
        close(c.out);
        EXPECT_NE(done, 0) << "signal " << sig << ": still running after the display went";
        EXPECT_NE(said.find("ended\n"), std::string::npos) << "signal " << sig << ": the loop did not end";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "signal " << sig << ": status " << status;
        // User and system time over the child's whole life, start-up included, in seconds: 400000
        // and 200000 microseconds make 0.6.
        const double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                           static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6;
        EXPECT_LT(cpu, 3.0) << "signal " << sig << ": spun";
    }
}

} // namespace
