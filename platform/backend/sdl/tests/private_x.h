// A private X server (Xvfb) on a free display number, for tests of the SDL backend.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

extern char** environ;

namespace sdltest {

class PrivateX {
public:
    PrivateX() = default;
    PrivateX(const PrivateX&) = delete;
    PrivateX& operator=(const PrivateX&) = delete;
    ~PrivateX() { Stop(); }

    bool Start()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return false;
        for (int n = 500 + getpid() % 400, tries = 0; tries < 50; ++n, ++tries) {
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            if (std::filesystem::exists(lock) || std::filesystem::exists(sock))
                continue;
            std::string display = ":" + std::to_string(n);
            const char* argv[] = {"Xvfb",        display.c_str(), "-screen", "0",
                                  "1024x768x24", "-nolisten",     "tcp",     nullptr};
            if (posix_spawn(&pid_, "/usr/bin/Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
                return false;
            for (int i = 0; i < 100; ++i) {
                if (std::filesystem::exists(sock)) {
                    display_ = display;
                    return true;
                }
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = 0;
                    break; // lost the race for this number; try the next
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            Stop();
        }
        return false;
    }
    // Ends the server with `sig` and waits for it.
    void Stop(int sig = SIGTERM)
    {
        if (pid_ > 0) {
            kill(pid_, sig);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

} // namespace sdltest
