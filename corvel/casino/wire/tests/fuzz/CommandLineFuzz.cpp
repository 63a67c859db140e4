// The command-line parser over any line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvel/casino/wire/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view line(reinterpret_cast<const char*>(data), size);
    corvel::CommandLine c = corvel::ParseCommandLine(line);
    corvel::ParsePort(c.portText);
    corvel::ParseDottedIPv4(c.addressText);
    // A path taken from the line cannot be longer than the line; a greater length means the parser
    // added characters.
    if (c.recordFilePath.size() > line.size())
        __builtin_trap();
    return 0;
}
