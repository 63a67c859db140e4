// What the desktop client inside a program tells about itself, for tests and tools.
#pragma once

#include <cstddef>

namespace win::desk {

// The open direct connections to other programs (see direct.h). Setting
// WIN_DESKTOP_DIRECT=0 keeps a program's calls (and the calls to it) on the service.
size_t DirectLinkCount();

} // namespace win::desk
