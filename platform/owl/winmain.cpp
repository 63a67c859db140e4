// The programs' entry: OwlMain with the words of the command line.
#include <string>
#include <vector>

#include "platform/kernel/process.h"
#include "platform/owl/application.h"
#include "platform/win/winmain.h"

int WinMain(win::HINSTANCE, win::HINSTANCE, win::LPSTR, int)
{
    std::vector<std::string> words = win::detail::SplitCommandLine(win::GetCommandLine());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    int argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    return OwlMain(argc, argv.data());
}

// Named by the library's link options, so every program that links the layer gets
// this WinMain.
extern "C" {
extern const int casino_owl_winmain;
const int casino_owl_winmain = 1;
}
