// Inside the layer: the objects behind HANDLE values and the table that maps one to
// the other. Threads, processes, mutexes and semaphores all wait the same way.
#pragma once

#ifndef CASINO_PLATFORM_KERNEL_INTERNAL
#error "platform/kernel/internal is the kernel's own"
#endif

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/kernel/types.h"

namespace win::detail {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Both are called with m held. Signalled: a wait by thread would end now; Take:
    // what ending the wait does to the object (owning a mutex, a semaphore's count).
    virtual bool Signalled(DWORD thread) const = 0;
    virtual void Take(DWORD thread) {}

    std::mutex m;
    std::condition_variable cv;
};

// An object that becomes signalled once, when what it stands for has ended, and then
// keeps an exit code (threads and processes).
class EndingObject : public KernelObject {
public:
    bool Signalled(DWORD) const override { return ended; }
    void End(DWORD code)
    {
        {
            std::lock_guard g(m);
            ended = true;
            exitCode = code;
        }
        cv.notify_all();
    }
    // STILL_ACTIVE while it runs.
    DWORD ExitCode()
    {
        std::lock_guard g(m);
        return ended ? exitCode : 259;
    }

    bool ended = false;
    DWORD exitCode = 0;
};

// A new handle for obj; the object lives while a handle or the layer holds it.
HANDLE NewHandle(std::shared_ptr<KernelObject> obj);
std::shared_ptr<KernelObject> ObjectOf(HANDLE h);
template <class T> std::shared_ptr<T> ObjectAs(HANDLE h)
{
    return std::dynamic_pointer_cast<T>(ObjectOf(h));
}

// The next thread id (GetCurrentThreadId); a thread started by the layer takes its id
// before it runs, so CreateThread can report it.
DWORD NextThreadId();
void AdoptThreadId(DWORD id);

} // namespace win::detail
