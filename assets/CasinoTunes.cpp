#include "assets/CasinoTunes.h"

#include <array>
#include <vector>

#include "assets/Midi.h"

namespace assets {
namespace {

constexpr int kDivision = 480, kQuarter = kDivision, kBar = 4 * kQuarter;
constexpr int kSwung = kQuarter * 2 / 3; // the off-beat eighth of a swung beat
constexpr int kDrums = 9;

// The tables' band: the lead on channel 0, the comping voice on 1, the bass on 2 (each an
// instrument at a volume) and the drums at theirs, after the conductor's track.
struct Instrument {
    int program, volume;
};
struct Band {
    MidiTrack conductor, lead, comp, bass, drums;
};
Band StartBand(const char* name, double bpm, Instrument lead, Instrument comp, Instrument bass,
               int drumsVolume)
{
    Band band;
    StartConductor(band.conductor, name, bpm);
    StartVoice(band.lead, 0, lead.program, lead.volume);
    StartVoice(band.comp, 1, comp.program, comp.volume);
    StartVoice(band.bass, 2, bass.program, bass.volume);
    band.drums.Control(0, kDrums, 7, drumsVolume);
    return band;
}
// The file of `bars` bars, ending on the last bar line so it loops.
Bytes WriteBand(const Band& band, size_t bars)
{
    return WriteMidi({band.conductor, band.lead, band.comp, band.bass, band.drums}, kDivision,
                     static_cast<uint32_t>(bars) * kBar);
}

struct Chord {
    int root; // bass register
    std::array<int, 4> tones;
};

constexpr Chord kF6{41, {4, 7, 9, 14}}, kD7{38, {4, 7, 10, 14}}, kGm7{43, {3, 7, 10, 14}},
    kC7{36, {4, 10, 14, 21}}, kBb6{46, {4, 7, 9, 14}}, kBbm6{46, {3, 7, 9, 14}}, kG7{43, {4, 7, 10, 14}};

struct Bar {
    Chord first, second;     // each for half a bar
    std::array<int, 8> tune; // eighth notes: a pitch, 0 rest, -1 hold the last
};

constexpr int H = -1;
const std::array<Bar, 16> kBars = {{
    // A
    {kF6, kF6, {69, H, 72, 74, H, 72, 69, H}},
    {kD7, kD7, {74, H, 72, 69, 66, H, 69, H}},
    {kGm7, kC7, {70, H, 69, 67, 64, H, 67, H}},
    {kF6, kC7, {65, H, H, H, 0, 0, 72, 74}},
    // A
    {kF6, kF6, {77, H, 74, 72, H, 69, 72, H}},
    {kD7, kD7, {74, H, 72, 69, 66, H, 69, 72}},
    {kGm7, kC7, {70, H, 74, 72, 70, 67, 64, H}},
    {kF6, kF6, {65, H, H, H, H, 0, 0, 0}},
    // B
    {kBb6, kBb6, {74, H, 77, 74, H, 70, 74, H}},
    {kBbm6, kBbm6, {73, H, 70, 67, H, 65, 67, H}},
    {kF6, kD7, {69, H, 72, 69, 66, H, 69, H}},
    {kG7, kC7, {71, H, 67, 70, H, 67, 64, H}},
    // A
    {kF6, kF6, {69, H, 72, 74, H, 72, 69, H}},
    {kD7, kD7, {74, H, 72, 69, 66, H, 69, 72}},
    {kGm7, kC7, {70, H, 74, 72, 70, 67, 64, 67}},
    {kF6, kC7, {65, H, H, H, 0, 0, 0, 0}},
}};

// A bar's line of eighth notes from tick `bar` (a pitch, 0 a rest, H holding the pitch
// before): each pitch lasts until the next pitch or rest, less `gap` ticks. The off-beat
// eighth starts `offBeat` ticks into its beat (kSwung swings it, kQuarter / 2 plays it
// straight); on-beat notes sound at `onVelocity`, off-beat ones at `offVelocity`.
void PlayEighths(MidiTrack& track, int channel, uint32_t bar, const std::array<int, 8>& line, int offBeat,
                 int gap, int onVelocity, int offVelocity)
{
    const auto start = [&](int e) {
        return static_cast<uint32_t>((e / 2) * kQuarter + (e % 2 ? offBeat : 0));
    };
    for (int e = 0; e < 8; ++e) {
        const int pitch = line[static_cast<size_t>(e)];
        if (pitch <= 0)
            continue;
        int end = e + 1;
        while (end < 8 && line[static_cast<size_t>(end)] == H)
            ++end;
        track.Note(bar + start(e), start(end) - start(e) - static_cast<uint32_t>(gap), channel, pitch,
                   e % 2 ? offVelocity : onVelocity);
    }
}

} // namespace

Bytes CasinoTune02()
{
    Band band = StartBand("Casino 02", 120, {11, 96}, {0, 76}, {32, 100}, 70);
    auto& [conductor, vibes, piano, bass, drums] = band;

    for (size_t b = 0; b < kBars.size(); ++b) {
        const Bar& bar = kBars[b];
        const Bar& next = kBars[(b + 1) % kBars.size()];
        const uint32_t t = static_cast<uint32_t>(b) * kBar;

        PlayEighths(vibes, 0, t, bar.tune, kSwung, 20, 86, 74);

        // Piano: the Charleston (on the beat, then the swung "and" of two) per half bar.
        const Chord* halves[2] = {&bar.first, &bar.second};
        for (int h = 0; h < 2; ++h) {
            const Chord& c = *halves[h];
            const uint32_t at = t + static_cast<uint32_t>(h * 2 * kQuarter);
            for (int tone : c.tones) {
                piano.Note(at, kQuarter * 3 / 4, 1, c.root + 12 + tone, 56);
                piano.Note(at + kQuarter + kSwung, kQuarter / 3, 1, c.root + 12 + tone, 48);
            }
        }

        // Walking bass: root and fifth of each half, the last beat leading into the next
        // bar's root from a half step below.
        const int walk[4] = {bar.first.root, bar.first.root + 7,
                             bar.second.root + (bar.second.root < 40 ? 12 : 0), next.first.root - 1};
        for (int q = 0; q < 4; ++q)
            bass.Note(t + static_cast<uint32_t>(q * kQuarter), kQuarter - 40, 2, walk[q], q == 0 ? 92 : 80);

        // Brushes: ride on every beat and the swung "and" of two and four, hi-hat foot on
        // two and four, a soft kick on one.
        for (int q = 0; q < 4; ++q) {
            const uint32_t at = t + static_cast<uint32_t>(q * kQuarter);
            drums.Note(at, 60, kDrums, 51, q % 2 ? 58 : 48);
            if (q % 2) {
                drums.Note(at + kSwung, 40, kDrums, 51, 40);
                drums.Note(at, 60, kDrums, 44, 52);
                drums.Note(at, 60, kDrums, 38, 26);
            }
        }
        drums.Note(t, 60, kDrums, 36, 44);
    }
    return WriteBand(band, kBars.size());
}

namespace {

struct BossaBar {
    int root;                 // bass register
    std::array<int, 4> tones; // above the root, an octave up
    std::array<int, 8> tune;  // eighth notes: a pitch, 0 rest, -1 hold the last
};

const std::array<BossaBar, 8> kBossa = {{
    {45, {3, 7, 10, 14}, {76, H, 74, 72, H, 69, 71, 72}},
    {50, {4, 7, 10, 14}, {74, H, H, 72, 71, H, 69, H}},
    {43, {4, 7, 11, 14}, {67, H, 71, 74, H, 72, 71, 69}},
    {48, {4, 7, 11, 14}, {72, H, H, H, 0, 0, 76, 77}},
    {41, {4, 7, 11, 14}, {81, H, 79, 77, H, 76, 74, H}},
    {47, {3, 6, 10, 13}, {74, H, 72, 71, H, 69, 68, H}},
    {40, {4, 7, 10, 13}, {68, H, 71, 74, H, 76, 74, 71}},
    {45, {3, 7, 10, 14}, {69, H, H, H, H, 0, 0, 0}},
}};

// The guitar's bossa pattern over two bars of eighths: on 1, the "and" of 2, 4, then
// the "and" of 1, 3 and the "and" of 4 of the second bar, folded into one bar here.
constexpr std::array<int, 5> kComp = {0, 3, 4, 6, 7};

} // namespace

Bytes CasinoTune04()
{
    constexpr int kEighth = kQuarter / 2;
    Band band = StartBand("Casino 04", 132, {73, 90}, {24, 80}, {32, 100}, 64);
    auto& [conductor, flute, guitar, bass, drums] = band;

    for (size_t b = 0; b < kBossa.size(); ++b) {
        const BossaBar& bar = kBossa[b];
        const uint32_t t = static_cast<uint32_t>(b) * kBar;
        PlayEighths(flute, 0, t, bar.tune, kEighth, 30, 82, 70);
        for (int e : kComp)
            for (int tone : bar.tones)
                guitar.Note(t + static_cast<uint32_t>(e * kEighth), kEighth - 20, 1, bar.root + 12 + tone,
                            58);
        // Root on one, fifth on three, each leaning on the beat before.
        bass.Note(t, kQuarter * 3 / 2 - 20, 2, bar.root, 92);
        bass.Note(t + 3 * kEighth, kEighth - 20, 2, bar.root + 7, 76);
        bass.Note(t + 2 * kQuarter, kQuarter * 3 / 2 - 20, 2, bar.root + 7, 86);
        bass.Note(t + 7 * kEighth, kEighth - 20, 2, bar.root, 72);
        for (int e = 0; e < 8; ++e) {
            const uint32_t at = t + static_cast<uint32_t>(e * kEighth);
            drums.Note(at, 40, kDrums, 70, e % 2 ? 40 : 56); // shaker
            if (e == 0 || e == 3 || e == 6)
                drums.Note(at, 40, kDrums, 37, 50); // rim click
        }
        drums.Note(t, 60, kDrums, 36, 40);
        drums.Note(t + 2 * kQuarter, 60, kDrums, 36, 34);
    }
    return WriteBand(band, kBossa.size());
}

namespace {

struct MachineBar {
    int root;                // bass register
    std::array<int, 3> pad;  // chord tones above the root
    std::array<int, 8> riff; // eighth notes: a pitch, 0 rest, -1 hold the last
};

const std::array<MachineBar, 8> kMachineBars = {{
    {36, {4, 7, 10}, {72, 0, 76, 79, H, 76, 72, 0}},
    {41, {4, 7, 10}, {77, 0, 81, 84, H, 81, 77, 0}},
    {36, {4, 7, 10}, {72, 0, 76, 79, 81, 79, 76, 74}},
    {36, {4, 7, 10}, {72, H, H, 0, 67, 69, 70, 71}},
    {43, {4, 7, 10}, {74, 0, 79, 83, H, 79, 74, 0}},
    {41, {4, 7, 10}, {77, 0, 81, 84, H, 81, 77, 0}},
    {36, {4, 7, 10}, {76, 74, 72, 70, 69, 67, 64, 67}},
    {43, {4, 7, 10}, {71, H, 74, H, 67, 0, 0, 0}},
}};

} // namespace

Bytes CasinoTune03()
{
    Band band = StartBand("Casino 03", 132, {4, 100}, {16, 58}, {33, 100}, 76);
    auto& [conductor, keys, organ, bass, drums] = band;
    for (size_t b = 0; b < kMachineBars.size(); ++b) {
        const MachineBar& bar = kMachineBars[b];
        const uint32_t t = static_cast<uint32_t>(b) * kBar;
        PlayEighths(keys, 0, t, bar.riff, kSwung, 20, 92, 78);
        for (int tone : bar.pad)
            organ.Note(t, kBar - 30, 1, bar.root + 24 + tone, 50);
        // The shuffle bass: root, fifth, sixth, fifth on the swung beats.
        const int walk[4] = {0, 7, 9, 7};
        for (int q = 0; q < 4; ++q) {
            const uint32_t at = t + static_cast<uint32_t>(q * kQuarter);
            bass.Note(at, kSwung - 20, 2, bar.root + walk[q], 96);
            bass.Note(at + kSwung, kQuarter - kSwung - 20, 2, bar.root + walk[q], 70);
        }
        for (int q = 0; q < 4; ++q) {
            const uint32_t at = t + static_cast<uint32_t>(q * kQuarter);
            drums.Note(at, 60, kDrums, 42, 64);
            drums.Note(at + kSwung, 40, kDrums, 42, 46);
            drums.Note(at, 60, kDrums, q % 2 ? 38 : 36, q % 2 ? 72 : 84);
        }
    }
    return WriteBand(band, kMachineBars.size());
}

} // namespace assets
