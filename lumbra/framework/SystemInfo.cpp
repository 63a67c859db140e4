#include "lumbra/framework/SystemInfo.h"

#include "platform/gdi/gdi.h"
#include "platform/win/user.h"

namespace lumbra {

namespace {

// The layer stands for one machine: a Pentium-class processor under Windows NT 4.0 with
// 64 MB of memory. Only the platform id (never 0 here) and the screen figures steer the
// programs.
constexpr int16_t kProcessorLevel = 5;
constexpr int32_t kMemoryBytes = 64 << 20;
constexpr int32_t kVersion = 4 * 65536 + 0;
constexpr int32_t kBuild = 1381;

} // namespace

void ReadSystemInfo(SystemInfo& info)
{
    win::HDC screen = win::GetDC(nullptr);
    info.bitsPerPixel = static_cast<int16_t>(win::GetDeviceCaps(screen, win::BITSPIXEL));
    win::ReleaseDC(nullptr, screen);
    info.processorLevel = kProcessorLevel;
    info.platform = kPlatformWindowsNT;
    info.version = kVersion;
    info.build = kBuild;
    info.totalMemory = kMemoryBytes;
    info.screenWidth = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CXSCREEN));
    info.screenHeight = static_cast<int16_t>(win::GetSystemMetrics(win::SM_CYSCREEN));
}

} // namespace lumbra
