/*
 * Builds sound effects from code alone. A Synth owns a silent buffer of fixed length; Tone, Noise
 * and Bell add shaped layers into it, so layers may overlap, and Take scales the sum and hands the
 * buffer over. The stock sounds are short scripts over those calls, looked up by name in one
 * table, and each starts from a fixed random state, so it comes out the same every time.
 * TrimAndNormalise and Resample work on finished samples, whatever their source.
 */
#include "assets/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "assets/Error.h"
#include "assets/Wav.h"

namespace assets {
namespace {

// Gives the loudness at time t of a note. With attack 0.02, decay 0.1 and sustain 0.7, t = 0.07 is
// halfway through the decay and gives 0.85. A stage of zero length is skipped by its comparison,
// so nothing divides by zero.
double Level(const Envelope& e, double t, double length)
{
    double v;
    if (t < e.attack)
        v = t / e.attack;
    else if (t < e.attack + e.decay)
        v = 1.0 - (1.0 - e.sustain) * (t - e.attack) / e.decay;
    else
        v = e.sustain;
    // The release is measured back from the note's end and multiplies the level reached so far, so
    // it lies inside length and also fades a note still in its attack or decay.
    const double rel = length - t;
    if (rel < e.release)
        v *= std::max(0.0, rel / e.release);
    return v;
}

} // namespace

Synth::Synth(double seconds, uint32_t seed)
    : out_(static_cast<size_t>(seconds * kSampleRate), 0.0f), seed_(seed)
{
}

double Synth::Rand()
{
    // A fixed LCG: the same sound every build.
    seed_ = seed_ * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 give 0 up to just under 2, so the result lies in [-1, 1).
    return (seed_ >> 8) / 8388608.0 - 1.0;
}

void Synth::Tone(double at, double length, Wave wave, double f0, double f1, double gain, const Envelope& env)
{
    const size_t start = static_cast<size_t>(at * kSampleRate);
    const size_t n = static_cast<size_t>(length * kSampleRate);
    double phase = 0;
    // Samples past the end of the buffer are dropped, so a late or long note is cut off there.
    for (size_t i = 0; i < n && start + i < out_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = f0 + (f1 - f0) * t / length;
        // Phase is summed sample by sample rather than computed from t, which keeps the wave
        // continuous while the pitch glides from f0 to f1. It is kept in [0, 1), the range the
        // wave shapes below expect.
        phase += f / kSampleRate;
        phase -= std::floor(phase);
        double v = 0;
        switch (wave) {
        case Wave::Sine:
            v = std::sin(2 * std::numbers::pi * phase);
            break;
        case Wave::Square:
            v = phase < 0.5 ? 0.6 : -0.6;
            break;
        case Wave::Saw:
            v = 2 * phase - 1;
            break;
        case Wave::Triangle:
            v = 1 - 4 * std::abs(phase - 0.5);
            break;
        case Wave::Noise:
            v = Rand();
            break;
        }
        out_[start + i] += static_cast<float>(v * gain * Level(env, t, length));
    }
}

void Synth::Noise(double at, double length, double cutoff, double gain, const Envelope& env)
{
    const size_t start = static_cast<size_t>(at * kSampleRate);
    const size_t n = static_cast<size_t>(length * kSampleRate);
    // The weight of a one-pole low-pass filter: the higher the cutoff, the closer a gets to 1 and
    // the more of the raw noise comes through. The filter also lowers the volume, so equal gains
    // sound weaker at low cutoffs.
    const double a = 1 - std::exp(-2 * std::numbers::pi * cutoff / kSampleRate);
    double y = 0;
    for (size_t i = 0; i < n && start + i < out_.size(); ++i) {
        y += a * (Rand() - y);
        const double t = static_cast<double>(i) / kSampleRate;
        out_[start + i] += static_cast<float>(y * gain * Level(env, t, length));
    }
}

void Synth::Bell(double at, double f, double gain, double length)
{
    // Each pair is a frequency ratio and a relative gain. The ratios are not whole numbers, which
    // gives the metallic ring. Higher partials also die sooner: for a length of 1.45 the first
    // decays over 0.725 s and the last over about 0.146 s.
    const double partials[][2] = {{1.0, 1.0}, {2.76, 0.5}, {5.40, 0.25}, {8.93, 0.12}};
    for (const auto& p : partials)
        Tone(at, length, Wave::Sine, f * p[0], f * p[0], gain * p[1],
             {0.001, length / (1 + p[0]), 0.0, 0.05});
}

// Must be the last call on a Synth, since the buffer is moved out. Only the balance between layers
// matters before this point, because the loudest sample is scaled to peak; pure silence is left
// alone to avoid dividing by zero.
Samples Synth::Take(double peak)
{
    float m = 0;
    for (float v : out_)
        m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : out_)
            v = static_cast<float>(v / m * peak);
    return std::move(out_);
}

namespace {

Samples Click()
{
    Synth s(0.05);
    s.Noise(0, 0.012, 6000, 0.8, {0.0005, 0.01, 0, 0.002});
    s.Tone(0, 0.03, Wave::Sine, 1800, 1200, 0.5, {0.0005, 0.02, 0, 0.005});
    return s.Take(0.7);
}

Samples ChipDrop()
{
    Synth s(0.35, 7);
    // A chip landing on a stack: a bright tick and two bounces.
    for (int i = 0; i < 3; ++i) {
        // The strikes fall at 0, 0.13 and 0.19 s, each weaker and a little lower than the one
        // before.
        const double at = i == 0 ? 0 : 0.07 + 0.06 * i;
        s.Tone(at, 0.09, Wave::Sine, 3100 - 150 * i, 2900 - 150 * i, 1.0 / (1 + i), {0.0005, 0.05, 0, 0.02});
        s.Tone(at, 0.06, Wave::Sine, 5200, 5200, 0.4 / (1 + i), {0.0005, 0.02, 0, 0.02});
        s.Noise(at, 0.01, 8000, 0.5 / (1 + i), {0.0005, 0.008, 0, 0.002});
    }
    return s.Take();
}

Samples CardDeal()
{
    Synth s(0.18, 11);
    s.Noise(0, 0.12, 3500, 1.0, {0.005, 0.1, 0, 0.01});
    s.Noise(0.11, 0.04, 1200, 0.8, {0.001, 0.03, 0, 0.005});
    return s.Take(0.8);
}

Samples Shuffle()
{
    Synth s(1.1, 13);
    // A riffle: a fast train of card snaps that slows at the end.
    double t = 0;
    for (int i = 0; i < 40; ++i) {
        // The remainder runs through 0, 2, 4, 1, 3, so the gains cycle through 0.6, 0.8, 1.0, 0.7
        // and 0.9 and the snaps sound uneven.
        s.Noise(t, 0.015, 4500, 0.6 + 0.4 * ((i * 7) % 5) / 4.0, {0.0005, 0.012, 0, 0.002});
        t += 0.018 + i * 0.0006;
    }
    s.Noise(t + 0.05, 0.12, 900, 0.9, {0.005, 0.1, 0, 0.01});
    return s.Take(0.8);
}

Samples ReelSpin()
{
    Synth s(1.0, 17);
    // Loops cleanly: 20 ticks of 50 ms.
    for (int i = 0; i < 20; ++i) {
        s.Tone(i * 0.05, 0.02, Wave::Square, 900, 700, 0.3, {0.0005, 0.015, 0, 0.004});
        s.Noise(i * 0.05, 0.01, 5000, 0.2, {0.0005, 0.008, 0, 0.001});
    }
    // 110 Hz for one second is a whole number of cycles, and this envelope stays at 1 throughout,
    // so the hum joins up with itself at the loop point. A new length or pitch must keep the
    // cycles whole.
    s.Tone(0, 1.0, Wave::Saw, 110, 110, 0.08, {0.0, 1.0, 1.0, 0.0});
    return s.Take(0.7);
}

Samples ReelStop()
{
    Synth s(0.25, 19);
    s.Tone(0, 0.2, Wave::Sine, 180, 90, 1.0, {0.001, 0.15, 0, 0.04});
    s.Noise(0, 0.03, 3000, 0.6, {0.0005, 0.02, 0, 0.005});
    return s.Take();
}

Samples CoinDrop()
{
    Synth s(0.6, 23);
    for (int i = 0; i < 4; ++i) {
        // The gaps shrink as a settling coin's would: strikes at 0, 0.102, 0.168 and 0.198 s.
        const double at = 0.12 * i * (1 - 0.15 * i);
        s.Tone(at, 0.25, Wave::Sine, 4200, 4150, 0.8 / (1 + i), {0.0005, 0.2, 0, 0.04});
        s.Tone(at, 0.2, Wave::Sine, 6700, 6650, 0.35 / (1 + i), {0.0005, 0.1, 0, 0.04});
    }
    return s.Take();
}

Samples BellSound()
{
    Synth s(1.5, 29);
    s.Bell(0, 880, 1.0, 1.45);
    return s.Take();
}

Samples Fanfare()
{
    Synth s(1.6, 31);
    const double notes[][3] = {
        {0, 0.15, 523.25}, {0.16, 0.15, 659.25}, {0.32, 0.15, 783.99}, {0.5, 1.0, 1046.5}};
    for (const auto& n : notes) {
        s.Tone(n[0], n[1], Wave::Saw, n[2], n[2], 0.5, {0.02, 0.1, 0.7, 0.05});
        // The square wave doubles each note an octave lower.
        s.Tone(n[0], n[1], Wave::Square, n[2] / 2, n[2] / 2, 0.3, {0.02, 0.1, 0.6, 0.05});
    }
    return s.Take();
}

Samples RaceStart()
{
    Synth s(1.8, 37);
    // Three bugle notes and the gate's bell.
    const double notes[][3] = {{0, 0.2, 392}, {0.22, 0.2, 523.25}, {0.44, 0.6, 659.25}};
    for (const auto& n : notes)
        s.Tone(n[0], n[1], Wave::Saw, n[2], n[2], 0.5, {0.03, 0.1, 0.7, 0.05});
    // Six strokes 0.1 s apart, starting just after the last bugle note ends at 1.04 s.
    for (int i = 0; i < 6; ++i)
        s.Tone(1.1 + i * 0.1, 0.08, Wave::Square, 1300, 1300, 0.3, {0.001, 0.05, 0.3, 0.02});
    return s.Take();
}

Samples Crowd()
{
    Synth s(2.0, 41);
    // A murmur of band-limited noise with slow swells, loopable.
    s.Noise(0, 2.0, 700, 1.0, {0.3, 0.1, 1.0, 0.3});
    // A brighter swell from 0.5 to 1.7 s. It stays clear of both ends, where the base layer fades
    // to silence so that the loop has no jump.
    s.Noise(0.5, 1.2, 1600, 0.4, {0.3, 0.3, 0.6, 0.3});
    return s.Take(0.6);
}

Samples Win()
{
    Synth s(0.9, 43);
    const double f[] = {659.25, 783.99, 987.77, 1318.5};
    for (int i = 0; i < 4; ++i)
        s.Tone(i * 0.1, 0.5, Wave::Triangle, f[i], f[i], 0.6, {0.005, 0.2, 0.3, 0.1});
    return s.Take();
}

Samples Lose()
{
    Synth s(0.8, 47);
    s.Tone(0, 0.35, Wave::Triangle, 392, 370, 0.6, {0.01, 0.1, 0.5, 0.05});
    // Starts exactly where the first falling note ends and fills the rest of the buffer.
    s.Tone(0.35, 0.45, Wave::Triangle, 330, 300, 0.6, {0.01, 0.2, 0.4, 0.1});
    return s.Take();
}

Samples CardFlip()
{
    // The 0.2 s length is part of the rhythm: when looped, the gap from the second snap to the
    // next first one is again 100 ms.
    Synth s(0.2, 53);
    // A card turned over on glass, loopable: two soft snaps 100 ms apart.
    for (int i = 0; i < 2; ++i) {
        s.Noise(0.1 * i, 0.03, 5200, 0.9, {0.001, 0.025, 0, 0.004});
        s.Noise(0.1 * i + 0.012, 0.05, 1400, 0.5, {0.004, 0.04, 0, 0.005});
    }
    return s.Take(0.7);
}

Samples HoldClick()
{
    Synth s(0.12, 59);
    // A card marked to hold: a short two-tone chirp.
    s.Tone(0, 0.05, Wave::Square, 1320, 1320, 0.35, {0.001, 0.04, 0, 0.005});
    // The second tone is a fourth above the first (1760 / 1320 = 4 / 3).
    s.Tone(0.05, 0.06, Wave::Square, 1760, 1760, 0.35, {0.001, 0.05, 0, 0.005});
    return s.Take(0.6);
}

Samples MachineButton()
{
    Synth s(0.09, 61);
    // A machine's plastic push button: a dull thump under a click.
    s.Tone(0, 0.06, Wave::Sine, 260, 180, 0.7, {0.001, 0.05, 0, 0.01});
    s.Noise(0, 0.01, 4000, 0.6, {0.0005, 0.008, 0, 0.002});
    return s.Take(0.7);
}

Samples CoinIn()
{
    Synth s(0.55, 67);
    // A coin dropped into a machine: a bright strike, a short slide and the fall inside.
    s.Tone(0, 0.18, Wave::Sine, 3950, 3900, 0.8, {0.0005, 0.15, 0, 0.03});
    s.Tone(0, 0.12, Wave::Sine, 6100, 6050, 0.3, {0.0005, 0.08, 0, 0.03});
    s.Noise(0.05, 0.18, 2600, 0.25, {0.02, 0.12, 0.2, 0.04});
    for (int i = 0; i < 3; ++i)
        s.Tone(0.28 + 0.07 * i, 0.12, Wave::Sine, 2400 - 200 * i, 2350 - 200 * i, 0.4 / (1 + i),
               {0.0005, 0.08, 0, 0.02});
    return s.Take();
}

Samples CashOut()
{
    Synth s(0.16, 71);
    // Coins falling into the tray, a burst every 160 ms while a payout runs.
    for (int i = 0; i < 5; ++i) {
        const double at = 0.028 * i;
        // The factor runs through 0, 3, 1, 4, 2, giving 3400, 4510, 3770, 4880 and 4140 Hz, so the
        // coins jump about in pitch instead of climbing.
        const double f = 3400 + 370 * ((i * 3) % 5);
        s.Tone(at, 0.09, Wave::Sine, f, f - 40, 0.6, {0.0005, 0.07, 0, 0.02});
        s.Noise(at, 0.008, 7000, 0.3, {0.0005, 0.006, 0, 0.002});
    }
    return s.Take(0.8);
}

// Built on first use and then shared. A new stock sound needs its function and an entry here;
// StockSound and StockSoundNames pick it up from the table.
const std::map<std::string, std::function<Samples()>>& Table()
{
    static const std::map<std::string, std::function<Samples()>> t = {
        {"click", Click},         {"chipdrop", ChipDrop},
        {"carddeal", CardDeal},   {"shuffle", Shuffle},
        {"reelspin", ReelSpin},   {"reelstop", ReelStop},
        {"coindrop", CoinDrop},   {"bell", BellSound},
        {"fanfare", Fanfare},     {"racestart", RaceStart},
        {"crowd", Crowd},         {"win", Win},
        {"lose", Lose},           {"cardflip", CardFlip},
        {"holdclick", HoldClick}, {"machinebutton", MachineButton},
        {"coinin", CoinIn},       {"cashout", CashOut},
    };
    return t;
}

} // namespace

Samples StockSound(const std::string& name)
{
    auto it = Table().find(name);
    if (it == Table().end())
        throw AssetError("no stock sound named \"" + name + "\"");
    // The sound is synthesised anew on each call; nothing is cached here.
    return it->second();
}

std::vector<std::string> StockSoundNames()
{
    std::vector<std::string> n;
    // The map is ordered by key, so the names come out sorted.
    for (auto& [k, v] : Table())
        n.push_back(k);
    return n;
}

// Cuts quiet stretches from both ends only; pauses inside are kept. The peak is measured after the
// cut, and empty input comes back empty.
Samples TrimAndNormalise(Samples s, float threshold, float peak)
{
    size_t first = 0, last = s.size();
    while (first < last && std::abs(s[first]) < threshold)
        ++first;
    while (last > first && std::abs(s[last - 1]) < threshold)
        --last;
    // Keep 10 ms either side so a word does not start with a click.
    const size_t margin = kSampleRate / 100;
    // Compared before subtracting, because size_t would wrap around below zero.
    first = first > margin ? first - margin : 0;
    last = std::min(s.size(), last + margin);
    Samples out(s.begin() + static_cast<long>(first), s.begin() + static_cast<long>(last));
    float m = 0;
    for (float v : out)
        m = std::max(m, std::abs(v));
    if (m > 0)
        for (float& v : out)
            v = v / m * peak;
    return out;
}

// Resamples by linear interpolation. Equal rates, empty input or a rate of zero or less return the
// samples unchanged.
Samples Resample(const Samples& s, int from, int to)
{
    if (from == to || s.empty() || from <= 0 || to <= 0)
        return s;
    const size_t n = static_cast<size_t>(static_cast<double>(s.size()) * to / from);
    Samples out(n);
    for (size_t i = 0; i < n; ++i) {
        // The position in the source of output sample i. Going from 22050 to 44100, sample 3 sits
        // at 1.5, halfway between source samples 1 and 2.
        const double p = static_cast<double>(i) * from / to;
        const size_t k = static_cast<size_t>(p);
        const double f = p - k;
        // Clamping repeats the last sample where the neighbour would lie past the end: four
        // samples doubled to eight put output 7 at 3.5, which has no source sample 4.
        const float a = s[std::min(k, s.size() - 1)], b = s[std::min(k + 1, s.size() - 1)];
        out[i] = static_cast<float>(a + (b - a) * f);
    }
    return out;
}

} // namespace assets
