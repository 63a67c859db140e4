/*
 * Reads the upgrade settings afresh from the product INI file at each call; nothing is cached. A
 * password or port outside its limits is replaced and logged, while the key and the address are
 * returned as read.
 */
#include "lumbra/mainclient/UpgradeSettings.h"

#include <cstring>

#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/ServerTransport.h"
#include "platform/kernel/files.h"
#include "platform/kernel/profile.h"

namespace lumbra::mainclient {

namespace {

// Large enough to see that a value is longer than its limit.
constexpr win::DWORD kValueBuffer = 256;

// A missing key gives `def`. The returned length leaves out the NUL, and a value is cut at 255
// characters.
std::string Read(const char* key, const char* def)
{
    char buf[kValueBuffer];
    const win::DWORD n =
        win::GetPrivateProfileString(kUpgradeSection, key, def, buf, sizeof buf, kProductIni);
    return std::string(buf, n);
}

} // namespace

std::string UpgradePassword()
{
    std::string password = Read(kUpgradePasswordKey, "");
    // Refused whole, since a cut password would be a different one: 31 characters pass, 32 do not.
    if (password.size() > kUpgradePasswordMax) {
        LogLine("Upgrade Password longer than 31 characters; no password is used");
        return {};
    }
    return password;
}

// Not checked here: VerifyUpgrade parses it and answers NoKey when it is not 64 hexadecimal
// digits.
std::string PublisherKeyHex()
{
    return Read(kPublisherKeyKey, "");
}

int FtpPort()
{
    const win::UINT port =
        win::GetPrivateProfileInt(kUpgradeSection, kFtpPortKey, kDefaultFtpPort, kProductIni);
    // The port is unsigned, so a negative setting would appear as a huge number and fail the upper
    // bound.
    if (port < 1 || port > 65535) {
        LogLine("Upgrade FtpPort out of range; port 21 is used");
        return kDefaultFtpPort;
    }
    return static_cast<int>(port);
}

std::string FallbackLocalAddress()
{
    return Read(kLocalAddressKey, kDefaultLocalAddress);
}

void ProtectProductIni()
{
    char folder[win::MAX_PATH];
    const win::UINT n = win::GetWindowsDirectory(folder, sizeof folder);
    // Windows returns 0 on failure and the needed size when the buffer is too small; neither
    // leaves a usable path.
    if (n == 0 || n >= sizeof folder)
        return;
    const std::string path = std::string(folder) + "\\" + kProductIni;
    // A missing INI file is no error and logs nothing.
    if (win::_access(path.c_str(), 0) == 0 && win::ChmodOwnerOnly(path.c_str(), false) != 0)
        LogLine(std::string("Can't make ") + kProductIni + " private to its owner");
}

} // namespace lumbra::mainclient
