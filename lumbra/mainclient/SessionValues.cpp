// What the server session sends about the machine, and the licence file it keeps.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lumbra/mainclient/ServerSession.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace lumbra::mainclient {

namespace {

// Longest texts sent for processor and resolution, in characters without the NUL.
constexpr std::size_t kProcMax = 16, kResMax = 23;
constexpr const char* kLicenceFile = "licence.txt";
constexpr const char* kLicenceTemp = "licence.tmp";

std::string Cut(std::string text, std::size_t max)
{
    if (text.size() > max)
        text.resize(max);
    return text;
}

// A file's read-only attribute cleared, then the file deleted (either may be absent).
void Unprotect(const char* file)
{
    // Windows will not delete a read-only file, so that bit goes first. An absent file yields
    // INVALID_FILE_ATTRIBUTES, which is an error mark and must not be written back as attributes.
    const win::DWORD attributes = win::GetFileAttributes(file);
    if (attributes != win::INVALID_FILE_ATTRIBUTES)
        win::SetFileAttributes(file, attributes & ~win::FILE_ATTRIBUTE_READONLY);
    win::DeleteFile(file);
}

} // namespace

LoginMachine DescribeMachine(const SystemInfo& info)
{
    LoginMachine out;
    switch (info.platform) {
    case kPlatformWin32s:
        out.os = "WIN 3.x";
        break;
    case kPlatformWindows95:
        out.os = "WIN 95";
        break;
    case kPlatformWindowsNT:
        out.os = "WIN NT";
        break;
    default:
        out.os = "Unknown";
        break;
    }
    char text[64];
    if (info.platform == kPlatformWin32s) {
        out.proc = "Unknown";
    } else {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<uint16_t>(info.processorLevel)));
        out.proc = Cut(text, kProcMax);
    }
    // Each number is held to 16 bits, so the longest text, 65535x65535x65535 and the line feed,
    // has 18 characters and fits kResMax. The line feed is part of the value.
    std::snprintf(text, sizeof text, "%ldx%ldx%ld\n",
                  static_cast<long>(static_cast<uint16_t>(info.screenWidth)),
                  static_cast<long>(static_cast<uint16_t>(info.screenHeight)),
                  static_cast<long>(static_cast<uint16_t>(info.bitsPerPixel)));
    out.res = Cut(text, kResMax);
    // Decimal megabytes, rounded down: 67108864 bytes give "67".
    std::snprintf(text, sizeof text, "%u",
                  static_cast<unsigned>(static_cast<uint32_t>(info.totalMemory) / 1000000u));
    out.mem = text;
    return out;
}

// Writes the new text to a temporary file first, so a failed open, write or close returns 0 with
// the old licence untouched.
int StoreLicenceText(const char* text)
{
    if (!text)
        return 0;
    Unprotect(kLicenceTemp);
    std::FILE* f = win::fopen(kLicenceTemp, "wb");
    if (!f)
        return 0;
    const std::size_t length = std::strlen(text);
    const bool whole = std::fwrite(text, 1, length, f) == length;
    // Closing flushes the buffered bytes, so a full disk may show only here. The file is closed
    // after a short write too, before it is deleted.
    const bool closed = std::fclose(f) == 0;
    if (!whole || !closed) {
        win::DeleteFile(kLicenceTemp);
        return 0;
    }
    // The C runtime's rename on Windows does not replace an existing file, so the old licence
    // goes, but only once the new one is whole on disk.
    Unprotect(kLicenceFile);
    return win::rename(kLicenceTemp, kLicenceFile) == 0 ? 1 : 0;
}

} // namespace lumbra::mainclient
