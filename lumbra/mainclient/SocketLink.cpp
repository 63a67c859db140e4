/*
 * Carries the channel's packets over one non-blocking socket, with one packet at a time in each
 * direction. Outgoing data is framed by Send and pushed out by Flush, over several calls if the
 * socket is slow. Incoming bytes go from Receive into the assembler, and HandOver passes a
 * complete body to the channel or keeps it while the channel is holding. Flush also retries such a
 * kept packet, so it matters even when nothing is being sent. Attach must come first, since it
 * creates both buffers.
 */
#include "lumbra/mainclient/SocketLink.h"

#include <cstring>
#include <string>

#include "lumbra/mainclient/Report.h"
#include "lumbra/mainclient/ServerTransport.h"

namespace lumbra::mainclient {

// Starts afresh after a Detach: new buffers, counters at zero and an earlier failure forgotten.
// The socket may be set later; until then Send and Receive refuse.
int SocketLink::Attach(win::SOCKET s)
{
    if (state != kSocketDetached)
        return 0;
    socket = s;
    sendBuffer = std::make_unique<std::array<char, kPacketBufferSize>>();
    // The fixed part of the header is written once here; Send fills in only the length.
    PacketHeader::Init(std::span<char, kHeaderSize>(sendBuffer->data(), kHeaderSize));
    receive = std::make_unique<PacketAssembler>();
    sendState = kSendIdle;
    bytesSent = bytesToSend = 0;
    failed = false;
    keptFor = nullptr;
    state = kSocketAttached;
    return 1;
}

// Copies the data, so the caller's memory is free again on return. The result 1 means accepted,
// not sent: 100 bytes make a packet of 125, and if the socket takes 60, the other 65 wait for
// later Flush calls.
int SocketLink::Send(const char* data, std::size_t length)
{
    // Set before the other checks, so it describes this call even when the packet is refused for
    // another reason too.
    refusedTooLong = length > kBodyMax;
    // There is a single send buffer, so a packet accepted while busy would overwrite bytes not yet
    // sent.
    if (state != kSocketAttached || socket == win::INVALID_SOCKET || sendState != kSendIdle || length < 1 ||
        length > kBodyMax)
        return 0;
    PacketHeader::SetLength(std::span<char, kHeaderSize>(sendBuffer->data(), kHeaderSize), length);
    std::memcpy(sendBuffer->data() + kHeaderSize, data, length);
    sendState = kSendBusy;
    bytesSent = 0;
    bytesToSend = length + kHeaderSize;
    Flush();
    return 1;
}

void SocketLink::Flush()
{
    if (state != kSocketAttached || socket == win::INVALID_SOCKET)
        return;
    if (sendState == kSendBusy) {
        const int n =
            win::send(socket, sendBuffer->data() + bytesSent, static_cast<int>(bytesToSend - bytesSent), 0);
        if (n == win::SOCKET_ERROR) {
            // When the socket is full, the state stays busy and the counters stand, so the next
            // Flush resumes at bytesSent. Any other error gives the packet up.
            if (win::WSAGetLastError() != win::WSAEWOULDBLOCK) {
                Box(nullptr, LastWinsockErrorText().c_str(), "Remote connection error");
                sendState = kSendIdle;
            }
        } else {
            bytesSent += static_cast<std::size_t>(n);
            if (bytesSent >= bytesToSend)
                sendState = kSendIdle;
        }
    }
    // A packet the channel could not take goes over once it is free; then the socket is
    // read on, as no read notice comes for what waited meanwhile.
    if (keptFor && Keeping() && !keptFor->IsHolding()) {
        // HandOver clears keptFor, so the channel is held in a reference for the read that
        // follows.
        MessageChannel& channel = *keptFor;
        if (HandOver(channel) == kReceiveHandedOver) {
            if (onHandedOver)
                onHandedOver();
            Receive(channel);
        }
    }
}

int SocketLink::IsIdle()
{
    return sendState != kSendBusy && ReceiveState() != PacketAssembler::InPacket ? 1 : 0;
}

int SocketLink::Fail()
{
    // Set before the hook runs, so a Receive called from inside it returns at once and the hook is
    // not run again.
    failed = true;
    keptFor = nullptr;
    if (onLost)
        onLost();
    return kReceiveFailed;
}

int SocketLink::Receive(MessageChannel& channel)
{
    if (socket == win::INVALID_SOCKET || !receive || failed)
        return kReceiveFailed;
    if (Keeping())
        return kReceiveMore; // nothing is read while a packet waits
    // One read per notice is enough, as Windows posts a new FD_READ after recv while data remains.
    const int n = win::recv(socket, receive->WritePos(), static_cast<int>(receive->Wanted()), 0);
    if (n == win::SOCKET_ERROR) {
        if (win::WSAGetLastError() == win::WSAEWOULDBLOCK)
            return kReceiveMore; // a notice that found nothing to read
        Box(nullptr, "Can't read data on remote connection", "SOCKET ERROR");
        return Fail();
    }
    if (n == 0)
        return Fail(); // the other end closed; its close notice follows
    switch (receive->Advance(static_cast<std::size_t>(n))) {
    case PacketAssembler::Step::More:
        return kReceiveMore;
    case PacketAssembler::Step::BadHeader:
        Box(nullptr, "Can't get packet length", "Remote connection error");
        return Fail();
    case PacketAssembler::Step::NotANumber:
        return Fail();
    case PacketAssembler::Step::Complete:
        break;
    }
    return HandOver(channel);
}

int SocketLink::HandOver(MessageChannel& channel)
{
    const auto text = receive->BodyText();
    if (!text) {
        LogLine("a server packet whose text does not end within its length refused");
        receive->NextPacket();
        return kReceiveMore;
    }
    // NextPacket is not called here, so the packet stays in the assembler and Keeping() stops
    // further reads until Flush succeeds.
    if (channel.IsHolding()) {
        keptFor = &channel;
        return kReceiveMore;
    }
    // The text ends at its NUL inside the buffer.
    const int taken = channel.Receive(text->data());
    // Only now may the buffer be reused, as the channel was reading from it. The packet is spent
    // even if the channel returned 0.
    receive->NextPacket();
    keptFor = nullptr;
    return taken ? kReceiveHandedOver : kReceiveMore;
}

} // namespace lumbra::mainclient
