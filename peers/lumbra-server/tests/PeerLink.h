// A client channel's link to the running casino server, for tests: the connection of a
// VokaClient (which has logged in and started the module), framed as the main client
// frames its packets. The server's packets wait in the link until Pump hands them over.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "peers/lumbra-server/tests/VokaClient.h"

namespace lumbratest {

class PeerLink final : public lumbra::testing::RemoteLink {
public:
    explicit PeerLink(std::unique_ptr<VokaClient> c) : connection(std::move(c)) { state = 1; }

    int Send(const char* data, std::size_t length) override
    {
        if (length < 1 || !connection->Send(std::string(data, length - 1)))
            return 0;
        ++sent;
        return 1;
    }
    int NotifyExit() override { return 1; }
    void Flush() override {}
    int IsIdle() override { return 1; }
    void Ignore(int) override {}

    bool Pump(lumbra::MessageChannel& channel, int timeoutMs) override
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!packet.HasPacket()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(end - std::chrono::steady_clock::now());
            win::fd_set readable;
            win::FD_ZERO(&readable);
            win::FD_SET(connection->s, &readable);
            win::timeval wait{};
            wait.tv_sec = left.count() > 0 ? static_cast<long>(left.count() / 1000000) : 0;
            wait.tv_usec = left.count() > 0 ? static_cast<long>(left.count() % 1000000) : 0;
            if (win::select(0, &readable, nullptr, nullptr, &wait) <= 0)
                return false;
            const int n = win::recv(connection->s, packet.WritePos(), static_cast<int>(packet.Wanted()), 0);
            if (n <= 0 || packet.Advance(static_cast<std::size_t>(n)) !=
                              lumbra::mainclient::PacketAssembler::Step::More) {
                if (!packet.HasPacket()) {
                    closed = true;
                    return false;
                }
            }
        }
        const auto body = packet.Body();
        if (!channel.Receive(body.data(), body.size()))
            return false; // kept for a later call
        packet.NextPacket();
        ++received;
        return true;
    }

    // A client's tick: the server's next packet, waited for while a request is owed its
    // answer (every request of the games and the cashier gets one).
    void Settle(lumbra::MessageChannel& channel) { Pump(channel, sent > received ? 10000 : 0); }

    // Requests sent and packets handed over.
    int sent = 0;
    int received = 0;
    bool closed = false; // the server ended the connection (or sent a bad header)

private:
    std::unique_ptr<VokaClient> connection;
    lumbra::mainclient::PacketAssembler packet;
};

} // namespace lumbratest
