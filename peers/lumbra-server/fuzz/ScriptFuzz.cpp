// Any text as a script: its rules, each well formed, or the number of a line within the
// text with the reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "peers/lumbra-server/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace lumbra::peer;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptError error;
    const auto rules = ParseScript(text, error);
    if (!rules) {
        std::size_t lines = 1;
        for (char c : text)
            lines += c == '\n';
        if (error.line < 1 || static_cast<std::size_t>(error.line) > lines || error.what.empty())
            std::abort();
        return 0;
    }
    for (const Rule& r : *rules) {
        if (r.action == Rule::Header && r.text.size() != 25)
            std::abort();
        if (r.command.empty() && (r.action != Rule::AsyncMsg || r.number == 0))
            std::abort();
    }
    return 0;
}
