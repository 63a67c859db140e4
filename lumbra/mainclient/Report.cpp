/*
 * Writes log lines to stderr behind a "mainclient: " prefix.
 */
#include "lumbra/mainclient/Report.h"

#include <cstdio>

namespace lumbra::mainclient {

void LogLine(const std::string& line)
{
    std::fprintf(stderr, "mainclient: %s\n", line.c_str());
}

} // namespace lumbra::mainclient
