#include <string_view>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/win/winmain.h"

int main(int argc, char** argv)
{
    win::detail::InitProcess(argc, argv);
    // WinMain may write into its command line, so it gets a copy of its own.
    std::string_view tail = win::detail::CommandLineTail(win::GetCommandLine());
    std::vector<char> cmdLine(tail.begin(), tail.end());
    cmdLine.push_back('\0');
    return WinMain(win::detail::ProcessInstance(), nullptr, cmdLine.data(),
                   win::detail::StartupShowCommand());
}
