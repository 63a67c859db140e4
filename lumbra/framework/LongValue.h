// Whole numbers as tag values, written and read with "%ld".
#pragma once

#include <cstdint>

#include "lumbra/framework/MessageChannel.h"

namespace lumbra {

// Writes the number on the tag added last (MessageChannel::SetValue); 0 outside composing.
int SetLongValue(MessageChannel& channel, int32_t value);
// Reads the value under the read cursor into `value`; when there is none or it does not
// scan, `value` keeps what it held. 1 when a number was read.
int GetLongValue(MessageChannel& channel, int32_t& value);

} // namespace lumbra
