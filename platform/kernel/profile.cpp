/*
 * Reads and writes settings in INI files, loading the file anew on each call, with no cache
 * between calls. A file name is first turned into a host path, then the text is loaded and parsed,
 * and the answer is copied into the caller's buffer or returned as a number. A write loads the
 * file, changes the parsed copy and replaces the file through a temporary beside it. One mutex
 * covers the file work of all these calls.
 */
#include "platform/kernel/profile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/ini.h"
#include "platform/kernel/path.h"
#include "platform/kernel/thread.h"

namespace win {
namespace {

// Larger files are read up to this size and never written back, so nothing past it is lost.
constexpr size_t kMaxIniBytes = 16u << 20;

// Held for each load, and by a writer from its load to its store, so threads of this process
// cannot overwrite each other's changes.
std::mutex gProfileMutex;

// NULL means "win.ini", but an empty name gives no path. A name with no slash, backslash or colon
// goes to the Windows folder; others are mapped for writing, even for reads, so both find the same
// file.
std::optional<std::string> HostFileOf(LPCSTR file)
{
    if (!file)
        file = "win.ini";
    if (!*file)
        return std::nullopt;
    std::string_view f = file;
    if (f.find_first_of("\\/:") == std::string_view::npos) {
        std::string dir = detail::WindowsFolder();
        if (dir.empty())
            return std::nullopt;
        return dir + "/" + detail::MatchName(dir, f);
    }
    return MapPath(f, MapFor::Write);
}

struct Loaded {
    IniFile ini;
    bool complete = true; // the whole file was read
};

// A file that cannot be opened gives an empty, complete result, so the first write to a new file
// can go on and create it.
Loaded Load(const std::string& path)
{
    Loaded l;
    std::FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp)
        return l;
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) {
        // Only the part that still fits is kept. A file of exactly 16 MiB still counts as
        // complete; one byte more does not.
        if (text.size() + n > kMaxIniBytes) {
            text.append(buf, kMaxIniBytes - text.size());
            l.complete = false;
            break;
        }
        text.append(buf, n);
    }
    std::fclose(fp);
    l.ini = IniFile::Parse(text);
    return l;
}

// Removes the temporaries "<file>.~<pid>" that writers killed mid-write left beside the
// file: those whose process is gone. A live writer's own temporary is left alone.
void RemoveStaleTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    const std::string prefix = path.substr(slash == std::string::npos ? 0 : slash + 1) + ".~";
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string digits = name.substr(prefix.size());
        // Nine digits at most keep the number within a 32-bit pid_t and keep stol from throwing.
        if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 delivers nothing and only tests for the process. Just ESRCH proves it gone;
        // EPERM means it runs under another user, so its file stays.
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            std::filesystem::remove(it->path(), ec);
    }
}

// The temporary lies in the same folder because rename replaces a file in one step only within a
// file system. On failure the old file is left as it was.
bool Store(const std::string& path, const IniFile& ini)
{
    RemoveStaleTemporaries(path);
    std::string tmp = path + ".~" + std::to_string(::getpid());
    std::FILE* fp = std::fopen(tmp.c_str(), "wb");
    if (!fp)
        return false;
    std::string text = ini.Text();
    bool ok = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    // The call stands before "&& ok" so that it runs even after an earlier failure; in the next
    // line this is what closes the file.
    ok = std::fflush(fp) == 0 && ok;
    ok = std::fclose(fp) == 0 && ok;
    if (ok) {
        struct stat st;
        // The new file takes over the old one's permission bits, which the rename would otherwise
        // lose.
        if (::stat(path.c_str(), &st) == 0)
            ::chmod(tmp.c_str(), st.st_mode & 07777);
        ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    }
    if (!ok)
        std::remove(tmp.c_str());
    return ok;
}

// Needs size of at least 1. "second" with size 4 gives "sec" and returns 3.
DWORD CopyValue(const std::string& v, LPSTR buf, DWORD size)
{
    size_t n = std::min<size_t>(v.size(), size - 1);
    std::memcpy(buf, v.data(), n);
    buf[n] = '\0';
    return static_cast<DWORD>(n);
}

// Needs size of at least 1. The names A and BC make five bytes with their NULs, so size 6 holds
// the list and returns 5. Size 5 keeps three bytes, "A", NUL, "B", adds two NULs and returns 3.
DWORD CopyList(const std::vector<std::string>& names, LPSTR buf, DWORD size)
{
    std::string all;
    for (auto& n : names) {
        all.append(n.c_str()); // a name holding a NUL ends there
        all.push_back('\0');
    }
    if (all.size() + 1 <= size) {
        std::memcpy(buf, all.data(), all.size());
        buf[all.size()] = '\0';
        if (all.empty() && size > 1)
            buf[1] = '\0'; // an empty list is still two NULs
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buf[0] = '\0';
        return 0;
    }
    std::memcpy(buf, all.data(), size - 2);
    buf[size - 2] = '\0';
    buf[size - 1] = '\0';
    return size - 2;
}

} // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size, LPCSTR file)
{
    if (!buf || size == 0)
        return 0;
    std::string fallback = def ? def : "";
    // The default loses its trailing blanks, as the system's does.
    while (!fallback.empty() && fallback.back() == ' ')
        fallback.pop_back();
    auto path = HostFileOf(file);
    if (!path) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        // Without a file the answer keeps the form that was asked for: the default for a value, an
        // empty list for names.
        return section && key ? CopyValue(fallback, buf, size) : CopyList({}, buf, size);
    }
    IniFile ini;
    {
        // The lock can end here because the parsed copy belongs to this call.
        std::lock_guard g(gProfileMutex);
        ini = Load(*path).ini;
    }
    if (!section)
        return CopyList(ini.Sections(), buf, size);
    if (!key)
        return CopyList(ini.Keys(section), buf, size);
    return CopyValue(ini.Get(section, key).value_or(fallback), buf, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT def, LPCSTR file)
{
    if (!section || !key)
        return static_cast<UINT>(def);
    auto path = HostFileOf(file);
    if (!path)
        return static_cast<UINT>(def);
    std::optional<std::string> v;
    {
        std::lock_guard g(gProfileMutex);
        v = Load(*path).ini.Get(section, key);
    }
    if (!v)
        return static_cast<UINT>(def);
    const char* s = v->c_str();
    bool negative = *s == '-';
    if (*s == '-' || *s == '+')
        ++s;
    // Unsigned arithmetic makes overflow well defined: "4294967297" gives 1. For "-12abc" the
    // digits stop at 12 and the result is 4294967284, which is -12 as an INT.
    uint32_t n = 0;
    while (*s >= '0' && *s <= '9')
        n = n * 10 + static_cast<uint32_t>(*s++ - '0'); // wraps as the 32-bit original does
    return negative ? 0u - n : n;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (!section) {
        // All three NULL: a flush of the cache, which this layer does not keep.
        SetLastError(key || value ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS);
        return !key && !value;
    }
    auto path = HostFileOf(file);
    if (!path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::lock_guard g(gProfileMutex);
    Loaded l = Load(*path);
    // Storing a partly read file would cut off its tail, so the write is refused.
    if (!l.complete) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    // Deleting something absent is no error: the file is stored again and the call returns TRUE.
    if (!key)
        l.ini.DeleteSection(section);
    else if (!value)
        l.ini.DeleteKey(section, key);
    else
        l.ini.Set(section, key, value);
    if (!Store(*path, l.ini)) {
        SetLastError(ErrorFromErrno(errno));
        return FALSE;
    }
    return TRUE;
}

// The bare name sends this call and the two below to the Windows folder.
DWORD GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, DWORD size)
{
    return GetPrivateProfileString(section, key, def, buf, size, "win.ini");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, INT def)
{
    return GetPrivateProfileInt(section, key, def, "win.ini");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    return WritePrivateProfileString(section, key, value, "win.ini");
}

} // namespace win
