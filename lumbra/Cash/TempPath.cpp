/*
 * Builds the temporary file's path; the fallback to "C:\" keeps the folder from being empty, which
 * reading its last character requires.
 */
#include "lumbra/Cash/TempPath.h"

#include <cstdlib>

namespace lumbra::cash {

std::string TempFilePath(const char* temp, const char* tmp)
{
    std::string folder = temp && *temp ? temp : tmp && *tmp ? tmp : "C:\\";
    if (folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + kTempFileName;
}

std::string BuildTempPath()
{
    return TempFilePath(std::getenv("TEMP"), std::getenv("TMP"));
}

} // namespace lumbra::cash
