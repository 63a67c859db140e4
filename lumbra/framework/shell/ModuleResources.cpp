/*
 * Builds the resource table that gives a module its window icon and hand cursor, on the first call
 * and from that call's params; later calls return the same table whatever row they pass.
 */
#include "lumbra/framework/shell/ModuleResources.h"

#include <string>

#include "lumbra/framework/ModuleIconFiles.h"

namespace lumbra {

const win::ResourceTable& ModuleResources(const ModuleParams& params)
{
    static const std::string icon = ModuleIconFile(params.iconId);
    static const std::string cursor = ModuleCursorFile(params.handCursorId);
    static const win::ResourceTable table = [&] {
        win::ResourceTable t;
        t.assetFolder = kModuleResourceFolder;
        t.icons = {{params.iconId, nullptr, icon.c_str()}};
        t.cursors = {{params.handCursorId, nullptr, cursor.c_str()}};
        return t;
    }();
    return table;
}

} // namespace lumbra
