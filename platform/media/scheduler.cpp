/*
 * Keeps callbacks in a map ordered by due time while one thread sleeps until the first of them. At
 * sets changed_ and wakes the thread, so an earlier event shortens the sleep. Callbacks run with
 * m_ released, so they may call At or Cancel and take locks that callers of At hold.
 */
#include "platform/media/scheduler.h"

#include <vector>

#include "platform/kernel/clock.h"

namespace win::media {

Scheduler::Scheduler()
{
    // The clock's state is made before this object, so it outlives the thread.
    clock::NowMs();
    thread_ = std::thread([this] { Run(); });
}

Scheduler::~Scheduler()
{
    Stop();
}

uint64_t Scheduler::At(uint64_t atMs, std::function<void()> fn)
{
    std::lock_guard g(m_);
    uint64_t id = nextId_++;
    events_.emplace(atMs, Event{id, std::move(fn)});
    changed_ = true;
    cv_.notify_all();
    return id;
}

// The thread is not woken: at worst it wakes at the old time, finds nothing due and sleeps again.
void Scheduler::Cancel(uint64_t id)
{
    std::lock_guard g(m_);
    for (auto it = events_.begin(); it != events_.end(); ++it) {
        if (it->second.id == id) {
            events_.erase(it);
            return;
        }
    }
}

// Waits for callbacks already running, so it must not be called from a callback or while holding a
// lock that one needs.
void Scheduler::Stop()
{
    {
        std::lock_guard g(m_);
        stop_ = true;
        events_.clear();
        cv_.notify_all();
    }
    if (thread_.joinable())
        thread_.join();
}

void Scheduler::Run()
{
    std::unique_lock lk(m_);
    while (!stop_) {
        uint64_t deadline = events_.empty() ? clock::kForever : events_.begin()->first;
        changed_ = false;
        clock::WaitUntil(lk, cv_, deadline, [this] { return changed_ || stop_; });
        if (stop_)
            break;
        std::vector<std::function<void()>> due;
        uint64_t now = clock::NowMs();
        while (!events_.empty() && events_.begin()->first <= now) {
            due.push_back(std::move(events_.begin()->second.fn));
            events_.erase(events_.begin());
        }
        lk.unlock();
        for (auto& fn : due)
            fn();
        lk.lock();
    }
}

} // namespace win::media
