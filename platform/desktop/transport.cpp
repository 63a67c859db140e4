/*
 * Finds or starts the desktop service and carries frames over the socket to it. ConnectOrStart
 * takes a lock file, tries to connect, and if that fails spawns windesk, waits for its first
 * process to exit and connects again. The service uses the same folder check, listening and
 * credential code for its own end. Once connected, a Connection owns the descriptor: Send writes
 * whole frames under a mutex, while Read and ReadAvailable fill one FrameBuffer from which frames
 * are cut.
 */
#include "platform/desktop/transport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace win::desk {
namespace {

// How long Read keeps polling without sleeping, in microseconds.
constexpr int kSpinUs = 100;

// The part before the last slash: "/run/a/desktop" gives "/run/a", "/desktop" gives "/" and
// "desktop" gives ".".
std::string Folder(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool FillAddress(const std::string& path, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // A path that fills sun_path is refused too, so that the zeroed struct still ends the name
    // with a zero byte.
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

bool Executable(const std::string& p)
{
    return !p.empty() && ::access(p.c_str(), X_OK) == 0;
}

// The service program: WIN_WINDESK, beside this program, or in the build tree.
std::string FindWindesk()
{
    if (const char* env = std::getenv("WIN_WINDESK"); env && Executable(env))
        return env;
    char self[4096];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink adds no terminating zero, which is why it was offered one byte less than the buffer
    // holds.
    if (n > 0) {
        self[n] = 0;
        std::string beside = Folder(self) + "/windesk";
        if (Executable(beside))
            return beside;
    }
#ifdef CASINO_WINDESK_PATH
    if (Executable(CASINO_WINDESK_PATH))
        return CASINO_WINDESK_PATH;
#endif
    return {};
}

// Starts the service and waits for it to listen: windesk binds, then its first
// process exits and leaves the service running on its own.
bool StartService(const std::string& path, std::string* error)
{
    std::string exe = FindWindesk();
    if (exe.empty()) {
        *error = "the windesk program was not found";
        return false;
    }
    std::vector<char*> argv{const_cast<char*>(exe.c_str()), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The service takes no signal mask from a program that leaves its signals to a thread.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // A session of its own keeps the service out of reach of signals meant for the starter's
    // terminal, such as Ctrl-C.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK);
    int rc = posix_spawn(&pid, exe.c_str(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        *error = std::string("windesk could not start: ") + std::strerror(rc);
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // windesk forks after its socket is listening, and its first process returns 0 just then, so a
    // connect right after this succeeds without retries.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "windesk could not listen on " + path;
        return false;
    }
    return true;
}

} // namespace

std::string DesktopPath()
{
    if (const char* env = std::getenv("WIN_DESKTOP"); env && *env)
        return std::strcmp(env, "none") == 0 ? std::string() : std::string(env);
    // Without a runtime folder the socket lives in the private per-user folder the named
    // objects' locks use (platform/win/sync.cpp), made 0700 on first use.
    std::string base;
    // A relative XDG_RUNTIME_DIR counts as unset. With /run/user/1000 the result is
    // /run/user/1000/windesk/desktop.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/')
        base = std::string(run) + "/windesk";
    else
        base = "/tmp/casino-suite-" + std::to_string(CurrentUid());
    return base + "/desktop";
}

uint32_t CurrentUid()
{
    return static_cast<uint32_t>(::getuid());
}

bool PrepareFolder(const std::string& socketPath, std::string* error)
{
    std::string dir = Folder(socketPath);
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        *error = "cannot make " + dir + ": " + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // lstat does not follow links, so a symbolic link is refused even when it leads to a proper
    // folder.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        *error = dir + " is not a folder";
        return false;
    }
    // Any group or other bit is enough to refuse: 0750 & 077 is 050.
    if (st.st_uid != ::getuid() || (st.st_mode & 077) != 0) {
        *error = dir + " must belong to this user with mode 0700";
        return false;
    }
    return true;
}

int ConnectSocket(const std::string& path, uint32_t* peerPid)
{
    sockaddr_un addr;
    if (!FillAddress(path, addr))
        return -1;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    // Only a service of this user is a desktop of ours.
    uint32_t uid = 0, pid = 0;
    if (!PeerCredentials(fd, &uid, &pid) || uid != CurrentUid()) {
        ::close(fd);
        return -1;
    }
    if (peerPid)
        *peerPid = pid;
    return fd;
}

// Removes whatever file is at the path without asking whether someone still listens there, so
// callers must have settled that first; ConnectOrStart does so by trying to connect under the
// lock.
int ListenSocket(const std::string& path, std::string* error)
{
    sockaddr_un addr;
    if (!FillAddress(path, addr)) {
        *error = "socket path too long: " + path;
        return -1;
    }
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *error = std::strerror(errno);
        return -1;
    }
    ::unlink(path.c_str());
    // The umask keeps the socket file private from the moment bind creates it, before chmod runs.
    // It is process-wide, so files other threads create meanwhile get it too.
    mode_t old = ::umask(077);
    int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (rc != 0 || ::chmod(path.c_str(), 0600) != 0 || ::listen(fd, 64) != 0) {
        *error = "cannot listen on " + path + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

// The kernel recorded these values at connect or listen time; they are not something the peer
// states about itself.
bool PeerCredentials(int fd, uint32_t* uid, uint32_t* pid)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    *uid = static_cast<uint32_t>(cred.uid);
    *pid = static_cast<uint32_t>(cred.pid);
    return true;
}

int ConnectOrStart(const std::string& path, std::string* error)
{
    if (!PrepareFolder(path, error))
        return -1;
    std::string lockPath = path + ".lock";
    // O_CLOEXEC matters for the lock: an flock lasts while any copy of the descriptor is open, so
    // a service that inherited it would hold the lock after this process closes its own.
    int lock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) {
        *error = "cannot open " + lockPath + ": " + std::strerror(errno);
        return -1;
    }
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    // Another process may have started the service while this one waited for the lock, so
    // connecting comes before starting.
    int fd = ConnectSocket(path);
    if (fd < 0 && StartService(path, error))
        fd = ConnectSocket(path);
    if (fd < 0 && error->empty())
        *error = "cannot connect to " + path;
    ::close(lock);
    return fd;
}

Connection::~Connection()
{
    if (fd_ >= 0)
        ::close(fd_);
}

// The mutex covers the whole frame, because a large one may take several sends and two threads'
// bytes must not mix. After false, part of a frame may have gone out, so the connection is of no
// further use.
bool Connection::Send(const Frame& frame)
{
    std::vector<uint8_t> bytes = Encode(frame);
    std::lock_guard g(writeMu_);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Frames already buffered are returned before the clock is looked at; with timeoutMs 0 the socket
// is not read at all. in_ has no lock, so one thread at a time may read.
bool Connection::Read(Frame& out, int timeoutMs, bool* timedOut)
{
    using Clock = std::chrono::steady_clock;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    if (timedOut)
        *timedOut = false;
    for (;;) {
        switch (in_.Take(out)) {
        case FrameBuffer::Next::Frame:
            return true;
        case FrameBuffer::Next::Bad:
            return false;
        case FrameBuffer::Next::NeedMore:
            break;
        }
        int wait = -1;
        if (timeoutMs >= 0) {
            // The cast rounds down: with 0.8 ms left this is 0 and Read times out slightly early.
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                if (timedOut)
                    *timedOut = true;
                return false;
            }
            wait = static_cast<int>(left);
        }
        // Frames come in bursts (a call, then its answer): look again for a moment
        // before sleeping in poll.
        pollfd p{fd_, POLLIN, 0};
        int rc = 0;
        for (auto until = Clock::now() + std::chrono::microseconds(kSpinUs);
             rc == 0 && Clock::now() < until;) {
            rc = ::poll(&p, 1, 0);
            if (rc == 0)
                std::this_thread::yield();
        }
        if (rc == 0)
            rc = ::poll(&p, 1, wait);
        if (rc < 0 && errno == EINTR)
            continue;
        if (rc < 0)
            return false;
        if (rc == 0)
            continue;
        uint8_t buf[65536];
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        in_.Append(buf, static_cast<size_t>(n));
    }
}

bool Connection::ReadAvailable()
{
    uint8_t buf[65536];
    for (;;) {
        ssize_t n = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        if (n <= 0)
            return false;
        in_.Append(buf, static_cast<size_t>(n));
        // A short read means the socket was emptied; a full buffer means more may be waiting, so
        // it goes round again.
        if (static_cast<size_t>(n) < sizeof buf)
            return true;
    }
}

// Leaves the descriptor open until the destructor, so a Read still running in another thread
// cannot meet a reused number.
void Connection::Shutdown()
{
    ::shutdown(fd_, SHUT_RDWR);
}

} // namespace win::desk
