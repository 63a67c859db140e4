// The SDL backend against a private X server (Xvfb) on a free display number.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/win/backend.h"
#include "platform/win/tests/window_test_util.h"

extern char** environ;

// The X and D-Bus libraries under SDL keep allocations until exit; leak checks of the
// layer itself run in the headless tests.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

using namespace win;

namespace {

class PrivateX {
public:
    bool Start()
    {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return false;
        for (int n = 100 + getpid() % 400, tries = 0; tries < 50; ++n, ++tries) {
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
    void Stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    ~PrivateX() { Stop(); }
    const std::string& Display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

void PumpFor(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end) {
        wintest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST(SdlBackendTest, OpensDrawsAndClosesAWindow)
{
    // Outlives the layer: SDL closes its display at exit before the server goes.
    static PrivateX x;
    if (!x.Start())
        GTEST_SKIP() << "Xvfb is not installed or would not start; the SDL backend is not tested here";
    setenv("DISPLAY", x.Display().c_str(), 1);
    setenv("WIN_BACKEND", "sdl", 1);
    HWND w = wintest::MakeTop("SDL test", WS_OVERLAPPEDWINDOW, 50, 50, 208, 177);
    ASSERT_TRUE(w);
    ASSERT_STREQ(CurrentBackend().Name(), "sdl");
    ShowWindow(w, SW_SHOW);
    PumpFor(100);
    Surface* s = GetWindowSurface(w);
    ASSERT_EQ(s->width, 200);
    for (int y = 0; y < s->height; ++y)
        for (int i = 0; i < s->width; ++i)
            s->Row(y)[i] = y < 50 ? 0xFF0000 : 0x0000FF;
    s->dirty = true;
    PumpFor(100);
    EXPECT_EQ(sdl::PresentedPixel(w, 10, 10), std::optional<uint32_t>(0xFF0000u));
    EXPECT_EQ(sdl::PresentedPixel(w, 10, 100), std::optional<uint32_t>(0x0000FFu));
    DestroyWindow(w);
    PumpFor(50);
    EXPECT_EQ(sdl::PresentedPixel(w, 10, 10), std::nullopt);
}

} // namespace
