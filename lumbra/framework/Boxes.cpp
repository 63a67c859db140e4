/*
 * Holds the box function in one atomic pointer and falls back to stderr while it is null.
 */
#include "lumbra/framework/Boxes.h"

#include <atomic>
#include <cstdio>

namespace lumbra {

namespace {
std::atomic<BoxFunction> gBox{nullptr};
}

void SetBoxFunction(BoxFunction fn)
{
    gBox = fn;
}

bool HasBoxFunction()
{
    return gBox.load() != nullptr;
}

int ShowBox(win::HWND owner, const char* text, const char* caption, win::UINT type)
{
    // Loaded once, so a reset from another thread cannot come between test and call.
    if (BoxFunction fn = gBox.load())
        return fn(owner, text ? text : "", caption ? caption : "", type);
    std::fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    return kBoxIdOk;
}

} // namespace lumbra
