/*
 * Joins two channels of one process by making Send a direct call of the peer's Receive, so the
 * peer's receive hooks have already run when Send returns.
 */
#include "lumbra/framework/LoopbackLink.h"

#include "lumbra/framework/MessageChannel.h"

namespace lumbra {

LoopbackLink::LoopbackLink(MessageChannel* p) : peer(p) {}

int LoopbackLink::Send(const char* data, std::size_t length)
{
    if (refusing || !peer || !peer->Receive(data, length))
        return 0;
    ++packetsSent;
    return 1;
}

int LoopbackLink::NotifyExit()
{
    // Each failing call uses up one failure: after FailExitNotices(2) the third call succeeds.
    if (exitFailures > 0) {
        --exitFailures;
        return 0;
    }
    ++exitNotices;
    return 1;
}

void JoinChannels(MessageChannel& a, MessageChannel& b)
{
    a.SetLink(std::make_unique<LoopbackLink>(&b));
    b.SetLink(std::make_unique<LoopbackLink>(&a));
}

} // namespace lumbra
