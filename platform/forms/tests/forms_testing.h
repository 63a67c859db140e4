// What the forms tests share: a virtual clock driven from a thread while a modal loop
// runs, a small BMP writer, and a form from a table that records its events.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/forms/forms.h"
#include "platform/kernel/clock.h"

namespace forms::test {

// Moves the virtual clock on in small steps until it is destroyed, so timers fire
// inside a modal loop that the test thread cannot leave to advance it.
class ClockDriver {
public:
    explicit ClockDriver(uint64_t stepMs = 50)
        : thread_([this, stepMs] {
              while (!stop_) {
                  win::clock::Advance(stepMs);
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          })
    {
    }
    ~ClockDriver()
    {
        stop_ = true;
        thread_.join();
    }
    ClockDriver(const ClockDriver&) = delete;
    ClockDriver& operator=(const ClockDriver&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A 24-bit BMP of one colour.
inline std::vector<uint8_t> SolidBmp(int w, int h, uint8_t r, uint8_t g, uint8_t b)
{
    int stride = (w * 3 + 3) & ~3;
    uint32_t size = 54 + static_cast<uint32_t>(stride * h);
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    put32(size);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<uint32_t>(w));
    put32(static_cast<uint32_t>(h));
    put16(1);
    put16(24);
    put32(0);
    put32(static_cast<uint32_t>(stride * h));
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            out.push_back(b);
            out.push_back(g);
            out.push_back(r);
        }
        for (int p = w * 3; p < stride; ++p)
            out.push_back(0);
    }
    return out;
}

} // namespace forms::test
