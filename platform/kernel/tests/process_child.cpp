// Started by the process tests. It writes what it was given to "child-report.txt" in its
// current folder (each field as its length, a line feed, the bytes and a line feed: the
// show command, the command line, its tail, the folder, whether the instance handles are
// right, and the process's own arguments as /proc/self/cmdline holds them) and
// then does what the start of its command line asks:
//   exit=N      end with code N
//   wait=FILE   end with code 3 once FILE exists
//   mutex=NAME  write nothing; end with 183 when the named mutex already existed, else 0
//   wall        write the layer clock's wall seconds to "child-wall.txt" and end with 0
// Anything else ends with code 7.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"
#include "platform/kernel/process.h"
#include "platform/kernel/sync.h"
#include "platform/win/winmain.h"

namespace {

void Field(std::FILE* f, const std::string& s)
{
    std::fprintf(f, "%zu\n", s.size());
    std::fwrite(s.data(), 1, s.size(), f);
    std::fputc('\n', f);
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE previous, win::LPSTR cmdLine, int show)
{
    std::string tail = cmdLine;
    if (tail.starts_with("mutex=")) {
        win::HANDLE h = win::CreateMutex(nullptr, win::TRUE, tail.substr(6).c_str());
        return !h ? 1 : win::GetLastError() == win::ERROR_ALREADY_EXISTS ? 183 : 0;
    }
    std::FILE* f = std::fopen("child-report.txt", "wb");
    if (!f)
        return 2;
    Field(f, std::to_string(show));
    Field(f, win::GetCommandLine());
    Field(f, tail);
    Field(f, win::detail::HostCurrentDirectory());
    Field(f, std::to_string(instance != nullptr && previous == nullptr));
    std::ifstream args("/proc/self/cmdline", std::ios::binary);
    Field(f, std::string(std::istreambuf_iterator<char>(args), std::istreambuf_iterator<char>()));
    std::fclose(f);

    if (tail == "wall") {
        std::FILE* w = std::fopen("child-wall.txt", "wb");
        if (!w)
            return 2;
        std::fprintf(w, "%lld", static_cast<long long>(win::clock::WallSeconds()));
        std::fclose(w);
        return 0;
    }
    if (tail.starts_with("exit="))
        return std::atoi(tail.c_str() + 5);
    if (tail.starts_with("wait=")) {
        for (int i = 0; i < 6000; ++i) {
            if (win::_access(tail.substr(5).c_str(), 0) == 0)
                return 3;
            win::Sleep(5);
        }
        return 4;
    }
    return 7;
}
