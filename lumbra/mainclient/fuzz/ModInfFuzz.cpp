// Any bytes as a mod.inf and as a main.cfg.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lumbra/mainclient/MainCfg.h"
#include "lumbra/mainclient/ModuleInfo.h"
#include "lumbra/mainclient/Report.h"

namespace {
// Runs the mod.inf parser, its key search and the main.cfg parser over the same bytes, with
// message boxes replaced by a function that answers 1 at once.
int Quiet(win::HWND, const char*, const char*, win::UINT)
{
    return 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace lumbra::mainclient;
    SetBoxFunction(Quiet);
    ModuleInfo info;
    ParseModuleInfo(info, reinterpret_cast<const char*>(data), size);
    // Small on purpose for the search: longer values meet the size limit passed with it.
    char field[16];
    FindInfKey(reinterpret_cast<const char*>(data), size, "exefile", field, sizeof field);
    (void)ParseMainCfg(std::span<const uint8_t>(data, size));
    return 0;
}
