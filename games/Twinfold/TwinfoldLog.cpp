/*
 * Passes each line to one sink shared by the whole program, held in a function-local static so
 * that it exists at first use.
 */
#include "games/Twinfold/TwinfoldLog.h"

#include <cstdio>
#include <string>

namespace twinfold {
namespace {

LogSink& Sink()
{
    static LogSink sink;
    return sink;
}

} // namespace

void SetLogSink(LogSink sink)
{
    Sink() = std::move(sink);
}

void Log(std::string_view line)
{
    if (Sink()) {
        Sink()(line);
        return;
    }
    // The length is given because a string_view need not end in a null.
    std::fprintf(stderr, "Twinfold: %.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace twinfold
