// What the socket layer's parts share: the table of sockets the process knows, the
// blocking wait, the notice watcher and the window calls. Internal to platform/net.
//
// Locking: TableMutex guards every SocketRecord. The watcher thread posts its notices
// after letting go of it; no window procedure ever runs with it held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/winsock.h"

namespace win::net::detail {

int WsaErrorFromErrno(int err);
// Set the thread's last error and return SOCKET_ERROR.
int Fail(int wsaError);
int FailErrno();

enum class ConnectState { None, Pending, Done };

struct SocketRecord {
    uint64_t id = 0; // never reused, unlike the descriptor number
    int fd = -1;
    bool stream = true;
    bool nonBlocking = false;
    ConnectState connect = ConnectState::None;
    int connectError = 0;           // Winsock number, kept from the last connect
    bool connectErrorTaken = false; // SO_ERROR has reported it once
    bool connected = false;
    bool listening = false;
    bool shutSend = false;
    // WSAAsyncSelect: where notices go and which of them may be posted now.
    HWND hwnd = nullptr;
    UINT msg = 0;
    long events = 0;
    bool readArmed = false;
    bool writeArmed = false;
    bool acceptArmed = false;
    bool connectArmed = false;
    bool closeArmed = false;
};

std::mutex& TableMutex();
// The record of a socket, with TableMutex held. A descriptor this process did not
// make (one inherited from the parent) is taken in when it is a socket.
std::shared_ptr<SocketRecord> FindLocked(SOCKET s);
std::shared_ptr<SocketRecord> Find(SOCKET s);
std::shared_ptr<SocketRecord> AddLocked(int fd, bool stream);
void RemoveLocked(int fd);
// Every known record (for the watcher and for the last WSACleanup), TableMutex held.
std::vector<std::shared_ptr<SocketRecord>> AllLocked();
bool StillOpen(const SocketRecord& r); // takes TableMutex
// Reads the outcome of a connect that poll reported done (TableMutex held).
void ResolveConnectLocked(SocketRecord& r);

// Winsock started in this process.
bool Started();
// 0 when a call may go ahead on this thread, else the error: not started, or a
// blocking call already waiting here.
int CheckCall();
// The safety deadline of a blocking call starting now (clock::kForever for none).
uint64_t SafetyDeadline();
// Waits, running the thread's blocking hook, until ready(ms) (which may wait that
// long) says yes. 0, or WSAEINTR (cancelled), WSAENOTSOCK (closed meanwhile, as
// gone() tells) or WSAETIMEDOUT (deadline passed).
int BlockingWait(const std::function<bool(int)>& ready, const std::function<bool()>& gone, uint64_t deadline);

// The notice watcher: wakes to look at the records again after a change.
void WakeWatcher();
void StopWatcher();

// The window side, kept in one file: the default blocking hook pumps one message;
// notices are posted to the window's thread.
BOOL DefaultBlockingHook();
BOOL PostNotice(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win::net::detail
