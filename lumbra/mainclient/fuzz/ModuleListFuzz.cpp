// Any text as the server's "listmodules" answer: the groups and every URL part.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/mainclient/UpgradeInfo.h"

// Sends the input through a message channel into ParseModuleList and aborts if a listed module
// lacks an id or a full name.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace lumbra::mainclient;
    const std::string text(reinterpret_cast<const char*>(data), size);
    lumbra::MessageChannel channel;
    channel.Init();
    // Input that yields no complete message ends the run, since there is no list to parse.
    if (!channel.Receive(text.c_str()) || !channel.Poll())
        return 0;
    UpgradeList list;
    ParseModuleList(channel, list);
    for (UpgradeInfo& info : list) {
        if (info.id.empty() || info.fullName.empty())
            std::abort();
        for (const std::string& url : info.urls)
            SplitUrl(info, url.c_str());
    }
    return 0;
}
