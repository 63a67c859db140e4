/*
 * Keeps the process-wide map from serial numbers to shared kernel objects, under one mutex.
 * NewHandle stores an object and packs the process id with its serial into the handle; ObjectOf
 * and CloseHandle accept only handles that carry the current process id, so a forked child does
 * not take its parent's for its own.
 */
#include <unistd.h>

#include <map>
#include <mutex>

#include "platform/kernel/errors.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/internal/sync_object.h"

namespace win {
namespace {

// The handle table. Never destroyed: detached threads may still close handles while
// the process exits.
struct Table {
    std::mutex m;
    std::map<uint32_t, std::shared_ptr<detail::KernelObject>> objects;
    uint32_t next = 0x100;
};

Table& T()
{
    static Table* t = new Table;
    return *t;
}

} // namespace

namespace detail {

HANDLE NewHandle(std::shared_ptr<KernelObject> obj)
{
    Table& t = T();
    std::lock_guard g(t.m);
    uint32_t serial = t.next++;
    t.objects[serial] = std::move(obj);
    return MakeHandle<HANDLE>(static_cast<uint32_t>(::getpid()), serial);
}

// The returned pointer shares ownership, so the object stays alive even if another thread closes
// the handle meanwhile.
std::shared_ptr<KernelObject> ObjectOf(HANDLE h)
{
    if (!h || h == INVALID_HANDLE_VALUE || HandleProcess(h) != static_cast<uint32_t>(::getpid()))
        return nullptr;
    Table& t = T();
    std::lock_guard g(t.m);
    auto it = t.objects.find(HandleSerial(h));
    return it == t.objects.end() ? nullptr : it->second;
}

} // namespace detail

BOOL CloseHandle(HANDLE h)
{
    std::shared_ptr<detail::KernelObject> last; // released outside the table lock
    if (h && h != INVALID_HANDLE_VALUE && HandleProcess(h) == static_cast<uint32_t>(::getpid())) {
        Table& t = T();
        std::lock_guard g(t.m);
        auto it = t.objects.find(HandleSerial(h));
        if (it != t.objects.end()) {
            // Moved out so that a destructor run by the last release cannot meet the held table
            // mutex.
            last = std::move(it->second);
            t.objects.erase(it);
        }
    }
    if (!last) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

} // namespace win
