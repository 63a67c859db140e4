// main.cfg: the play-for-fun balance between sessions, 80 bytes of "%lf" text padded with
// NULs, in the main client's current folder.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumbra::mainclient {

inline constexpr std::size_t kMainCfgSize = 80;
inline constexpr double kDefaultBalance = 4000.0;
inline constexpr const char* kMainCfgName = "main.cfg";

// The balance in a file's bytes; none for anything shorter than 80 bytes, not a number
// at the start, negative, NaN or infinite.
std::optional<double> ParseMainCfg(std::span<const uint8_t> bytes);
std::array<uint8_t, kMainCfgSize> FormatMainCfg(double balance);

// The stored balance, else kDefaultBalance.
double ReadMainCfg(const char* path = kMainCfgName);
// Written to a temporary file and renamed over the old one. 1 or 0.
int WriteMainCfg(double balance, const char* path = kMainCfgName);

} // namespace lumbra::mainclient
