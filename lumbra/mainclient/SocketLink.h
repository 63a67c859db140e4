// The server channel's transport ONLINE: a non-blocking socket to the encryption relay
// whose notices come as a window message. Every packet carries the 25-byte header; a
// packet the channel cannot take yet stays here until a later Flush hands it over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "lumbra/framework/Link.h"
#include "lumbra/framework/MessageChannel.h"
#include "lumbra/mainclient/wire/PacketAssembler.h"
#include "platform/net/winsock.h"

namespace lumbra::mainclient {

inline constexpr int32_t kSocketDetached = -1;
inline constexpr int32_t kSocketAttached = 1;
// sendState
inline constexpr int32_t kSendIdle = 1;
inline constexpr int32_t kSendBusy = 2;

class SocketLink : public Link {
public:
    // Results of Receive.
    static constexpr int kReceiveFailed = 0;
    static constexpr int kReceiveMore = 1;
    static constexpr int kReceiveHandedOver = 2;

    // Keeps the socket (none at first), allocates both buffers with the header template,
    // idle both ways; state 1. 0 when already attached.
    int Attach(win::SOCKET s = win::INVALID_SOCKET);
    void Detach() { state = kSocketDetached; }
    void SetSocket(win::SOCKET s) { socket = s; }
    win::SOCKET Socket() const { return socket; }

    // 1 when accepted for sending: attached, with a socket, idle, 1..16384 bytes.
    int Send(const char* data, std::size_t length) override;
    int NotifyExit() override { return 1; }
    // Sends what the socket takes of the current packet; hands a kept packet over when
    // the channel is free again and then reads on at once.
    void Flush() override;
    // 1 when nothing is being sent and no received packet is half read.
    int IsIdle() override;
    void Ignore(int) override {}

    // Reads what the socket has (one read) and hands a complete packet to the channel:
    // kReceiveHandedOver, kReceiveMore (also while a packet is kept, and when the read
    // would block), or kReceiveFailed (a failed read, a bad header or the end of the
    // connection: nothing more is read; the lost hook has run).
    int Receive(MessageChannel& channel);

    // Called once when the connection can deliver nothing more.
    std::function<void()> onLost;
    // Called after Flush handed a kept packet over.
    std::function<void()> onHandedOver;

    int32_t SendState() const { return sendState; }
    int32_t ReceiveState() const { return failed ? 0 : receive ? receive->GetState() : 1; }
    // A complete packet waits here for the channel.
    bool Keeping() const { return receive && receive->HasPacket(); }
    // The last Send refused its packet for being longer than a body may be.
    bool RefusedTooLong() const { return refusedTooLong; }

private:
    int HandOver(MessageChannel& channel);
    int Fail();

    win::SOCKET socket = win::INVALID_SOCKET;
    int32_t sendState = kSendIdle;
    std::size_t bytesSent = 0;
    std::size_t bytesToSend = 0;
    std::unique_ptr<std::array<char, kPacketBufferSize>> sendBuffer;
    std::unique_ptr<PacketAssembler> receive;
    bool failed = false;
    bool refusedTooLong = false;
    MessageChannel* keptFor = nullptr; // the channel a kept packet waits for
};

} // namespace lumbra::mainclient
