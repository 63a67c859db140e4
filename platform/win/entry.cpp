#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/kernel/process_end.h"
#include "platform/win/backend.h"
#include "platform/win/message.h"
#include "platform/win/user_constants.h"
#include "platform/win/winmain.h"

namespace {

constexpr win::DWORD kMainThread = 1; // the thread that runs WinMain (see InitProcess)

void WaitForSignals(sigset_t set)
{
    int sig = 0;
    if (::sigwait(&set, &sig) != 0)
        return;
    // Until the main thread has a queue the post cannot land; it is tried for a while.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!win::PostThreadMessage(kMainThread, win::WM_QUIT, 0, 0)) {
        if (std::chrono::steady_clock::now() > giveUp)
            ::_exit(128 + sig);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A second one does not wait for the loop.
    if (::sigwait(&set, &sig) == 0)
        ::_exit(128 + sig);
}

// SIGTERM and SIGINT end the program through its message loop: the first posts WM_QUIT to
// the main thread (as a lost display does), a second ends the process at once. Called
// before any thread starts, so that every thread leaves the signals to this one.
void EndOnSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    if (::pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0)
        return;
    std::thread(WaitForSignals, set).detach();
}

// A program with windows needs a display unless it asked to run without one.
bool DisplayOrAskedHeadless()
{
    if (const char* want = std::getenv("WIN_BACKEND"); want && std::strcmp(want, "headless") == 0)
        return true;
    if (std::string_view(win::CurrentBackend().Name()) != "headless")
        return true;
    std::fputs("no display: set DISPLAY, or run under xvfb-run; WIN_BACKEND=headless runs without windows\n",
               stderr);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    EndOnSignals();
    win::detail::InitProcess(argc, argv);
    if (!DisplayOrAskedHeadless())
        return 1;
    int result = 0;
    {
        // WinMain may write into its command line, so it gets a copy of its own.
        std::string_view tail = win::detail::CommandLineTail(win::GetCommandLine());
        std::vector<char> cmdLine(tail.begin(), tail.end());
        cmdLine.push_back('\0');
        result = WinMain(win::detail::ProcessInstance(), nullptr, cmdLine.data(),
                         win::detail::StartupShowCommand());
    }
    // The layers end in order while everything they stand on is still there.
    win::detail::EndProcessLayers();
    return result;
}
