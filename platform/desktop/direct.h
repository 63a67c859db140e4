// Calls straight between two programs of a desktop, past the service: what one program
// accepts from another over such a connection.
//
// The service introduces the two (Ask::Introduce); the caller then connects to the
// target's own socket beside the desktop's and says Hello. Either side has checked the
// other's process from the socket's credentials, so a Hello or a sending window that
// names another process is refused. Over the connection go Calls (sent and posted
// messages only; automation and activation stay with the service) and the Results of
// the Calls that came the other way.
#pragma once

#include <cstdint>
#include <string>

#include "platform/desktop/protocol.h"

namespace win::desk {

// The socket a program of the desktop at desktopPath listens on for direct calls.
std::string DirectPath(const std::string& desktopPath, uint32_t pid);

class DirectPeer {
public:
    // pid: the process the socket's credentials name. hello: it has been checked already
    // (the caller's side, which connected to the process it meant to).
    DirectPeer(uint32_t pid, bool hello) : pid_(pid), hello_(hello) {}

    enum class Verdict { Hello, Call, Result, Bad };
    // Bad: the connection is to be closed.
    Verdict Check(const Frame& f);

    uint32_t Pid() const { return pid_; }
    // The sending window the receiver may learn: only one of the sending process.
    uint64_t SenderWindow(uint64_t hwnd) const;

private:
    uint32_t pid_;
    bool hello_;
};

} // namespace win::desk
