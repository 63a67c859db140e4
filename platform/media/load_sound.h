// Reading a sound's bytes from where PlaySound and MCI find them, through the
// checked reader. Failures say why, for the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/kernel/types.h"

namespace win::media {

struct LoadError {
    std::string text;
};

// The whole file through the layer's path mapping. Files above kMaxSoundFile are refused.
std::variant<std::vector<uint8_t>, LoadError> ReadSoundFile(const std::string& path);

inline constexpr size_t kMaxSoundFile = 64u << 20;

} // namespace win::media
