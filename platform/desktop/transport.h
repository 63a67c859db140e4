// The desktop's Unix socket: where it lives, who may connect, and frames over it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/desktop/protocol.h"

namespace win::desk {

// The socket path: WIN_DESKTOP, else a per-user folder under $XDG_RUNTIME_DIR (or
// /tmp). Empty when WIN_DESKTOP is "none": the process keeps its windows to itself.
std::string DesktopPath();

// Makes the socket's folder (mode 0700) when it is missing, and refuses a folder that
// is not this user's or that others may write to.
bool PrepareFolder(const std::string& socketPath, std::string* error);

// A connected socket to the service (or a program's direct socket), or -1; pid, when
// given, gets the process at the other end.
int ConnectSocket(const std::string& path, uint32_t* pid = nullptr);
// A listening socket at the path (a stale socket file there is replaced), mode 0600.
int ListenSocket(const std::string& path, std::string* error);
// The user and process at the other end.
bool PeerCredentials(int fd, uint32_t* uid, uint32_t* pid);
uint32_t CurrentUid();

// Connects to the desktop at path, starting the service when none answers. Two
// processes starting at once agree on one service: the start is done under a lock file
// beside the socket, which the service also takes while it shuts down.
int ConnectOrStart(const std::string& path, std::string* error);

// One end of a connection: whole frames out (from any thread), frames in.
class Connection {
public:
    explicit Connection(int fd) : fd_(fd) {}
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int Fd() const { return fd_; }
    bool Send(const Frame& frame);
    // Reads until a whole frame is there. timeoutMs < 0 waits for ever. Returns false on
    // time-out (timedOut set), a closed connection or a malformed frame.
    bool Read(Frame& out, int timeoutMs, bool* timedOut = nullptr);
    // For a reader that polls the socket itself: takes what the socket holds now (one
    // read; false when it is closed), then Take cuts the frames out.
    bool ReadAvailable();
    FrameBuffer::Next Take(Frame& out) { return in_.Take(out); }
    // Ends the connection so a blocked Read returns.
    void Shutdown();

private:
    int fd_;
    std::mutex writeMu_;
    FrameBuffer in_;
};

} // namespace win::desk
