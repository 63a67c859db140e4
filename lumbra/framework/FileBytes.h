// Whole small files (pictures, hit maps, settings) read and written through the layer's
// path mapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lumbra {

// Files larger than this are refused rather than read: no picture of ours comes near.
inline constexpr std::size_t kMaxFileBytes = 64u << 20;

// The file's bytes, or nullopt when it cannot be opened (or is too large). At most
// `limit` bytes are read.
std::optional<std::vector<uint8_t>> ReadFileBytes(const char* path, std::size_t limit = kMaxFileBytes);
// Creates or replaces the file through a temporary one beside it ("<path>.tmp"), so a
// reader never sees a half-written file; false when it cannot be written (the old file
// then stays as it was).
bool WriteFileBytes(const char* path, std::span<const uint8_t> bytes);

} // namespace lumbra
