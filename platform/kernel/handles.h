// Closing a kernel handle (a thread, a process, a mutex or a semaphore): the object
// lives on while another handle or the layer holds it.
#pragma once

#include "platform/kernel/types.h"

namespace win {

BOOL CloseHandle(HANDLE h);

} // namespace win
