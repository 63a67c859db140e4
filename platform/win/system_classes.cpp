#include "platform/win/system_classes.h"

#include <atomic>
#include <mutex>

namespace win::detail {
namespace {

// Constant-initialised, so a registrar installed by another library's static
// initialiser is never lost to initialisation order.
std::atomic<SystemClassRegistrar> gRegistrar{nullptr};
std::atomic<bool> gDone{false};
std::mutex gMutex;

} // namespace

void SetSystemClassRegistrar(SystemClassRegistrar registrar)
{
    gRegistrar = registrar;
}

void EnsureSystemClasses()
{
    if (gDone.load(std::memory_order_acquire))
        return;
    SystemClassRegistrar r = gRegistrar.load();
    if (!r)
        return;
    std::lock_guard g(gMutex);
    if (gDone.load())
        return;
    r();
    gDone = true;
}

} // namespace win::detail
