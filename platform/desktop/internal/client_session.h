// Inside the desktop client (platform/desktop/client_*.cpp): the connection to windesk
// and the direct links to other programs. Internal to the client library.
#pragma once

#ifndef CASINO_PLATFORM_DESKTOP_CLIENT_INTERNAL
#error "platform/desktop/internal is the desktop client's own"
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/direct.h"
#include "platform/desktop/protocol.h"
#include "platform/desktop/transport.h"
#include "platform/win/desktop_link.h"
#include "platform/win/user_types.h"

namespace win::desk_client {

using namespace desk;
using detail::ForeignCall;

using SteadyClock = std::chrono::steady_clock;

// The safety time-out of a cross-process SendMessage: WIN_SEND_TIMEOUT_MS, 60 s.
UINT SafetyTimeoutMs();
// Direct calls between programs, unless WIN_DESKTOP_DIRECT is 0.
bool DirectCalls();

// Requests to the service itself are answered at once; this only guards a service that
// hangs.
inline constexpr int kAnswerTimeoutMs = 10000;
// How long a caller spins for its answer before it sleeps.
inline constexpr int kSpinUs = 300;
// How long the reader looks for more after a direct frame before it sleeps.
inline constexpr int kReaderSpinUs = 50;

// Who sent the cross-process message this thread is handling (innermost first).
struct Sender {
    DWORD pid;
    HWND window;
};
extern thread_local std::vector<Sender> tSenders;

inline HWND AsHwnd(uint64_t v)
{
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(v));
}

// A sent message from another process, run on the window's thread in place of its
// procedure: the sender is known for the length of the call, and WM_COPYDATA's bytes
// are the receiver's own copy.
LRESULT RunSent(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const std::string& bytes, Sender from);

// A direct connection to another program (see direct.h).
struct Link {
    Link(int fd, uint32_t pid, bool outgoing) : conn(fd), peer(pid, outgoing) {}
    Connection conn;
    std::mutex readMu; // whoever reads the link: the reader thread or a waiting caller
    DirectPeer peer;   // under readMu
};

// The connection to windesk and the program's direct links: client_connection.cpp reads
// and writes frames, client_calls.cpp carries calls between programs, and
// client_automation.cpp answers automation.
class Client {
public:
    Client(std::unique_ptr<Connection> conn, std::string path)
        : conn_(std::move(conn)), path_(std::move(path))
    {
    }
    ~Client();

    bool Start();

    bool Send(const Frame& f) { return !dead_ && conn_->Send(f); }

    // A change of this process's windows for the registry. A direct call made after it
    // first waits until the service has it, so that the receiver, asking the service
    // about the sender's window, finds it (the service reads a connection in order).
    void SendRegistry(const Frame& f);

    // A question for the service; nullopt when it is gone.
    std::optional<Frame> Ask(Ask what, uint64_t hwnd = 0, const std::string& a = {},
                             const std::string& b = {}, uint32_t flags = 0);

    size_t LinkCount();

    void Tell(desk::Ask what, uint64_t hwnd = 0);

    // A call into another process; the calling thread handles what is sent to it
    // meanwhile. Returns the result, 0 when the target is gone or the time ran out.
    LRESULT Call(Op op, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, std::string data, HWND senderHwnd,
                 UINT timeoutMs, bool* delivered);

private:
    struct PendingCall {
        std::shared_ptr<ForeignCall> call;
        const Link* link; // null: through the service
    };
    struct Waiter {
        std::condition_variable cv;
        bool done = false;
        std::optional<Frame> answer;
    };

    uint32_t NewId();

    // The reader: the service's connection, the direct socket and every direct
    // connection, in one poll.
    void ReadLoop();

    // read false: only what the handshake's read left in the buffer.
    bool ServiceFrames(bool read = true);

    // The link calls to hwnd's process take: made on first need, after the service has
    // said the process is a program of this desktop. Null: through the service. gone:
    // there is no such program.
    std::shared_ptr<Link> LinkTo(HWND hwnd, bool* gone);

    void WakeReader();

    void Accept();

    // A waiting caller reads its link when the reader is not at it. True when there was
    // something to read.
    bool ReadLinkNow(const std::shared_ptr<Link>& link);

    // False: the link is closed or broke its rules. With the link's readMu held.
    bool LinkFrames(const std::shared_ptr<Link>& link);

    // A closed link ends the calls waiting on it with 0: the program at the other end
    // has gone.
    void DropLink(const std::shared_ptr<Link>& link);

    void OnDirectCall(const std::shared_ptr<Link>& link, const Frame& f);

    void OnAnswer(const Frame& f);

    // link: the direct link the result came over (null: the service); only the one the
    // call went out on may answer it.
    void OnResult(const Frame& f, const Link* link);

    void Reply(uint32_t id, LRESULT result, std::string data = {});

    // Runs fn on the thread of the window as a message sent to it, so it keeps the
    // order of sent messages and the waiting-sender rules; its result goes back as the
    // reply. A window that is gone answers 0 at once.
    void OnWindowThread(uint32_t id, HWND hwnd, std::function<LRESULT(std::string&)> fn);

    void RunOnWindowThread(HWND hwnd, std::function<LRESULT(std::string&)> fn,
                           std::function<void(LRESULT, std::string)> reply);

    void OnDeliver(const Frame& f);

    // What automation asks of one of this program's windows (tools/deskctl).
    void OnAutomation(const Frame& f);

    // The window and its children, front to back, for automation.
    static std::string Describe(HWND top);

    void OnNotice(const Frame& f);

    std::unique_ptr<Connection> conn_;
    std::thread reader_;
    std::mutex mu_;
    bool dead_ = false;
    uint32_t nextId_ = 0;
    std::map<uint32_t, std::shared_ptr<Waiter>> answers_;
    std::map<uint32_t, PendingCall> calls_;
    std::string path_;
    int wake_ = -1;   // wakes the reader when a link is added
    int listen_ = -1; // the direct socket, -1 without one
    std::string listenPath_;
    std::vector<std::shared_ptr<Link>> links_;         // every open link
    std::map<uint32_t, std::shared_ptr<Link>> linkOf_; // the one calls to a process take
    std::set<uint32_t> viaService_;                    // programs that cannot be called directly
    std::mutex introMu_;                               // one introduction at a time
    std::atomic<bool> registryAhead_{false};           // registry changes the service may not have yet
};

// The process's client: connected on first need; null without a desktop.
Client* Get(bool connect = true);
// Tells the registry about one of this process's top-level windows.
void SendUpdate(Client& c, HWND top);

} // namespace win::desk_client
