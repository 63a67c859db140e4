// Wave sounds on the one channel: a new sound replaces the one that plays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/media/mmsystem.h"

namespace win {

// pszSound names a file (SND_FILENAME, or no source flag), a wave resource of hmod
// (SND_RESOURCE: a name or MAKEINTRESOURCE id), a WAV image in memory (SND_MEMORY) or
// a system sound (SND_ALIAS). Null, or SND_PURGE, stops the playing sound. A sound that
// cannot be found or read returns FALSE; without SND_NODEFAULT the beep sounds then.
BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
// The older form: SND_ASYNC, SND_SYNC, SND_LOOP, SND_MEMORY, SND_NOSTOP, SND_NODEFAULT.
BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound);
BOOL MessageBeep(UINT uType);

namespace media {

// Gives the bytes of a program's wave resource; installed by the resource layer.
using WaveResourceLoader = std::function<std::optional<std::vector<uint8_t>>(HMODULE, LPCSTR)>;
void SetWaveResourceLoader(WaveResourceLoader loader);

// Gives the bytes from a pointer that SND_MEMORY passes to the end of the memory block
// it points into, or nothing when it points into none; only those bytes are read, so a
// header that claims more than the block holds is refused. The layer's own answer, the
// live blocks of GlobalAlloc, is installed from the start; null puts it back.
using MemoryBlockSize = std::function<std::optional<size_t>(const void*)>;
void SetMemoryBlockSize(MemoryBlockSize lookup);

} // namespace media
} // namespace win
