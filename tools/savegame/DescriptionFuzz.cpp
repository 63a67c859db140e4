// Any text as a saved-game description.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/savegame/Description.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    savegame::ParseDescription(std::string(reinterpret_cast<const char*>(data), size), nullptr);
    return 0;
}
