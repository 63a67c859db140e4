// The server's module list as the version check reads it: one UpgradeInfo per module
// group of the "listmodules" answer, and the URL of a group split into the parts the
// download needs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lumbra/framework/MessageChannel.h"

namespace lumbra::mainclient {

// The main client's own version.
inline constexpr double MainClientVersion = 1.12;

// The longest URL parts the download takes; a longer part is refused, never cut, since
// a cut name would fetch another file.
inline constexpr std::size_t kUrlHostMax = 127;
inline constexpr std::size_t kUrlDirectoryMax = 63;
inline constexpr std::size_t kUrlFileMax = 63;

// The group id of the main client's own record and of the cashier's.
inline constexpr const char* kMainClientId = "MAIN";
inline constexpr const char* kCashierId = "CASH";

struct UpgradeInfo {
    // Where the last verified download lies ("upgrades\<file>"); empty before.
    std::string fileName;
    // The parts of the URL being tried (SplitUrl).
    std::string host;
    std::string directory;
    std::string file;
    std::string id;
    std::string fullName;
    double currentVersion = 0.0;
    double requiredVersion = 0.0;
    std::vector<std::string> urls;
};

using UpgradeList = std::vector<UpgradeInfo>;

// Appends one record per complete group of the packet the channel holds (it must hold
// one): `module`, `fullname`, `currentversion`, `requiredversion`, each with a value and
// both versions exactly one number, then any `url` cells. Any other cell, and a group
// that breaks off, make the walk step one cell on, so a group loses the cell it broke at.
// Returns the number of records appended.
int ParseModuleList(MessageChannel& channel, UpgradeList& list);

// Fills host, directory and file of `info` from a URL ("ftp://host/d1/d2/file", the
// scheme optional). 1 when all three were found and are safe to use: the host and the
// file only letters, digits, ".", "-" and "_", the directory the same and "/", within
// their limits; the file a plain name (not "." or ".."). 0 leaves the three empty.
int SplitUrl(UpgradeInfo& info, const char* url);

} // namespace lumbra::mainclient
