// Any text as an upgrade URL: what SplitUrl accepts is safe to send and to name a file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/mainclient/UpgradeInfo.h"

namespace {

// Aborts when SplitUrl breaks its contract: a refused URL leaves host, directory and file empty,
// and an accepted one gives parts within their length limits and character set.
void Check(bool ok)
{
    if (!ok)
        std::abort();
}

// An empty text passes, so the caller tests for emptiness where a part is required.
bool Plain(const std::string& s, bool slashes)
{
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '-' || c == '_' || (slashes && c == '/')))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace lumbra::mainclient;
    const std::string url(reinterpret_cast<const char*>(data), size);
    UpgradeInfo info;
    if (!SplitUrl(info, url.c_str())) {
        Check(info.host.empty() && info.directory.empty() && info.file.empty());
        return 0;
    }
    Check(!info.host.empty() && info.host.size() <= kUrlHostMax && Plain(info.host, false));
    Check(info.directory.size() <= kUrlDirectoryMax && Plain(info.directory, true));
    // The directory may be missing, but otherwise it starts with a slash.
    Check(info.directory.empty() || info.directory[0] == '/');
    Check(!info.file.empty() && info.file.size() <= kUrlFileMax && Plain(info.file, false));
    // Both names pass Plain, as dots are allowed, yet they mean directories and not files.
    Check(info.file != "." && info.file != "..");
    return 0;
}
