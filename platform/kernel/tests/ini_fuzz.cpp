// INI text of any bytes: parsing, lookups, changes and the text written back.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/kernel/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    win::IniFile ini = win::IniFile::Parse(text);
    for (const auto& s : ini.Sections())
        for (const auto& k : ini.Keys(s))
            if (!ini.Get(s, k))
                std::abort(); // every listed key can be read
    ini.Set("Fuzz", "Key", "value");
    ini.DeleteKey(text.substr(0, 8), text.substr(0, 4));
    win::IniFile again = win::IniFile::Parse(ini.Text());
    if (again.Get("fuzz", "key") != "value")
        std::abort();
    if (again.Text() != ini.Text())
        std::abort(); // written text is stable
    return 0;
}
