// The cashier's temporary file, "variri.tmp" in the temporary folder, which its end
// deletes (nothing in the cashier makes it).
#pragma once

#include <string>

namespace lumbra::cash {

inline constexpr const char* kTempFileName = "variri.tmp";

// The folder is `temp`, else `tmp`, else "C:\" (null or empty counts as unset); a "\" is
// added unless it ends in "\" or "/". Any length.
std::string TempFilePath(const char* temp, const char* tmp);
// The same from the TEMP and TMP variables of the environment.
std::string BuildTempPath();

} // namespace lumbra::cash
