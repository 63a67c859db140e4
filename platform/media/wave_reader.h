// The checked WAV reader: every sound passes it before anything plays. It accepts
// RIFF/WAVE files of PCM samples, 8 or 16 bits, mono or stereo, 8000 to 48000 Hz,
// and refuses anything whose chunk sizes do not fit inside the bytes it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace win::media {

struct WaveFormat {
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint16_t bitsPerSample = 0;
    uint16_t blockAlign = 0;
    // The sample bytes, inside the span that was parsed; whole frames only.
    size_t dataOffset = 0;
    size_t dataSize = 0;

    uint32_t Frames() const { return blockAlign ? static_cast<uint32_t>(dataSize / blockAlign) : 0; }
    // Playing time in milliseconds, rounded up so a short sound never reports 0.
    uint32_t DurationMs() const;
};

struct WaveError {
    std::string text;
};

using WaveResult = std::variant<WaveFormat, WaveError>;

WaveResult ParseWave(std::span<const uint8_t> bytes);

// The size a RIFF header claims for the whole file (8 + its size field), or 0 when the
// first 12 bytes are not a RIFF/WAVE header. For memory blocks of unknown length.
size_t ClaimedWaveSize(const uint8_t* first12);

} // namespace win::media
