// Any bytes as the FTP server's control connection, cut into reads: the first byte of
// each read gives its length. The line assembler and the reply steps must hold up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/mainclient/FtpDownload.h"

namespace {

using namespace lumbra::mainclient;

class NullView : public DownloadView {
public:
    void SetText(int, const std::string&) override {}
    void SetProgress(int percent) override
    {
        if (percent < 0 || percent > 100)
            std::abort();
    }
    void PostCloseStep() override {}
    void End(int) override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    NullView view;
    FtpDownload download(view, nullptr);
    download.Reset({"127.0.0.1", 21, "casino", "pw", size % 2 ? "/pub" : "", "up.bin", "fuzz-download.tmp"});
    // No socket: the notice of the (absent) control socket says it is connected.
    download.OnControlNotice(win::INVALID_SOCKET, win::WSAMAKESELECTREPLY(win::FD_CONNECT, 0));
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t at = 0;
    while (at < size && !download.Ended()) {
        const std::size_t length = std::min<std::size_t>(size - at - 1, data[at] % 64 + 1);
        download.TakeReplyBytes(bytes + at + 1, length);
        at += length + 1;
    }
    if (download.ErrorText().size() > kFtpErrorTextMax)
        std::abort();
    return 0;
}
