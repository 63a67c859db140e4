// Puts packets together from the bytes of a stream, however they are cut: the header
// first, then the body its length names. The main client's socket link reads straight
// into it (Wanted/WritePos/Advance) so that a read never takes bytes of the next packet;
// the casino-server peer feeds it what it read (Feed).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "lumbra/mainclient/wire/PacketHeader.h"

namespace lumbra::mainclient {

class PacketAssembler {
public:
    // The receive states keep their numbers.
    enum State : int { Failed = 0, WaitHeader = 1, InPacket = 2 };
    enum class Step {
        More,       // more bytes are awaited
        Complete,   // a whole packet is in hand (Body); NextPacket before reading on
        BadHeader,  // a wrong start or a length outside 1..16384: reading stops
        NotANumber, // a length field that is no number: reading stops
    };

    // How many bytes the next read may take, and where they go. 0 while a complete
    // packet waits for NextPacket, or after a failure.
    std::size_t Wanted() const;
    char* WritePos();
    // `count` bytes (at most Wanted) were put at WritePos.
    Step Advance(std::size_t count);
    // Copies what the packet still needs from `data`; `used` tells how much was taken.
    Step Feed(std::span<const char> data, std::size_t& used);

    // The complete packet's body (header excluded).
    std::span<const char> Body() const;
    // The body's text: the bytes before its first NUL; none when no NUL lies within the
    // body's length (such a body is refused).
    std::optional<std::string_view> BodyText() const;
    // Ready for the next header.
    void NextPacket();
    // Back to the start after a failure (a new connection).
    void Reset();

    State GetState() const { return state; }
    bool HasPacket() const { return complete; }
    std::size_t Received() const { return received; }
    // 0 until the header has been read.
    std::size_t Expected() const { return expected; }

private:
    std::array<char, kPacketBufferSize> buffer{};
    State state = WaitHeader;
    std::size_t received = 0;
    std::size_t expected = 0;
    bool complete = false;
};

} // namespace lumbra::mainclient
