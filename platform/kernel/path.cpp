#include "platform/kernel/path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/kernel/files.h"

namespace win {
namespace {

// A drive letter that no WIN_DRIVE_<letter> names: C: is this machine's root, so a
// host path like "/home/x" is also the program path "C:\home\x"; other drives do not exist.
std::optional<std::string> RootOfDrive(char letter)
{
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    std::string var = "WIN_DRIVE_";
    var += letter;
    const char* env = std::getenv(var.c_str());
    std::string root;
    if (env && *env)
        root = env;
    else if (letter == 'C')
        root = "/";
    else
        return std::nullopt;
    if (root[0] != '/') {
        std::string cwd = detail::HostCurrentDirectory();
        root = cwd + (cwd.ends_with('/') ? "" : "/") + root;
    }
    // Lexically clean: no ".", "..", doubled or trailing slashes.
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < root.size()) {
        size_t j = root.find('/', i);
        if (j == std::string::npos)
            j = root.size();
        std::string c = root.substr(i, j - i);
        if (c == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!c.empty() && c != ".") {
            parts.push_back(c);
        }
        i = j + 1;
    }
    std::string out;
    for (auto& c : parts)
        out += "/" + c;
    return out.empty() ? std::string("/") : out;
}

// True when host path p lies at or below root; rel gets the part after the root.
bool Within(const std::string& root, const std::string& p, std::string& rel)
{
    if (root == "/") {
        rel = p.substr(1);
        return !p.empty() && p[0] == '/';
    }
    if (p.compare(0, root.size(), root) != 0)
        return false;
    if (p.size() == root.size()) {
        rel.clear();
        return true;
    }
    if (p[root.size()] != '/')
        return false;
    rel = p.substr(root.size() + 1);
    return true;
}

bool IEquals(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool Exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

bool IsRegularFile(const std::string& p)
{
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The entry of dir whose name equals name without regard to case; the smallest such
// name when several differ only in case, so the choice does not depend on listing order.
std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view name)
{
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return std::nullopt;
    std::optional<std::string> best;
    while (dirent* e = ::readdir(d)) {
        std::string_view n = e->d_name;
        if (IEquals(n, name) && (!best || n < *best))
            best = std::string(n);
    }
    ::closedir(d);
    return best;
}

std::string Join(const std::string& dir, const std::string& name)
{
    return dir == "/" ? "/" + name : dir + "/" + name;
}

struct Start {
    std::string root;               // host folder of the drive root; ".." never goes above it
    std::vector<std::string> comps; // components below the root where the walk begins
};

std::vector<std::string> SplitSlashes(std::string_view s)
{
    std::vector<std::string> out;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find('/', i);
        if (j == std::string_view::npos)
            j = s.size();
        if (j > i)
            out.emplace_back(s.substr(i, j - i));
        i = j + 1;
    }
    return out;
}

// Where a path without a drive letter starts: the drive holding the current folder.
Start CurrentDriveStart(bool fromRoot)
{
    std::string cwd = detail::HostCurrentDirectory();
    char letter = detail::DriveOfHostPath(cwd);
    Start s;
    std::string rel;
    if (letter && Within(*RootOfDrive(letter), cwd, rel)) {
        s.root = *RootOfDrive(letter);
        if (!fromRoot)
            s.comps = SplitSlashes(rel);
    } else {
        // The current folder lies on no drive (C: moved elsewhere): it acts as its own root.
        s.root = cwd;
    }
    return s;
}

} // namespace

namespace detail {

std::string MatchName(const std::string& dir, std::string_view name)
{
    if (Exists(Join(dir, std::string(name))))
        return std::string(name);
    return FindIgnoringCase(dir, name).value_or(std::string(name));
}

std::string HostCurrentDirectory()
{
    std::vector<char> buf(4096);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return "/";
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

char DriveOfHostPath(const std::string& hostPath)
{
    char best = 0;
    size_t bestLen = 0;
    std::string rel;
    for (char l = 'A'; l <= 'Z'; ++l) {
        auto root = RootOfDrive(l);
        if (root && Within(*root, hostPath, rel) && (best == 0 || root->size() > bestLen)) {
            best = l;
            bestLen = root->size();
        }
    }
    return best;
}

std::string WindowsPathOf(const std::string& hostPath)
{
    char letter = DriveOfHostPath(hostPath);
    std::string rel;
    if (!letter || !Within(*RootOfDrive(letter), hostPath, rel))
        return hostPath;
    std::replace(rel.begin(), rel.end(), '/', '\\');
    return std::string(1, letter) + ":\\" + rel;
}

} // namespace detail

std::optional<std::string> MapPath(std::string_view path, MapFor purpose)
{
    if (path.empty() || path.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.starts_with("//"))
        return std::nullopt; // network names have no place here

    Start start;
    std::string_view rest = p;
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        auto root = RootOfDrive(p[0]);
        if (!root)
            return std::nullopt;
        rest.remove_prefix(2);
        start.root = *root;
        if (!rest.starts_with('/')) {
            // "C:name": relative to the current folder when that is on the same drive.
            Start cur = CurrentDriveStart(false);
            if (cur.root == start.root)
                start = cur;
        }
    } else {
        start = CurrentDriveStart(p[0] == '/');
    }

    std::vector<std::string> names = SplitSlashes(rest);
    std::string dir = start.root;
    for (auto& c : start.comps)
        dir = Join(dir, c);
    std::vector<std::string> walked = start.comps;
    std::vector<std::string> dirs; // host folder before each walked component, for ".."
    {
        std::string d = start.root;
        for (auto& c : start.comps) {
            dirs.push_back(d);
            d = Join(d, c);
        }
    }
    bool missing = false; // once a component is absent, nothing below it can match
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name == ".")
            continue;
        if (name == "..") {
            if (walked.empty())
                return std::nullopt; // above the drive root
            dir = dirs.back();
            dirs.pop_back();
            walked.pop_back();
            // A missing folder followed by ".." leaves the walk back on solid ground.
            missing = !Exists(dir);
            continue;
        }
        std::string actual = name;
        if (!missing && !Exists(Join(dir, name))) {
            if (auto found = FindIgnoringCase(dir, name)) {
                actual = *found;
            } else {
                bool last = i + 1 == names.size();
                // "x.exe" is the executable "x": programs open and start their .exe files.
                if (last && purpose == MapFor::Read && name.size() > 4 &&
                    IEquals(std::string_view(name).substr(name.size() - 4), ".exe")) {
                    std::string bare = name.substr(0, name.size() - 4);
                    if (IsRegularFile(Join(dir, bare)))
                        actual = bare;
                    else if (auto b = FindIgnoringCase(dir, bare); b && IsRegularFile(Join(dir, *b)))
                        actual = *b;
                    else
                        missing = true;
                } else {
                    missing = true;
                }
            }
        }
        dirs.push_back(dir);
        dir = Join(dir, actual);
        walked.push_back(actual);
    }
    return dir;
}

std::FILE* fopen(const char* path, const char* mode)
{
    auto p = MapPath(path, mode[0] == 'r' ? MapFor::Read : MapFor::Write);
    if (!p) {
        errno = EACCES;
        return nullptr;
    }
    return std::fopen(p->c_str(), mode);
}

int remove(const char* path)
{
    auto p = MapPath(path, MapFor::Read);
    if (!p) {
        errno = EACCES;
        return -1;
    }
    return std::remove(p->c_str());
}

int rename(const char* from, const char* to)
{
    auto f = MapPath(from, MapFor::Read);
    auto t = MapPath(to, MapFor::Write);
    if (!f || !t) {
        errno = EACCES;
        return -1;
    }
    return std::rename(f->c_str(), t->c_str());
}

} // namespace win
