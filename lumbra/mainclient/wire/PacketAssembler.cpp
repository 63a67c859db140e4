/*
 * Collects one packet at a time in a fixed buffer. While expected is 0 the header is still being
 * read; after that it holds the size of header plus body. Feed copies bytes in and leaves Advance
 * to check the header and see when the packet is whole. A whole packet blocks further input until
 * NextPacket, and a failure blocks it until Reset.
 */
#include "lumbra/mainclient/wire/PacketAssembler.h"

#include <algorithm>
#include <cstring>

namespace lumbra::mainclient {

std::size_t PacketAssembler::Wanted() const
{
    if (state == Failed || complete)
        return 0;
    // Stops at the header's end first, as the body length is unknown until then. With a 4-byte
    // body: 25 at the start, then 29 - 25 = 4.
    return (expected == 0 ? kHeaderSize : expected) - received;
}

char* PacketAssembler::WritePos()
{
    return buffer.data() + received;
}

PacketAssembler::Step PacketAssembler::Advance(std::size_t count)
{
    if (state == Failed)
        return Step::BadHeader;
    if (complete)
        return Step::Complete;
    // The clamp keeps received within expected, and so within the buffer.
    received += std::min(count, Wanted());
    if (received > 0)
        state = InPacket;
    if (expected == 0) {
        if (received < kHeaderSize)
            return Step::More;
        std::size_t length = 0;
        switch (PacketHeader::Check(std::span<const char, kHeaderSize>(buffer.data(), kHeaderSize), length)) {
        case HeaderCheck::Ok:
            // A checked length is at least 1, so a header alone never completes a packet.
            expected = kHeaderSize + length;
            return Step::More;
        case HeaderCheck::NotANumber:
            state = Failed;
            return Step::NotANumber;
        case HeaderCheck::BadStart:
        case HeaderCheck::BadLength:
            state = Failed;
            return Step::BadHeader;
        }
    }
    if (received < expected)
        return Step::More;
    complete = true;
    // From here complete, not state, shows that a packet is held.
    state = WaitHeader;
    return Step::Complete;
}

PacketAssembler::Step PacketAssembler::Feed(std::span<const char> data, std::size_t& used)
{
    used = 0;
    for (;;) {
        if (state == Failed)
            return Step::BadHeader;
        if (complete)
            return Step::Complete;
        const std::size_t take = std::min(Wanted(), data.size() - used);
        std::memcpy(WritePos(), data.data() + used, take);
        used += take;
        const Step step = Advance(take);
        // A header just read asks for its body at once; anything else is reported.
        if (step != Step::More || used == data.size())
            return step;
    }
}

std::span<const char> PacketAssembler::Body() const
{
    if (!complete)
        return {};
    return {buffer.data() + kHeaderSize, expected - kHeaderSize};
}

std::optional<std::string_view> PacketAssembler::BodyText() const
{
    const auto body = Body();
    const void* nul = std::memchr(body.data(), '\0', body.size());
    if (!complete || !nul)
        return std::nullopt;
    return std::string_view(body.data(),
                            static_cast<std::size_t>(static_cast<const char*>(nul) - body.data()));
}

void PacketAssembler::NextPacket()
{
    // A failure outlasts this call; Reset clears it.
    if (state == Failed)
        return;
    complete = false;
    received = 0;
    expected = 0;
    state = WaitHeader;
}

void PacketAssembler::Reset()
{
    complete = false;
    received = 0;
    expected = 0;
    state = WaitHeader;
}

} // namespace lumbra::mainclient
