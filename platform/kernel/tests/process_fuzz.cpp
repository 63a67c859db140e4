// The startup record a program reads from its parent, and command-line splitting.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/kernel/process.h"

// Runs one input through two parsers and aborts on a broken rule: bytes accepted as a startup
// record must serialize back to exactly themselves, and a command line's tail may not be longer
// than the line.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> bytes(data, size);
    if (auto r = win::detail::ParseStartupRecord(bytes)) {
        auto back = win::detail::SerializeStartupRecord(*r);
        if (back.size() != size || !std::equal(back.begin(), back.end(), data))
            std::abort();
    }
    std::string_view line(reinterpret_cast<const char*>(data), size);
    win::detail::SplitCommandLine(line);
    if (win::detail::CommandLineTail(line).size() > size)
        std::abort();
    return 0;
}
