/*
 * Carries whole numbers through a channel's text values, formatting onto the tag added last and
 * scanning from under the read cursor.
 */
#include "lumbra/framework/LongValue.h"

#include <cstdio>

#include "lumbra/framework/Scan.h"

namespace lumbra {

int SetLongValue(MessageChannel& channel, int32_t value)
{
    char text[40];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(value));
    return channel.SetValue(text);
}

int GetLongValue(MessageChannel& channel, int32_t& value)
{
    return ScanLong(channel.TagValue(), value) ? 1 : 0;
}

} // namespace lumbra
