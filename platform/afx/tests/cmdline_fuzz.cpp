// Command-line tails of any content split into words without reading past them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/afx/app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    size_t total = 0;
    for (const afx::CString& w : afx::SplitCommandLine(line.c_str()))
        total += static_cast<size_t>(w.GetLength());
    if (total > line.size())
        __builtin_trap();
    return 0;
}
