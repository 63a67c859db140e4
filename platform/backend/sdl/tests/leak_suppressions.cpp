// The system libraries under SDL keep some allocations for the life of the process and
// never free them (D-Bus its connection's); the leak checker of sanitized builds is told
// so by library name, so it still reports every leak of our own. Linked into each SDL
// test program.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\n";
}

namespace {

// The GL driver is unloaded when SDL closes its display, leaving the blocks it keeps for
// the process unreferenced and unnamed. Held open here, it stays until the leak check.
[[maybe_unused]] void* const gDriver = [] {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                             "/usr/lib/dri/swrast_dri.so"})
        if (void* h = dlopen(path, RTLD_LAZY | RTLD_NODELETE))
            return h;
    return static_cast<void*>(nullptr);
}();

} // namespace
