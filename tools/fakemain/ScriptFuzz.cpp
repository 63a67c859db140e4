// Any text as a fakemain script, and as a packet looked up in it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/fakemain/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    auto script = fakemain::ParseScript(text, nullptr);
    if (script)
        fakemain::FindAnswer(*script, text.c_str());
    fakemain::ParseOptions(text, nullptr);
    return 0;
}
