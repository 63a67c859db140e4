// The Corvel wire frame: a 2-byte body length, high byte first, then the body.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

inline constexpr size_t kMaxFrameBody = 65535;

// Header and body in one buffer; nullopt for a body the length cannot hold.
std::optional<std::string> EncodeFrame(std::string_view body);

// Collects bytes as they arrive and hands out whole bodies; bytes beyond a body stay
// for the next one.
class FrameDecoder {
public:
    void Feed(std::string_view bytes) { pending.append(bytes); }
    std::optional<std::string> Next();
    // Bytes of a frame begun but not finished.
    size_t Buffered() const { return pending.size(); }

private:
    std::string pending;
};

} // namespace corvel
