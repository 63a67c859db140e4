// Little-endian fields of the stored and sent records, written and read byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumbra::bytes {

inline void PutU32(std::span<uint8_t> out, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

inline uint32_t GetU32(std::span<const uint8_t> in, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return v;
}

inline void PutI32(std::span<uint8_t> out, std::size_t at, int32_t v)
{
    PutU32(out, at, static_cast<uint32_t>(v));
}

inline int32_t GetI32(std::span<const uint8_t> in, std::size_t at)
{
    return static_cast<int32_t>(GetU32(in, at));
}

// A NUL-padded text field of `width` bytes: at most `width` characters, no terminator
// when it fills the field.
inline void PutText(std::span<uint8_t> out, std::size_t at, std::size_t width, const char* text)
{
    std::size_t n = 0;
    while (text && n < width && text[n] != '\0')
        ++n;
    for (std::size_t i = 0; i < width; ++i)
        out[at + i] = i < n ? static_cast<uint8_t>(text[i]) : 0;
}

} // namespace lumbra::bytes
