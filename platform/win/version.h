// The system version the layer reports: 4.0, or WIN_VERSION ("3.94", "4.10") for tests
// of a program's version check.
#pragma once

#include "platform/kernel/types.h"

namespace win {

// The major version in the low byte, the minor in the next; WIN_VERSION is read at
// every call (a malformed one is ignored).
DWORD GetVersion();

} // namespace win
