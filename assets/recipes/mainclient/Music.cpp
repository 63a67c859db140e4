#include "assets/recipes/mainclient/Music.h"

#include <array>

#include "assets/Midi.h"

namespace mainclient_art {

using assets::Envelope;
using assets::Samples;
using assets::Synth;
using assets::Wave;

Samples WelcomeSound()
{
    Synth s(1.8, 7);
    // F major, up two octaves: F5 A5 C6 F6 A6.
    const double notes[] = {698.46, 880.0, 1046.5, 1396.9, 1760.0};
    for (int i = 0; i < 5; ++i)
        s.Bell(0.02 + i * 0.12, notes[i], 0.5 - i * 0.05, 1.2);
    s.Tone(0.0, 1.6, Wave::Sine, 174.6, 174.6, 0.25, Envelope{0.3, 0.6, 0.3, 0.5});
    s.Noise(0.0, 1.2, 6000, 0.05, Envelope{0.4, 0.4, 0.2, 0.4});
    return s.Take(0.85);
}

namespace {

constexpr int kDivision = 96, kBeat = kDivision, kBar = 4 * kBeat;
// Swung eighths: the first of a pair takes two thirds of the beat.
constexpr int kLong = 64, kShort = 32;

struct Chord {
    int root;                   // bass note
    std::array<int, 4> voicing; // piano, middle register
};

// Fmaj7 Dm7 Gm7 C7 | Am7 D7 Gm7 C7 | Fmaj7 F7 Bbmaj7 Bbm6 | Am7 D7 Gm7-C7 Fmaj7
const std::array<Chord, 16> kChords{{
    {41, {57, 60, 64, 65}},
    {38, {57, 60, 62, 65}},
    {43, {58, 62, 65, 67}},
    {36, {58, 60, 64, 67}},
    {45, {55, 60, 64, 67}},
    {38, {57, 60, 62, 66}},
    {43, {58, 62, 65, 67}},
    {36, {58, 60, 64, 67}},
    {41, {57, 60, 64, 65}},
    {41, {57, 60, 63, 65}},
    {46, {57, 62, 65, 70}},
    {46, {55, 61, 65, 70}},
    {45, {55, 60, 64, 67}},
    {38, {57, 60, 62, 66}},
    {43, {58, 62, 65, 67}},
    {41, {57, 60, 64, 65}},
}};

// The melody: (beat offset in eighths, length in eighths, note), per bar; 0 rests.
struct MelodyNote {
    int eighth, length, note;
};
const std::array<std::array<MelodyNote, 4>, 16> kMelody{{
    {{{0, 3, 72}, {3, 1, 74}, {4, 2, 76}, {6, 2, 77}}},
    {{{0, 4, 74}, {4, 2, 72}, {6, 2, 69}, {0, 0, 0}}},
    {{{0, 3, 70}, {3, 1, 72}, {4, 2, 74}, {6, 2, 77}}},
    {{{0, 6, 76}, {6, 2, 72}, {0, 0, 0}, {0, 0, 0}}},
    {{{0, 3, 76}, {3, 1, 77}, {4, 2, 79}, {6, 2, 76}}},
    {{{0, 4, 78}, {4, 2, 74}, {6, 2, 72}, {0, 0, 0}}},
    {{{0, 2, 74}, {2, 2, 77}, {4, 2, 76}, {6, 2, 70}}},
    {{{0, 8, 72}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{0, 3, 81}, {3, 1, 79}, {4, 2, 77}, {6, 2, 76}}},
    {{{0, 4, 75}, {4, 2, 77}, {6, 2, 72}, {0, 0, 0}}},
    {{{0, 3, 74}, {3, 1, 77}, {4, 2, 81}, {6, 2, 79}}},
    {{{0, 6, 77}, {6, 2, 73}, {0, 0, 0}, {0, 0, 0}}},
    {{{0, 3, 76}, {3, 1, 72}, {4, 2, 79}, {6, 2, 76}}},
    {{{0, 4, 78}, {4, 2, 81}, {6, 2, 78}, {0, 0, 0}}},
    {{{0, 3, 77}, {3, 1, 74}, {4, 2, 76}, {6, 2, 70}}},
    {{{0, 8, 77}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
}};

uint32_t Eighth(int bar, int eighth)
{
    return static_cast<uint32_t>(bar * kBar + (eighth / 2) * kBeat + (eighth % 2 ? kLong : 0));
}
uint32_t EighthsLength(int from, int length)
{
    const uint32_t a = static_cast<uint32_t>((from / 2) * kBeat + (from % 2 ? kLong : 0));
    const int to = from + length;
    const uint32_t b = static_cast<uint32_t>((to / 2) * kBeat + (to % 2 ? kLong : 0));
    return b - a - 8;
}

} // namespace

assets::Bytes LobbyTune()
{
    assets::MidiTrack conductor, piano, bass, vibes, drums;
    assets::StartConductor(conductor, "casino01", 112);
    assets::StartVoice(piano, 0, 4, 84);  // electric piano
    assets::StartVoice(bass, 1, 32, 100); // acoustic bass
    assets::StartVoice(vibes, 2, 11, 96); // vibraphone
    for (int bar = 0; bar < 16; ++bar) {
        const Chord& ch = kChords[static_cast<size_t>(bar)];
        const uint32_t t = static_cast<uint32_t>(bar * kBar);
        // Piano: a stab on beat 1 and a pushed one on the "and" of 2.
        for (int n : ch.voicing) {
            piano.Note(t, kBeat + kLong - 10, 0, n, 62);
            piano.Note(t + kBeat + kLong, kBeat + kShort, 0, n, 54);
        }
        // Walking bass: root, fifth, octave, a leading tone to the next root.
        const int next = kChords[static_cast<size_t>((bar + 1) % 16)].root;
        const int walk[4] = {ch.root, ch.root + 7, ch.root + 12, next + (next > ch.root ? -1 : 1)};
        for (int b = 0; b < 4; ++b)
            bass.Note(t + static_cast<uint32_t>(b * kBeat), kBeat - 14, 1, walk[b], b == 0 ? 96 : 84);
        for (const MelodyNote& m : kMelody[static_cast<size_t>(bar)])
            if (m.length > 0)
                vibes.Note(Eighth(bar, m.eighth), EighthsLength(m.eighth, m.length), 2, m.note, 88);
        // Brushes: ride on every beat and swung "and", hi-hat on 2 and 4, a soft kick on 1.
        for (int b = 0; b < 4; ++b) {
            drums.Note(t + static_cast<uint32_t>(b * kBeat), 20, 9, 51, 70);
            drums.Note(t + static_cast<uint32_t>(b * kBeat + kLong), 20, 9, 51, 50);
            if (b % 2 == 1)
                drums.Note(t + static_cast<uint32_t>(b * kBeat), 20, 9, 44, 64);
        }
        drums.Note(t, 20, 9, 36, 60);
    }
    return assets::WriteMidi({conductor, piano, bass, vibes, drums}, kDivision, 16 * kBar);
}

} // namespace mainclient_art
