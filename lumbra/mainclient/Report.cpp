#include "lumbra/mainclient/Report.h"

#include <cstdio>

namespace lumbra::mainclient {

namespace {

int StderrBox(win::HWND, const char* text, const char* caption, win::UINT)
{
    std::fprintf(stderr, "mainclient box [%s]: %s\n", caption ? caption : "", text ? text : "");
    return kIdOk;
}

BoxFunction boxFunction = StderrBox;

} // namespace

void SetBoxFunction(BoxFunction fn)
{
    boxFunction = fn ? fn : StderrBox;
}

int Box(win::HWND owner, const char* text, const char* caption, win::UINT type)
{
    return boxFunction(owner, text, caption, type);
}

void LogLine(const std::string& line)
{
    std::fprintf(stderr, "mainclient: %s\n", line.c_str());
}

} // namespace lumbra::mainclient
