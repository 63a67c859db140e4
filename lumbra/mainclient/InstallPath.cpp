/*
 * Stores the program folder's short path in a profile file: the full path is shortened, cut after
 * its last backslash, then written.
 */
#include "lumbra/mainclient/InstallPath.h"

#include <string>

#include "platform/kernel/files.h"
#include "platform/kernel/profile.h"

namespace lumbra::mainclient {

void WriteInstallPath()
{
    char full[win::MAX_PATH];
    char* filePart = nullptr;
    const win::DWORD n = win::GetFullPathName("CASINO.EXE", sizeof full, full, &filePart);
    // Zero is failure; a result of the buffer's size or more means the path did not fit.
    if (n == 0 || n >= sizeof full)
        return;
    char shortPath[win::MAX_PATH];
    const win::DWORD s = win::GetShortPathName(full, shortPath, sizeof shortPath);
    if (s == 0 || s >= sizeof shortPath)
        return;
    std::string path(shortPath, s);
    const std::size_t slash = path.find_last_of('\\');
    if (slash == std::string::npos)
        return;
    // C:\GAMES\CASINO.EXE has its last backslash at index 8, so nine characters stay.
    path.resize(slash + 1);
    win::WritePrivateProfileString(kInstallSection, kInstallKey, path.c_str(), kInstallIni);
}

} // namespace lumbra::mainclient
