// Spoken words made with espeak-ng at build time, trimmed and normalised, cached by text
// so a rebuild speaks only new words.
#pragma once

#include <filesystem>
#include <string>

#include "assets/Synth.h"

namespace assets {

struct VoiceOptions {
    std::string voice = "en-us";
    int speed = 150; // words per minute
    int pitch = 45;  // 0..99
    int amplitude = 120;
};

// Fails (AssetError naming the Debian package espeak-ng) when espeak-ng is missing.
void CheckEspeak();
// Samples at 22050 Hz. `cacheDir` holds one WAV per text and options.
Samples Speak(const std::string& text, const VoiceOptions& options, const std::filesystem::path& cacheDir);

} // namespace assets
