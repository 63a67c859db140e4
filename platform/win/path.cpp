/*
 * Wraps the C file calls so that each path goes through MapPath before the standard library sees
 * it. A path that MapPath turns down is reported as a failed call with errno set to EACCES, and
 * the disk is not touched.
 */
#include "platform/win/path.h"

#include <algorithm>
#include <cerrno>

namespace win {

// Placeholder until the full mapping lands: slashes only.
std::optional<std::string> MapPath(std::string_view path, MapFor)
{
    std::string p(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

std::FILE* fopen(const char* path, const char* mode)
{
    // Only the first letter of mode picks the mapping: "rb" maps for reading, "wb" and "ab" for
    // writing.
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
