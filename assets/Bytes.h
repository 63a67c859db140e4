// Little- and big-endian byte writing for the file formats the generator produces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace assets {

using std::size_t;
using Bytes = std::vector<uint8_t>;

// Appends to one growing buffer. The wider writers are built from U8, which keeps the low 8 bits,
// so higher bits of a too large value are dropped. U32(0x12345678) appends 78 56 34 12, U32BE
// appends 12 34 56 78.
class ByteWriter {
public:
    void U8(uint32_t v) { out_.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v)
    {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v)
    {
        U16(v);
        U16(v >> 16);
    }
    void U16BE(uint32_t v)
    {
        U8(v >> 8);
        U8(v);
    }
    void U32BE(uint32_t v)
    {
        U16BE(v >> 16);
        U16BE(v);
    }
    void Text(std::string_view s) { out_.insert(out_.end(), s.begin(), s.end()); }
    void Raw(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }
    void Zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    // Overwrites an already written field (sizes known only at the end).
    void PatchU32(size_t at, uint32_t v)
    {
        // All four bytes from `at` on must have been written before; patching does not grow the
        // buffer.
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    void PatchU16(size_t at, uint32_t v)
    {
        out_[at] = static_cast<uint8_t>(v);
        out_[at + 1] = static_cast<uint8_t>(v >> 8);
    }
    void PatchU32BE(size_t at, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out_[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    }
    size_t Size() const { return out_.size(); }
    // The live buffer, not a copy: a later append may move its storage and invalidate pointers
    // into it.
    Bytes& Data() { return out_; }
    // Moves the buffer out, so this is the last call on a writer.
    Bytes Take() { return std::move(out_); }

private:
    Bytes out_;
};

} // namespace assets
