/*
 * Sets the mode flag from a text; null counts as ONLINE, never as unknown.
 */
#include "lumbra/Cash/CashierState.h"

#include <cstring>

namespace lumbra::cash {

void CashierState::TakeMode(const char* modeText)
{
    mode = modeText && std::strcmp(modeText, "OFFLINE") == 0 ? kModeOffline : kModeOnline;
}

} // namespace lumbra::cash
