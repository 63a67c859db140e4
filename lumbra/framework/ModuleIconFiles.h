// Where a module keeps its window icon and its hand cursor: BMP files in its res folder,
// named by the resource ids of its row of the parameter table (icon 133 is
// res/icon133.bmp, cursor 106 res/cursor106.bmp). Pure magenta is transparent in both; a
// cursor's hot spot is its top left pixel. The module's asset recipe writes them and the
// shell lists them in the module's resource table.
#pragma once

#include <string>

namespace lumbra {

inline constexpr const char* kModuleResourceFolder = "res";

inline std::string ModuleIconFile(int id)
{
    return "icon" + std::to_string(id) + ".bmp";
}

inline std::string ModuleCursorFile(int id)
{
    return "cursor" + std::to_string(id) + ".bmp";
}

} // namespace lumbra
