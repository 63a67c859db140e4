#include "platform/kernel/sync.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/kernel/clock.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/internal/sync_object.h"

namespace win {
namespace {

// Named objects of this process; an expired entry is replaced by the next create.
// Never destroyed: detached threads may still make objects while the process exits.
struct Names {
    std::mutex m;
    std::map<std::string, std::weak_ptr<detail::KernelObject>> named;
};

Names& N()
{
    static Names* n = new Names;
    return *n;
}

// An open file descriptor that is closed with its owner.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd(Fd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Fd& operator=(Fd&& o) noexcept
    {
        std::swap(fd_, o.fd_);
        return *this;
    }
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

class MutexObject : public detail::KernelObject {
public:
    bool Signalled(DWORD thread) const override { return owner == 0 || owner == thread; }
    void Take(DWORD thread) override
    {
        owner = thread;
        ++depth;
    }
    DWORD owner = 0;
    int depth = 0;
    Fd nameLock;
};

class SemaphoreObject : public detail::KernelObject {
public:
    bool Signalled(DWORD) const override { return count > 0; }
    void Take(DWORD) override { --count; }
    LONG count = 0;
    LONG maximum = 1;
    Fd nameLock;
};

uint64_t Fnv1a(std::string_view s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t v)
{
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

// A folder of ours alone: created 0700 when absent, refused when it is a link, someone
// else's, or open to others (a shared /tmp must not let another user hold our names).
bool PrivateFolder(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// Where the names of this user's desktop live: $XDG_RUNTIME_DIR/casino-suite, or
// /tmp/casino-suite-<uid>, then one folder per desktop.
std::optional<std::string> NamesFolder()
{
    std::string base;
    const char* run = std::getenv("XDG_RUNTIME_DIR");
    if (run && *run == '/')
        base = std::string(run) + "/casino-suite";
    else
        base = "/tmp/casino-suite-" + std::to_string(::getuid());
    if (!PrivateFolder(base))
        return std::nullopt;
    // WIN_DESKTOP=none keeps windows to the process, not names: they stay the default's.
    const char* desk = std::getenv("WIN_DESKTOP");
    bool own = desk && *desk && std::string_view(desk) != "none";
    std::string folder = base + "/names-" + Hex(Fnv1a(own ? desk : "default"));
    if (!PrivateFolder(folder))
        return std::nullopt;
    return folder;
}

// The lock file of a name: a readable prefix for people looking at the folder, then a
// hash of the whole name (names are compared with case, as the system does).
std::string LockFileName(std::string_view name)
{
    std::string prefix;
    for (char c : name.substr(0, 40)) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.';
        prefix += plain ? c : '_';
    }
    return "n-" + prefix + "-" + Hex(Fnv1a(name));
}

int OpenLockFile(const std::string& path)
{
    return ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
}

// Every holder of a name keeps a shared lock on its file. A creator that can take the
// lock exclusively is the only holder; the folder's guard lock makes that test and the
// step down to shared one step, so two starting copies cannot both be first.
bool HoldName(std::string_view name, Fd& lock, bool& existed)
{
    auto folder = NamesFolder();
    if (!folder)
        return false;
    Fd guard(OpenLockFile(*folder + "/guard"));
    if (!guard || ::flock(guard.get(), LOCK_EX) != 0)
        return false;
    Fd fd(OpenLockFile(*folder + "/" + LockFileName(name)));
    if (!fd)
        return false;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
        existed = false;
    } else if (errno == EWOULDBLOCK) {
        existed = true;
    } else {
        return false;
    }
    if (::flock(fd.get(), LOCK_SH) != 0)
        return false;
    lock = std::move(fd);
    return true;
}

std::string_view StripNamespace(std::string_view name)
{
    for (std::string_view p : {"Global\\", "Local\\"})
        if (name.starts_with(p))
            return name.substr(p.size());
    return name;
}

// Looks up or makes the named object of kind T; make() builds a new one.
template <class Kind, class Make> HANDLE OpenOrCreate(LPCSTR rawName, Make make)
{
    if (!rawName || !*rawName) {
        HANDLE h = detail::NewHandle(make());
        SetLastError(ERROR_SUCCESS);
        return h;
    }
    std::string name(StripNamespace(rawName));
    Names& t = N();
    std::unique_lock lk(t.m);
    if (auto it = t.named.find(name); it != t.named.end()) {
        if (auto obj = it->second.lock()) {
            if (!std::dynamic_pointer_cast<Kind>(obj)) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            lk.unlock();
            HANDLE h = detail::NewHandle(obj);
            SetLastError(ERROR_ALREADY_EXISTS);
            return h;
        }
    }
    std::shared_ptr<Kind> obj = make();
    bool existed = false;
    if (!HoldName(name, obj->nameLock, existed)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    t.named[name] = obj;
    lk.unlock();
    HANDLE h = detail::NewHandle(obj);
    SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

} // namespace

DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds)
{
    auto obj = detail::ObjectOf(h);
    if (!obj) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    DWORD self = GetCurrentThreadId();
    uint64_t deadline = milliseconds == INFINITE ? clock::kForever : clock::NowMs() + milliseconds;
    std::unique_lock lk(obj->m);
    if (!clock::WaitUntil(lk, obj->cv, deadline, [&] { return obj->Signalled(self); }))
        return WAIT_TIMEOUT;
    obj->Take(self);
    return WAIT_OBJECT_0;
}

HANDLE CreateMutex(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCSTR name)
{
    HANDLE h = OpenOrCreate<MutexObject>(name, [] { return std::make_shared<MutexObject>(); });
    // Only the creator takes the initial ownership; an open of an existing one does not.
    if (h && initialOwner && GetLastError() != ERROR_ALREADY_EXISTS) {
        auto m = detail::ObjectAs<MutexObject>(h);
        std::lock_guard g(m->m);
        m->Take(GetCurrentThreadId());
    }
    return h;
}

BOOL ReleaseMutex(HANDLE mutex)
{
    auto m = detail::ObjectAs<MutexObject>(mutex);
    if (!m) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard g(m->m);
        if (m->owner != GetCurrentThreadId() || m->depth == 0) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        if (--m->depth == 0)
            m->owner = 0;
    }
    m->cv.notify_all();
    return TRUE;
}

HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCSTR name)
{
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return OpenOrCreate<SemaphoreObject>(name, [&] {
        auto s = std::make_shared<SemaphoreObject>();
        s->count = initialCount;
        s->maximum = maximumCount;
        return s;
    });
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    auto s = detail::ObjectAs<SemaphoreObject>(semaphore);
    if (!s || releaseCount <= 0) {
        SetLastError(s ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard g(s->m);
        if (releaseCount > s->maximum - s->count) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (previousCount)
            *previousCount = s->count;
        s->count += releaseCount;
    }
    s->cv.notify_all();
    return TRUE;
}

} // namespace win
