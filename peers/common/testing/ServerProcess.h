// Starts a peer server as a child, reads the "<role> <port>" lines it prints once it
// listens, and ends it with SIGTERM.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace peertest {

// Runs the program to its end; the exit code.
inline int RunToEnd(const std::vector<std::string>& args, std::string* out = nullptr)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string all;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        all.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (out)
        *out = all;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ServerProcess {
    pid_t pid = -1;
    std::map<std::string, int> ports;
    int exitCode = -1;

    // lines: how many port lines the server prints.
    explicit ServerProcess(std::vector<std::string> args, std::size_t lines = 5)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid = ::fork();
        if (pid == 0) {
            ::dup2(fds[1], 1);
            ::close(fds[0]);
            std::vector<char*> argv;
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        FILE* in = ::fdopen(fds[0], "r");
        char line[128];
        while (ports.size() < lines && std::fgets(line, sizeof line, in)) {
            char role[32];
            int port = 0;
            if (std::sscanf(line, "%31s %d", role, &port) == 2)
                ports[role] = port;
        }
        std::fclose(in);
    }
    // Ends the server with SIGTERM; its exit code.
    int Stop()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid = -1;
        }
        return exitCode;
    }
    ~ServerProcess() { Stop(); }
};

} // namespace peertest
