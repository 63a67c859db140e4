// WAV files: mono PCM, 8 or 16 bits, at 22050 Hz unless a program needs another rate.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "assets/Bytes.h"

namespace assets {

inline constexpr int kSampleRate = 22050;

// Samples in -1..1 (clipped). 8-bit is unsigned with 128 as silence.
Bytes WriteWav(std::span<const float> samples, int bits = 16, int rate = kSampleRate);

// Pads with silence or cuts so the whole file is exactly `fileBytes` long.
Bytes WriteWavOfSize(std::span<const float> samples, int bits, size_t fileBytes, int rate = kSampleRate);

struct PcmSound {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<float> samples; // channels mixed down to mono
};
// Reads the PCM WAV espeak-ng writes (and our own); nullopt with `error` set otherwise.
std::optional<PcmSound> ReadWav(std::span<const uint8_t> file, std::string& error);

} // namespace assets
