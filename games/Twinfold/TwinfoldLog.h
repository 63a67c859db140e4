// Where the rules leave the reasons for what they did silently (a score file that was
// not used, a write that failed). Standard error unless a sink is set.
#pragma once

#include <functional>
#include <string_view>

namespace twinfold {

using LogSink = std::function<void(std::string_view)>;

// An empty sink sends the lines to standard error again.
void SetLogSink(LogSink sink);
void Log(std::string_view line);

} // namespace twinfold
