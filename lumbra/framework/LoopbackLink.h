// A Link that delivers straight into another channel of the same process: two channels
// joined this way talk as a module's client and its built-in game server do when the
// main client joins them OFFLINE, without any window.
#pragma once

#include "lumbra/framework/Link.h"

namespace lumbra {

class MessageChannel;

class LoopbackLink : public Link {
public:
    // `peer` is not owned and must outlive the link (or be cleared with SetPeer).
    explicit LoopbackLink(MessageChannel* peer = nullptr);

    // The peer's Receive decides: 0 while it still holds a packet, so the sender keeps its
    // packet and sends again on a later step. 0 without a peer or while refusing.
    int Send(const char* data, std::size_t length) override;
    // Counts the notice; 1, or 0 while failures set by FailExitNotices remain.
    int NotifyExit() override;
    void Flush() override {}
    int IsIdle() override { return 1; }
    void Ignore(int) override {}

    void SetPeer(MessageChannel* p) { peer = p; }
    // While set, every Send is refused (a peer that is busy or gone).
    void SetRefusing(bool on) { refusing = on; }
    // The next `n` exit notices fail (a main client that does not take them yet).
    void FailExitNotices(int n) { exitFailures = n; }
    // Notices that succeeded.
    int ExitNotices() const { return exitNotices; }
    int PacketsSent() const { return packetsSent; }

private:
    MessageChannel* peer;
    bool refusing = false;
    int exitNotices = 0;
    int exitFailures = 0;
    int packetsSent = 0;
};

// Gives each channel a LoopbackLink to the other (replacing any link it had).
void JoinChannels(MessageChannel& a, MessageChannel& b);

} // namespace lumbra
