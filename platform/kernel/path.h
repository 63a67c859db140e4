// Program paths as the programs write them ("GAMES\\bj\\BJack.cfg", "C:\\LUMBRA\\x")
// mapped to this file system, and the C run time's file calls that go through it.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace win {

enum class MapFor {
    Read,  // the file must exist: each component may match without regard to case
    Write, // an existing file is found as for Read; a new one keeps its name as written
};

// Backslashes become slashes, a drive letter maps to its root (WIN_DRIVE_<letter>),
// and each component that is absent as written is matched without regard to case.
// Refused (nullopt) when the path would leave its drive root.
std::optional<std::string> MapPath(std::string_view path, MapFor purpose = MapFor::Read);

// The C run time's calls, through MapPath. They fail with errno ENOENT or EACCES when
// the path is refused.
std::FILE* fopen(const char* path, const char* mode);
int remove(const char* path);
int rename(const char* from, const char* to);

} // namespace win
