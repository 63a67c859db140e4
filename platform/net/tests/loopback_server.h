// A scripted peer for the socket tests: listens on a loopback port the system picks,
// takes one connection and plays its steps in order on a thread of its own. It uses
// the system's sockets directly, so it does not lean on the layer under test.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct Step {
    enum class Kind { Send, Recv, Echo, Drain, Gate, Close, Reset };
    Kind kind;
    std::string data; // Send
    size_t count = 0; // Recv: bytes to read
};

inline Step Send(std::string data)
{
    return {Step::Kind::Send, std::move(data), 0};
}
inline Step Recv(size_t n)
{
    return {Step::Kind::Recv, {}, n};
}
inline Step Echo()
{
    return {Step::Kind::Echo, {}, 0};
} // echoes until the peer closes
inline Step Drain()
{
    return {Step::Kind::Drain, {}, 0};
} // reads until the peer closes
inline Step Gate()
{
    return {Step::Kind::Gate, {}, 0};
} // waits for Open()
inline Step Close()
{
    return {Step::Kind::Close, {}, 0};
}
inline Step Reset()
{
    return {Step::Kind::Reset, {}, 0};
} // closes with a reset

class LoopbackServer {
public:
    explicit LoopbackServer(std::vector<Step> steps, bool ipv6 = false);
    ~LoopbackServer();

    uint16_t Port() const { return port_; }
    // Lets the next Gate step go on.
    void Open();
    // Waits (up to a few seconds) until the script has run; false when it has not.
    bool Finished();
    std::string Received();
    size_t Drained();

private:
    void Run();

    std::vector<Step> steps_;
    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::mutex mu_;
    std::condition_variable cv_;
    int gates_ = 0;
    bool finished_ = false;
    bool stopping_ = false;
    std::string received_;
    size_t drained_ = 0;
    std::thread thread_;
};

// A loopback port with nobody listening on it.
uint16_t ClosedPort();

} // namespace nettest
