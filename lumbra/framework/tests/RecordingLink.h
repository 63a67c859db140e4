// A Link for tests: keeps every packet handed to it and refuses while told to.
#pragma once

#include <string>
#include <vector>

#include "lumbra/framework/Link.h"

namespace lumbra::test {

class RecordingLink : public Link {
public:
    explicit RecordingLink(bool* destroyed = nullptr) : destroyed(destroyed) {}
    ~RecordingLink() override
    {
        if (destroyed)
            *destroyed = true;
    }
    int Send(const char* data, std::size_t length) override
    {
        ++sendCalls;
        if (refuse)
            return 0;
        sent.emplace_back(data, length);
        return 1;
    }
    int NotifyExit() override { return exitResult; }
    void Flush() override { ++flushes; }
    int IsIdle() override { return idle; }
    void Ignore(int) override {}

    std::vector<std::string> sent; // each with its NUL
    bool refuse = false;
    int sendCalls = 0;
    int flushes = 0;
    int idle = 1;
    int exitResult = 1;
    bool* destroyed;
};

} // namespace lumbra::test
