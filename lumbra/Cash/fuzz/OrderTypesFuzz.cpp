// Any GETORDERTYPEINFO answer into the order types: the limits texts and the expanded
// service charges stay within their sizes, whatever the numbers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/Cash/OrderTypes.h"
#include "lumbra/framework/MessageChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace lumbra::cash;
    std::string text(reinterpret_cast<const char*>(data), size);
    lumbra::MessageChannel channel;
    channel.Receive(text.c_str());
    if (!channel.IsHolding())
        return 0; // a heartbeat is dropped on arrival
    channel.Rewind();
    OrderTypeTable table = DefaultOrderTypes();
    OrderLimits limits{};
    ParseOrderTypeInfo(table, limits, channel);
    BuildLimitTexts(table, limits);
    for (const auto& row : table) {
        if (row.limitsText.back() != '\0' || row.serviceText.size() > kOrderTextMax)
            std::abort();
    }
    return 0;
}
