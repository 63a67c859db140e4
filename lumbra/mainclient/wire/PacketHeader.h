// The 25-byte header in front of every packet between the main client and the casino
// server, in both directions:
//   "VOKA" ' ' <body length, "%10d"> ' ' "VOKN/1.0" '\n'
// The body follows at once: the packet's tag/value text with its NUL, which the length
// counts. A reader looks at the four start bytes and the length field only.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace lumbra::mainclient {

inline constexpr std::size_t kHeaderSize = 25;
inline constexpr std::size_t kBodyMax = 16384;
inline constexpr std::size_t kPacketBufferSize = kHeaderSize + kBodyMax; // 16409

// How a header reads.
enum class HeaderCheck {
    Ok,
    BadStart,   // not "VOKA"
    BadLength,  // a number outside 1..kBodyMax
    NotANumber, // the length field holds no number (no box for this one)
};

struct PacketHeader {
    // Writes the template (length field blank) into the first kHeaderSize bytes.
    static void Init(std::span<char, kHeaderSize> header);
    // Writes the length field ("%10d") and puts the blank after it back. The caller keeps
    // the length within 1..kBodyMax.
    static void SetLength(std::span<char, kHeaderSize> header, std::size_t length);
    // Reads a header; on Ok `length` holds the body length.
    static HeaderCheck Check(std::span<const char, kHeaderSize> header, std::size_t& length);
};

// A whole packet as it goes on the wire: the header and `text` with its NUL. Empty when
// the body would be longer than kBodyMax.
std::string FramePacket(std::string_view text);

} // namespace lumbra::mainclient
