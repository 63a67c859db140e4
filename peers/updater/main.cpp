// update: the stand-in for the update program the main client hands a downloaded
// main-client upgrade to ("update.exe <pid> <file>"). It waits at most 30 s for the main
// client to end, notes what it was given in update.log beside itself, and installs
// nothing.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/win/winmain.h"

namespace {

constexpr win::DWORD kWaitMs = 30000;

} // namespace

int WinMain(win::HINSTANCE, win::HINSTANCE, win::LPSTR commandLine, int)
{
    const std::string line = commandLine ? commandLine : "";
    const std::size_t blank = line.find(' ');
    const std::string pidText = line.substr(0, blank);
    const std::string file = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    char* end = nullptr;
    const unsigned long pid = std::strtoul(pidText.c_str(), &end, 10);
    bool ended = false;
    if (!pidText.empty() && *end == '\0') {
        if (win::HANDLE process =
                win::OpenProcess(win::SYNCHRONIZE, win::FALSE, static_cast<win::DWORD>(pid))) {
            ended = win::WaitForSingleObject(process, kWaitMs) == win::WAIT_OBJECT_0;
            win::CloseHandle(process);
        } else {
            ended = true; // gone already
        }
    }
    char self[win::MAX_PATH];
    const win::DWORD n = win::GetModuleFileName(nullptr, self, sizeof self);
    std::string log = "update.log";
    if (n > 0 && n < sizeof self) {
        const std::string path(self, n);
        if (const std::size_t slash = path.rfind('\\'); slash != std::string::npos)
            log = path.substr(0, slash + 1) + "update.log";
    }
    if (std::FILE* f = win::fopen(log.c_str(), "a")) {
        std::fprintf(f, "pid=%s file=%s ended=%d\n", pidText.c_str(), file.c_str(), ended ? 1 : 0);
        std::fclose(f);
    }
    return 0;
}
