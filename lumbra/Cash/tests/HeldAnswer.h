// A channel holding one answer with the read cursor on its `answer` tag, as the client's
// checks leave it before the readers run.
#pragma once

#include "lumbra/framework/MessageChannel.h"

namespace lumbra::cash {

inline void HoldAnswer(MessageChannel& channel, const char* text)
{
    channel.Receive(text);
    channel.Rewind();
    channel.FindTag("answer");
}

} // namespace lumbra::cash
