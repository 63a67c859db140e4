// corvel-stubgame: a game program for the casino's tests. It writes to the file that
// CORVEL_STUB_LOG names its command line (GetCommandLine), its process arguments (one a
// line, from /proc/self/cmdline), its current folder and its show command, then waits,
// by the real clock, until the file CORVEL_STUB_EXIT names appears, and ends.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/kernel/files.h"
#include "platform/kernel/process.h"
#include "platform/win/winmain.h"

int WinMain(win::HINSTANCE, win::HINSTANCE, win::LPSTR, int nCmdShow)
{
    const char* logName = std::getenv("CORVEL_STUB_LOG");
    const char* exitName = std::getenv("CORVEL_STUB_EXIT");
    if (logName) {
        std::ifstream args("/proc/self/cmdline", std::ios::binary);
        std::string raw((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
        char folder[1024] = {};
        win::GetCurrentDirectory(sizeof folder, folder);
        std::ofstream log(logName, std::ios::binary | std::ios::app);
        log << "line=" << win::GetCommandLine() << "\n";
        for (size_t at = 0; at < raw.size();) {
            size_t end = raw.find('\0', at);
            log << "arg=" << raw.substr(at, end - at) << "\n";
            at = end == std::string::npos ? raw.size() : end + 1;
        }
        log << "folder=" << folder << "\nshow=" << nCmdShow << "\n";
    }
    while (exitName && !std::filesystem::exists(exitName))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return 0;
}
