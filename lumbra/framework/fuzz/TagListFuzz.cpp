// Any bytes as a packet: the channel takes or refuses them, and whatever parses writes
// back to a text that reads as the same pairs and writes to the same text again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/TagList.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs PairsOf(const lumbra::TagList& l)
{
    Pairs p;
    for (const lumbra::TagCell* c = l.Head(); c; c = c->Next())
        p.emplace_back(c->Tag(), c->Value());
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::MessageChannel channel;
    channel.Receive(reinterpret_cast<const char*>(data), size);

    std::string text(reinterpret_cast<const char*>(data), size);
    lumbra::TagList first;
    int count = first.FromText(text.c_str());
    auto written = first.ToText();
    if (!written)
        return 0;
    lumbra::TagList second;
    if (second.FromText(written->c_str()) != count || PairsOf(second) != PairsOf(first))
        std::abort();
    if (second.ToText() != written)
        std::abort();
    return 0;
}
