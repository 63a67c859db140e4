// The program's resource table (the window's icon), installed before the first form.
#pragma once

namespace twinfold {

void InstallResources();

} // namespace twinfold
