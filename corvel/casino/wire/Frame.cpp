/*
 * Puts a body behind its two-byte length and cuts such frames out of bytes that arrive in pieces;
 * a body of 300 bytes gets the header bytes 1 and 44.
 */
#include "corvel/casino/wire/Frame.h"

namespace corvel {

std::optional<std::string> EncodeFrame(std::string_view body)
{
    if (body.size() > kMaxFrameBody)
        return std::nullopt;
    std::string out;
    out.reserve(body.size() + 2);
    out += static_cast<char>(body.size() >> 8);
    out += static_cast<char>(body.size() & 255);
    out.append(body);
    return out;
}

std::optional<std::string> FrameDecoder::Next()
{
    if (pending.size() < 2)
        return std::nullopt;
    size_t length = static_cast<uint8_t>(pending[0]) * 256u + static_cast<uint8_t>(pending[1]);
    // Nothing is consumed until the whole body has arrived, so the next call reads the same header
    // again.
    if (pending.size() < length + 2)
        return std::nullopt;
    std::string body = pending.substr(2, length);
    pending.erase(0, length + 2);
    return body;
}

} // namespace corvel
