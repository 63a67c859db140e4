// The transport under a MessageChannel. The channel is transport-blind: the window-message
// link (WindowLink, used at both ends), the main client's socket link and the in-process
// loopback all derive from this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumbra {

class Link {
public:
    Link() = default;
    virtual ~Link() = default;
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    // The operations keep this slot order.
    // Hands `length` bytes to the peer; non-zero on success. The channel passes its packet
    // text with the terminating NUL, which the length counts.
    virtual int Send(const char* data, std::size_t length) = 0;
    // Tells the peer this program is leaving; non-zero on success.
    virtual int NotifyExit() = 0;
    // Retries whatever the link still owes the peer; called on every step.
    virtual void Flush() = 0;
    // 1 when the link owes the peer nothing.
    virtual int IsIdle() = 0;
    // Takes a value and does nothing; nothing calls it.
    virtual void Ignore(int value) = 0;

    // -1 here; the derived links number their own states.
    int32_t state = -1;
};

} // namespace lumbra
