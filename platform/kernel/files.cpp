/*
 * Turns program paths into host paths through Mapped, makes the POSIX call on the result and
 * reports failure through errno, the last error or both. System forms such as DeleteFile and
 * GetFileAttributes rest on C run time ones such as _unlink and _stat, so they share their mapping
 * and errors. Folder results go the other way, through WindowsPathOf and then CopyOut. Two pieces
 * of state are shared between threads, each under its own mutex: the open folder listings, which
 * live from _findfirst to _findclose, and the cached program file name.
 */
#include "platform/kernel/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/kernel/path.h"
#include "platform/kernel/thread.h"

#undef st_atime
#undef st_mtime
#undef st_ctime

namespace win {
namespace {

// Maps path; on refusal sets errno and the last error as a missing path would.
std::optional<std::string> Mapped(const char* path, MapFor purpose)
{
    auto p = path ? MapPath(path, purpose) : std::nullopt;
    if (!p) {
        // A null or empty path counts as not found; a path that MapPath turned down, such as a
        // network name or ".." above the drive root, counts as access denied.
        errno = path && *path ? EACCES : ENOENT;
        SetLastError(path && *path ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
    }
    return p;
}

// Must run straight after the failed host call, before anything else can change errno.
int Fail()
{
    SetLastError(ErrorFromErrno(errno));
    return -1;
}

// Copies s into buf the way the folder calls do (see files.h).
DWORD CopyOut(const std::string& s, LPSTR buf, DWORD size)
{
    // Equality is too small as well, because of the terminator: "C:\" has 3 characters, so size 3
    // returns 4 and copies nothing, while size 4 copies and returns 3.
    if (!buf || size <= s.size())
        return static_cast<DWORD>(s.size() + 1);
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return static_cast<DWORD>(s.size());
}

char Lower(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Greedy match that remembers only the latest '*'. On a mismatch it goes back there and lets the
// star take one more character. With "*.txt" and "a.b.txt", the first '.' matches, 't' then fails
// against 'b', and the star grows until it covers "a.b".
bool WildMatch(std::string_view pat, std::string_view name)
{
    size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
    while (n < name.size()) {
        if (p < pat.size() && (pat[p] == '?' || Lower(pat[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pat.size() && pat[p] == '*') {
            star = p++;
            mark = n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    // The name is used up, so what is left of the pattern may only be stars, which match nothing.
    while (p < pat.size() && pat[p] == '*')
        ++p;
    return p == pat.size();
}

// An entry that cannot be examined, such as a dangling link, still gets its name, with zero
// attributes, times and size.
void Fill(_finddata_t& d, const std::string& dir, const std::string& name)
{
    d = {};
    struct stat st;
    std::string full = dir == "/" ? "/" + name : dir + "/" + name;
    if (::stat(full.c_str(), &st) == 0) {
        d.attrib = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
        if (::access(full.c_str(), W_OK) != 0)
            d.attrib |= _A_RDONLY;
        // The st_*time macros are undefined at the top, so seconds are read from the timespec
        // members.
        d.time_create = st.st_ctim.tv_sec;
        d.time_access = st.st_atim.tv_sec;
        d.time_write = st.st_mtim.tv_sec;
        d.size = static_cast<unsigned long>(st.st_size);
    }
    // The record was zeroed above, so a name cut at 259 bytes still ends in a terminator.
    std::strncpy(d.name, name.c_str(), sizeof d.name - 1);
}

struct Listing {
    std::vector<_finddata_t> items;
    size_t next = 0;
};

// m guards both the map and the counter. Handles count up from 1 and are not reused, so none
// equals the -1 that means failure.
struct Listings {
    std::mutex m;
    std::map<intptr_t, Listing> open;
    intptr_t next = 1;
};

Listings& L()
{
    // Allocated once and left alive, so the table stays usable while static objects are destroyed
    // at exit.
    static Listings* l = new Listings;
    return *l;
}

// Guards gModuleFileName, which stays empty until SetModuleFileName or the first GetModuleFileName
// fills it.
std::mutex gModuleMutex;
std::string gModuleFileName;

} // namespace

int _access(const char* path, int mode)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return -1;
    // F_OK adds no bits, so mode 0 asks only whether the path exists, and mode 6 asks for R_OK and
    // W_OK together.
    int how = F_OK;
    if (mode & 2)
        how |= W_OK;
    if (mode & 4)
        how |= R_OK;
    return ::access(p->c_str(), how) == 0 ? 0 : Fail();
}

int _mkdir(const char* path)
{
    // Mapped for writing, so a new folder "x.exe" keeps that name even where an executable "x"
    // exists; the Read mapping would lead to "x".
    auto p = Mapped(path, MapFor::Write);
    if (!p)
        return -1;
    return ::mkdir(p->c_str(), 0777) == 0 ? 0 : Fail();
}

int _rmdir(const char* path)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return -1;
    return ::rmdir(p->c_str()) == 0 ? 0 : Fail();
}

int _unlink(const char* path)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return -1;
    return ::unlink(p->c_str()) == 0 ? 0 : Fail();
}

int _chdir(const char* path)
{
    return SetCurrentDirectory(path) ? 0 : -1;
}

int _locking(std::FILE* stream, int mode, long nbytes)
{
    if (!stream || nbytes < 0 || mode < _LK_UNLCK || mode > _LK_NBLCK) {
        errno = EINVAL;
        return -1;
    }
    // Buffered output goes to the file before the lock changes, so data written under a lock is
    // there before an unlock lets others in.
    std::fflush(stream);
    int fd = ::fileno(stream);
    // Zeroed as a whole because open-file-description locks require l_pid to be 0.
    struct flock fl {};
    // A stream opened for reading only takes a shared lock (the system refuses it an
    // exclusive one).
    bool readOnly = (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
    fl.l_type = mode == _LK_UNLCK ? F_UNLCK : readOnly ? F_RDLCK : F_WRLCK;
    fl.l_whence = SEEK_SET;
    // A stream that cannot tell its position is locked from the start of the file.
    long at = std::ftell(stream);
    fl.l_start = at < 0 ? 0 : at;
    fl.l_len = nbytes;
    // Open-file-description locks: held by the stream, not by the process.
    int cmd = mode == _LK_LOCK ? F_OFD_SETLKW : F_OFD_SETLK;
    while (::fcntl(fd, cmd, &fl) != 0) {
        // A signal may interrupt the wait of _LK_LOCK; the request is simply made again.
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            errno = EACCES;
        return -1;
    }
    return 0;
}

// Read-only takes the write bit from owner, group and others, but writable gives it back to the
// owner alone: 0664 becomes 0444 and then 0644.
int _chmod(const char* path, int mode)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return -1;
    struct stat st;
    if (::stat(p->c_str(), &st) != 0)
        return Fail();
    mode_t m = st.st_mode & 07777;
    m = (mode & _S_IWRITE) ? (m | S_IWUSR) : (m & ~(S_IWUSR | S_IWGRP | S_IWOTH));
    return ::chmod(p->c_str(), m) == 0 ? 0 : Fail();
}

int ChmodOwnerOnly(const char* path, bool executable)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return -1;
    struct stat st;
    if (::stat(p->c_str(), &st) != 0)
        return Fail();
    // The whole mode is replaced, so earlier group and other bits go. A folder needs the execute
    // bit for its owner to enter it.
    const mode_t m = (executable || S_ISDIR(st.st_mode)) ? S_IRWXU : (S_IRUSR | S_IWUSR);
    return ::chmod(p->c_str(), m) == 0 ? 0 : Fail();
}

int _stat(const char* path, struct _stat* out)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return -1;
    struct stat st;
    if (::stat(p->c_str(), &st) != 0)
        return Fail();
    // A null out is accepted and leaves a plain test that the path can be examined.
    if (out) {
        *out = {};
        // _S_IREAD is set without a check, while _S_IWRITE below follows what access allows this
        // process, not the owner's bit alone.
        out->st_mode = (S_ISDIR(st.st_mode) ? _S_IFDIR : _S_IFREG) | _S_IREAD;
        if (::access(p->c_str(), W_OK) == 0)
            out->st_mode |= _S_IWRITE;
        out->st_size = st.st_size;
        out->st_mtime = st.st_mtim.tv_sec;
        out->st_atime = st.st_atim.tv_sec;
        out->st_ctime = st.st_ctim.tv_sec;
    }
    return 0;
}

// Takes a full snapshot: names are matched, sorted and examined here, so later changes in the
// folder do not show in _findnext.
intptr_t _findfirst(const char* pattern, _finddata_t* data)
{
    if (!pattern || !data) {
        errno = EINVAL;
        return -1;
    }
    std::string pat = pattern;
    std::replace(pat.begin(), pat.end(), '\\', '/');
    size_t slash = pat.find_last_of('/');
    // The slash stays with the folder: "C:\*.txt" gives "C:/", the drive root, where "C:" alone
    // could mean the current folder.
    std::string folder = slash == std::string::npos ? "." : pat.substr(0, slash + 1);
    // "C:*.txt" has a drive but no slash, so it splits into "C:" and "*.txt", and MapPath settles
    // which folder "C:" means.
    if (slash == std::string::npos && pat.size() >= 2 && pat[1] == ':') {
        folder = pat.substr(0, 2);
        pat = pat.substr(2);
    } else if (slash != std::string::npos) {
        pat = pat.substr(slash + 1);
    }
    // Taken literally, "*.*" would miss names without a dot, such as "README".
    if (pat == "*.*")
        pat = "*";
    auto dir = Mapped(folder.c_str(), MapFor::Read);
    if (!dir)
        return -1;
    DIR* d = ::opendir(dir->c_str());
    if (!d) {
        errno = ENOENT;
        return -1;
    }
    std::vector<std::string> names;
    while (dirent* e = ::readdir(d))
        if (WildMatch(pat, e->d_name))
            names.emplace_back(e->d_name);
    ::closedir(d);
    if (names.empty()) {
        errno = ENOENT;
        return -1;
    }
    auto rank = [](const std::string& n) { return n == "." ? 0 : n == ".." ? 1 : 2; };
    // Names that differ only in case fall back to byte order, so the result does not depend on
    // readdir: "a", "B", "A" become "A", "a", "B".
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        if (rank(a) != rank(b))
            return rank(a) < rank(b);
        std::string la = a, lb = b;
        std::transform(la.begin(), la.end(), la.begin(), Lower);
        std::transform(lb.begin(), lb.end(), lb.begin(), Lower);
        return la != lb ? la < lb : a < b;
    });
    Listing listing;
    listing.items.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i)
        Fill(listing.items[i], *dir, names[i]);
    *data = listing.items[0];
    // Item 0 has already gone to the caller, so _findnext starts at item 1.
    listing.next = 1;
    Listings& l = L();
    // Locked only now, so the folder reading above does not hold up other listings.
    std::lock_guard g(l.m);
    intptr_t h = l.next++;
    l.open[h] = std::move(listing);
    return h;
}

int _findnext(intptr_t handle, _finddata_t* data)
{
    Listings& l = L();
    // Held until the item is copied, so another thread cannot advance or close the listing in
    // between.
    std::lock_guard g(l.m);
    auto it = l.open.find(handle);
    if (it == l.open.end() || !data) {
        errno = EINVAL;
        return -1;
    }
    // Reaching the end keeps the listing open; further calls give ENOENT again until _findclose.
    if (it->second.next >= it->second.items.size()) {
        errno = ENOENT;
        return -1;
    }
    *data = it->second.items[it->second.next++];
    return 0;
}

int _findclose(intptr_t handle)
{
    Listings& l = L();
    std::lock_guard g(l.m);
    // Erasing frees the snapshot, so a second close of the same handle ends in EINVAL.
    if (l.open.erase(handle) == 0) {
        errno = EINVAL;
        return -1;
    }
    return 0;
}

DWORD GetFileAttributes(LPCSTR path)
{
    // A failing _stat has already set the last error, so only the return value is added here.
    struct _stat st;
    if (_stat(path, &st) != 0)
        return INVALID_FILE_ATTRIBUTES;
    DWORD a = (st.st_mode & _S_IFDIR) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & _S_IWRITE))
        a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

BOOL SetFileAttributes(LPCSTR path, DWORD attributes)
{
    // Only the read-only bit counts; other attributes are accepted and ignored.
    return _chmod(path, (attributes & FILE_ATTRIBUTE_READONLY) ? _S_IREAD : _S_IREAD | _S_IWRITE) == 0;
}

BOOL DeleteFile(LPCSTR path)
{
    return _unlink(path) == 0;
}

BOOL CreateDirectory(LPCSTR path, LPVOID)
{
    return _mkdir(path) == 0;
}

BOOL RemoveDirectory(LPCSTR path)
{
    return _rmdir(path) == 0;
}

DWORD GetCurrentDirectory(DWORD size, LPSTR buf)
{
    return CopyOut(detail::WindowsPathOf(detail::HostCurrentDirectory()), buf, size);
}

// Changes the folder of the whole process, which MapPath reads again for each path without a drive
// letter.
BOOL SetCurrentDirectory(LPCSTR path)
{
    auto p = Mapped(path, MapFor::Read);
    if (!p)
        return FALSE;
    if (::chdir(p->c_str()) != 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

UINT GetWindowsDirectory(LPSTR buf, UINT size)
{
    std::string dir = detail::WindowsFolder();
    // Empty means that no location could be worked out or that the folder could not be made.
    if (dir.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return CopyOut(detail::WindowsPathOf(dir), buf, size);
}

DWORD GetFullPathName(LPCSTR name, DWORD size, LPSTR buf, LPSTR* filePart)
{
    // Mapped for writing, so the file need not exist and "x.exe" is not turned into "x".
    auto p = Mapped(name, MapFor::Write);
    if (!p)
        return 0;
    std::string full = detail::WindowsPathOf(*p);
    DWORD r = CopyOut(full, buf, size);
    if (filePart && r < size) {
        // For "C:\a\b.txt" the cut is at 4 and filePart is buf + 5; for "C:\" nothing follows the
        // cut, so filePart is null.
        size_t cut = full.find_last_of("\\/");
        *filePart = cut == std::string::npos || cut + 1 == full.size() ? nullptr : buf + cut + 1;
    }
    return r;
}

DWORD GetShortPathName(LPCSTR longPath, LPSTR shortPath, DWORD size)
{
    auto p = Mapped(longPath, MapFor::Read);
    if (!p)
        return 0;
    struct stat st;
    if (::stat(p->c_str(), &st) != 0) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // Mapped refuses null, so longPath can be read here; the mapped path served only for the
    // existence test.
    return CopyOut(longPath, shortPath, size);
}

DWORD GetModuleFileName(HMODULE, LPSTR buf, DWORD size)
{
    std::string name;
    {
        // Held while the name is filled in and copied; the rest works on the copy.
        std::lock_guard g(gModuleMutex);
        if (gModuleFileName.empty()) {
            std::vector<char> target(4096);
            // readlink adds no terminator, so the length comes from n. On failure the name stays
            // empty and the next call tries again.
            ssize_t n = ::readlink("/proc/self/exe", target.data(), target.size() - 1);
            if (n > 0)
                gModuleFileName =
                    detail::WindowsPathOf(std::string(target.data(), static_cast<size_t>(n))) + ".exe";
        }
        name = gModuleFileName;
    }
    if (name.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    // Size 0 has to leave here, since size - 1 below would wrap round.
    if (!buf || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // Unlike CopyOut this cuts the name: "C:\x.exe" with size 4 gives "C:\" and returns 4.
    if (name.size() >= size) {
        std::memcpy(buf, name.data(), size - 1);
        buf[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(buf, name.c_str(), name.size() + 1);
    return static_cast<DWORD>(name.size());
}

namespace detail {

// WIN_WINDIR goes first, then XDG_CONFIG_HOME if it is absolute, then HOME; with none of them the
// result is empty.
std::string WindowsFolder()
{
    std::string dir;
    const char* env = std::getenv("WIN_WINDIR");
    if (env && *env) {
        dir = env;
    } else {
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg == '/')
            dir = xdg;
        else if (home && *home)
            dir = std::string(home) + "/.config";
        else
            return {};
        dir += "/casino-suite/windows";
    }
    if (dir[0] != '/')
        dir = HostCurrentDirectory() + "/" + dir;
    // Stops at one character, so "/" itself survives.
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    // Made on demand, with each missing parent.
    for (size_t i = 1; i <= dir.size(); ++i)
        if (i == dir.size() || dir[i] == '/')
            ::mkdir(dir.substr(0, i).c_str(), 0700);
    // The mkdir results are not looked at, since parents that exist fail too; this check decides
    // whether there is a folder to return.
    struct stat st;
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    return dir;
}

// The name is taken as given, with no ".exe" added. An empty one makes GetModuleFileName work it
// out again.
void SetModuleFileName(std::string windowsPath)
{
    std::lock_guard g(gModuleMutex);
    gModuleFileName = std::move(windowsPath);
}

} // namespace detail

} // namespace win
