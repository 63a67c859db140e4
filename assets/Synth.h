// A small synthesiser: oscillators, noise and envelopes mixed into sample buffers at
// 22050 Hz, and the casino's stock sounds built from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

using Samples = std::vector<float>;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Envelope {
    double attack = 0.002, decay = 0.05, sustain = 0.0, release = 0.02; // seconds, level 0..1
};

class Synth {
public:
    explicit Synth(double seconds, uint32_t seed = 1);
    // Adds a tone starting at `at` seconds, lasting `length`, gliding from f0 to f1 Hz.
    void Tone(double at, double length, Wave wave, double f0, double f1, double gain, const Envelope& env);
    // Noise through a one-pole low-pass at `cutoff` Hz.
    void Noise(double at, double length, double cutoff, double gain, const Envelope& env);
    // A bell: inharmonic partials with long decays.
    void Bell(double at, double f, double gain, double length);
    Samples Take(double peak = 0.9); // normalised to `peak`
    Samples& Data() { return out_; }

private:
    double Rand();
    Samples out_;
    uint32_t seed_;
};

// The stock sounds by name: "click", "chipdrop", "carddeal", "shuffle", "reelspin",
// "reelstop", "coindrop", "bell", "fanfare", "racestart", "crowd", "win", "lose",
// "cardflip", "holdclick", "machinebutton", "coinin", "cashout".
Samples StockSound(const std::string& name);
std::vector<std::string> StockSoundNames();

// Leading and trailing silence below `threshold` removed, peak normalised to `peak`.
Samples TrimAndNormalise(Samples s, float threshold = 0.02f, float peak = 0.9f);
// Linear resampling from `from` to `to` Hz.
Samples Resample(const Samples& s, int from, int to);

} // namespace assets
