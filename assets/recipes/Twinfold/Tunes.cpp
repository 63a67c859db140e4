// The five tunes from one small composer: a chord progression in a key, a melody of
// chord tones and passing notes on a few rhythm cells, a bass line, held chords and a
// drum groove, repeated with a varied second half until the tune runs its length.
#include "assets/recipes/Twinfold/Tunes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "assets/Error.h"
#include "assets/Midi.h"

namespace assets::twinfold {
namespace {

constexpr int kDivision = 480;
constexpr int kBeat = kDivision;
constexpr int kBar = 4 * kBeat;
constexpr int kLead = 0, kPad = 1, kBass = 2, kDrums = 9;

struct Style {
    double bpm;
    int root; // the key's tonic as a MIDI note near middle C
    bool minor;
    int lead, pad, bass;       // General MIDI programs
    std::array<int, 8> chords; // scale degrees 0..6, one a bar
    int bars;
    uint32_t seed;
    bool swing;
};

// Lively, calm, bright, driving and gentle, in turn.
constexpr std::array<Style, kTunes> kStyles{{
    {118, 60, false, 11, 89, 33, {0, 5, 3, 4, 0, 5, 1, 4}, 48, 11, false}, // vibraphone in C
    {96, 57, true, 73, 48, 32, {0, 3, 6, 2, 5, 3, 4, 4}, 40, 23, true},    // flute in A minor
    {132, 65, false, 80, 81, 38, {0, 4, 5, 3, 0, 4, 3, 4}, 64, 37, false}, // square lead in F
    {124, 62, true, 29, 50, 34, {0, 6, 5, 6, 0, 6, 5, 4}, 56, 41, false},  // guitar in D minor
    {88, 67, false, 0, 52, 32, {0, 3, 4, 0, 5, 1, 4, 0}, 36, 53, true},    // piano in G
}};

constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};

class Lcg {
public:
    explicit Lcg(uint32_t seed) : s_(seed) {}
    int Below(int n)
    {
        s_ = s_ * 1664525u + 1013904223u;
        return static_cast<int>((s_ >> 16) % static_cast<uint32_t>(n));
    }

private:
    uint32_t s_;
};

// The note of scale step `step` (any integer: octaves wrap) above the root.
int Degree(const Style& st, int step)
{
    const auto& scale = st.minor ? kMinor : kMajor;
    int octave = step >= 0 ? step / 7 : -((-step + 6) / 7);
    int within = step - octave * 7;
    return st.root + 12 * octave + scale[static_cast<size_t>(within)];
}

// Rhythm cells of one bar: note starts and lengths in eighths.
struct Cell {
    std::vector<std::pair<int, int>> notes;
};
const std::array<Cell, 5> kCells{{
    {{{0, 2}, {2, 2}, {4, 2}, {6, 2}}},
    {{{0, 3}, {3, 1}, {4, 4}}},
    {{{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}}},
    {{{0, 4}, {4, 2}, {6, 2}}},
    {{{0, 2}, {2, 1}, {3, 1}, {4, 3}, {7, 1}}},
}};

void Bar(MidiTrack& t, const Style& st, Lcg& rng, int bar, int chord, bool varied)
{
    uint32_t start = static_cast<uint32_t>(bar * kBar);
    auto eighth = [&](int e) {
        int on = e * kBeat / 2;
        // A light swing puts every second eighth a third of the way late.
        if (st.swing && e % 2 == 1)
            on += kBeat / 6;
        return start + static_cast<uint32_t>(on);
    };
    // Held chord: root, third and fifth of the bar's degree.
    for (int k = 0; k < 3; ++k)
        t.Note(start, kBar - 10, kPad, Degree(st, chord + 2 * k) - 12, 46);
    // Bass: root and fifth, with a passing step on the last beat.
    const int bassNotes[4] = {chord, chord + 4, chord, chord + (varied ? 3 : 5)};
    for (int b = 0; b < 4; ++b)
        t.Note(start + static_cast<uint32_t>(b * kBeat), kBeat - 40, kBass, Degree(st, bassNotes[b]) - 24,
               84);
    // Melody: chord tones on the strong starts, neighbours between, in the upper octave.
    const Cell& cell = kCells[static_cast<size_t>(rng.Below(static_cast<int>(kCells.size())))];
    int step = chord + 7 + 2 * rng.Below(3);
    for (auto [at, len] : cell.notes) {
        if (at % 2 == 1)
            step += rng.Below(3) - 1;
        else
            step = chord + 7 + 2 * rng.Below(3) + (varied ? 2 : 0);
        uint32_t on = eighth(at);
        // A swung note still ends inside its bar.
        uint32_t length =
            std::min<uint32_t>(static_cast<uint32_t>(len * kBeat / 2 - 30), start + kBar - 10 - on);
        t.Note(on, length, kLead, Degree(st, step), at == 0 ? 100 : 86);
    }
    // Drums: kick on 1 and 3, snare on 2 and 4, closed hat on the eighths.
    for (int e = 0; e < 8; ++e) {
        t.Note(eighth(e), 60, kDrums, 42, e % 2 == 0 ? 70 : 50);
        if (e == 0 || e == 4 || (varied && e == 5))
            t.Note(eighth(e), 80, kDrums, 36, 96);
        if (e == 2 || e == 6)
            t.Note(eighth(e), 80, kDrums, 38, 84);
    }
}

const Style& StyleOf(int n)
{
    if (n < 1 || n > kTunes)
        throw AssetError("Twinfold has tunes 1 to 5, not " + std::to_string(n));
    return kStyles[static_cast<size_t>(n - 1)];
}

} // namespace

Bytes TwinfoldTune(int n)
{
    const Style& st = StyleOf(n);
    MidiTrack t;
    StartConductor(t, "Twinfold " + std::to_string(n), st.bpm);
    t.Program(0, kLead, st.lead);
    t.Program(0, kPad, st.pad);
    t.Program(0, kBass, st.bass);
    t.Control(0, kPad, 7, 80);
    Lcg rng(st.seed);
    for (int bar = 0; bar < st.bars; ++bar) {
        int chord = st.chords[static_cast<size_t>(bar % 8)];
        // Every second round of the progression is a variation; the last bar rests on the tonic.
        bool varied = (bar / 8) % 2 == 1;
        Bar(t, st, rng, bar, bar == st.bars - 1 ? 0 : chord, varied);
    }
    return WriteMidi({t}, kDivision, static_cast<uint32_t>(st.bars * kBar));
}

double TwinfoldTuneSeconds(int n)
{
    const Style& st = StyleOf(n);
    return st.bars * 4 * 60.0 / st.bpm;
}

} // namespace assets::twinfold
