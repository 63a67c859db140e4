// Opening a web page. Only http and https addresses are taken; nothing else is handed on,
// so no address can start a program. No browser is wired into this platform yet, so a
// sound address is refused like a missing browser and the caller's box tells the player
// where to go.
#include <cstring>

#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

namespace {

constexpr int kNoBrowser = 31; // SE_ERR_NOASSOC

bool IsWebAddress(const char* address)
{
    if (!address)
        return false;
    for (const char* scheme : {"http://", "https://"}) {
        const std::size_t n = std::strlen(scheme);
        if (std::strncmp(address, scheme, n) == 0 && address[n] != '\0')
            return true;
    }
    return false;
}

} // namespace

int OpenWebAddress(const char* address)
{
    if (!IsWebAddress(address)) {
        LogLine(std::string("refused to open a non-web address: ") + (address ? address : ""));
        return 2;
    }
    LogLine(std::string("no web browser to open ") + address);
    return kNoBrowser;
}

} // namespace lumbra::mainclient
