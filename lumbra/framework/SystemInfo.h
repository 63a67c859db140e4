// What a Lumbra program learns of the machine at start: enough to refuse a display of
// fewer than 256 colours and to tell the old Windows 3.x path (platform 0) apart.
#pragma once

#include <cstdint>

namespace lumbra {

inline constexpr int32_t kPlatformWin32s = 0;
inline constexpr int32_t kPlatformWindows95 = 1;
inline constexpr int32_t kPlatformWindowsNT = 2;

struct SystemInfo {
    int16_t processorLevel = 0;
    int32_t totalMemory = 0; // bytes
    int32_t platform = 0;
    int32_t version = 0; // major * 65536 + minor
    int32_t build = 0;
    int16_t screenWidth = 0;
    int16_t screenHeight = 0;
    int16_t bitsPerPixel = 0;
};

void ReadSystemInfo(SystemInfo& info);

} // namespace lumbra
