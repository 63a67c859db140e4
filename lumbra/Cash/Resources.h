// The cashier's resource table: the module's icon and hand cursor, the account-log
// dialog 106, the order dialog 107 and the cashier's strings (the page texts in the
// cashier's wording and the casino operator's payment details).
#pragma once

#include "lumbra/framework/ModuleParams.h"
#include "platform/ui/resources.h"

namespace lumbra::cash {

// Made once and kept for the whole run.
const win::ResourceTable& CashierResources(const ModuleParams& params);

} // namespace lumbra::cash
