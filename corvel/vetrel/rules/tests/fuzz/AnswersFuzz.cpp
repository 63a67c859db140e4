// The table's readers of the login and spin answers.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "corvel/vetrel/rules/TableTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vetrel::ParseLoginAnswer(text);
    if (auto spin = vetrel::ParseSpinAnswer(text))
        if (spin->result < 0 || spin->result > 37 || spin->win < 0)
            __builtin_trap();
    return 0;
}
