// One thread that runs the layer's due events (a sound's end, a loop's next round,
// a tune's end) at their times on the layer clock, real or virtual.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace win::media {

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs fn on the scheduler thread once the layer clock reaches atMs. Returns an id
    // for Cancel. A cancelled event may still run if it was already due: callers check
    // their own state when it does.
    uint64_t At(uint64_t atMs, std::function<void()> fn);
    void Cancel(uint64_t id);
    // Ends the thread; later events never run.
    void Stop();

private:
    void Run();

    struct Event {
        uint64_t id;
        std::function<void()> fn;
    };
    std::mutex m_;
    std::condition_variable cv_;
    std::multimap<uint64_t, Event> events_;
    uint64_t nextId_ = 1;
    bool changed_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace win::media
