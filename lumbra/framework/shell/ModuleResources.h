// The module's resource table: its window icon and its hand cursor, from the files of
// ModuleIconFiles.h in its own res folder.
#pragma once

#include "lumbra/framework/ModuleParams.h"
#include "platform/ui/resources.h"

namespace win {
struct ResourceTable;
}

namespace lumbra {

// Made once per program (a module has one row) and kept for its whole run.
const win::ResourceTable& ModuleResources(const ModuleParams& params);

} // namespace lumbra
