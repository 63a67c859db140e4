// Twinfold's resource table: the window's icon from res\.
#include "games/Twinfold/Resources.h"

#include "games/Twinfold/twinfold_layout.h"
#include "platform/ui/resources.h"

namespace twinfold {

void InstallResources()
{
    static const win::ResourceTable table = [] {
        win::ResourceTable t;
        t.assetFolder = layout::kResFolder;
        t.icons = {{layout::kIconId, "ICON_1", layout::kIconFile}};
        return t;
    }();
    win::SetResourceTable(&table);
}

} // namespace twinfold
