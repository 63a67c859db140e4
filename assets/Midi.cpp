/*
 * Builds Standard MIDI files in memory and composes three short looping tunes with that writer. A
 * MidiTrack gathers events in whatever order the caller adds them, each with an absolute tick and
 * a rank for ties; nothing is sorted or turned into delta times until Encode. WriteMidi puts the
 * header in front of the encoded tracks and gives them all the same end tick, so the parts of a
 * tune stay equally long. Tune looks up a composer function by name, and that function fills its
 * tracks and returns the finished bytes.
 */
#include "assets/Midi.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "assets/Error.h"

namespace assets {
namespace {

// Appends a variable-length quantity: seven bits a byte, highest group first, the top bit set on
// all but the last byte. The groups come off the low end, so `buf` holds them and they are pushed
// out backwards: 480 splits into 0x60 and 3 and goes out as 83 60 hex. Zero still gives one byte,
// and five bytes are enough for 32 bits.
void Vlq(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t buf[5];
    int n = 0;
    buf[n++] = v & 0x7f;
    while (v >>= 7)
        buf[n++] = static_cast<uint8_t>(0x80 | (v & 0x7f));
    while (n)
        out.push_back(buf[--n]);
}

// Data bytes must keep the top bit clear, or a player would read them as status bytes. Values wrap
// rather than clamp: 128 becomes 0.
uint8_t B(int v)
{
    return static_cast<uint8_t>(v & 0x7f);
}

} // namespace

void MidiTrack::Name(const std::string& name)
{
    std::vector<uint8_t> b{0xff, 0x03};
    Vlq(b, static_cast<uint32_t>(name.size()));
    b.insert(b.end(), name.begin(), name.end());
    events_.push_back({0, 0, b});
}

void MidiTrack::Tempo(uint32_t tick, double bpm)
{
    // The file stores microseconds per quarter note in three bytes, so 92 bpm becomes 652174.
    // `bpm` must be positive, and about 3.6 or more for the value to fit.
    const uint32_t us = static_cast<uint32_t>(std::lround(60000000.0 / bpm));
    events_.push_back({tick,
                       0,
                       {0xff, 0x51, 0x03, static_cast<uint8_t>(us >> 16), static_cast<uint8_t>(us >> 8),
                        static_cast<uint8_t>(us)}});
}

void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower)
{
    events_.push_back({tick, 0, {0xff, 0x58, 0x04, B(numerator), B(denominatorPower), 24, 8}});
}

void MidiTrack::Program(uint32_t tick, int channel, int program)
{
    // Rank 2 puts this after the note-offs and before the note-ons of its tick, so a note starting
    // there already sounds with the new program.
    events_.push_back({tick, 2, {static_cast<uint8_t>(0xc0 | (channel & 15)), B(program)}});
}

void MidiTrack::Control(uint32_t tick, int channel, int controller, int value)
{
    events_.push_back({tick, 2, {static_cast<uint8_t>(0xb0 | (channel & 15)), B(controller), B(value)}});
}

void MidiTrack::Note(uint32_t tick, uint32_t length, int channel, int note, int velocity)
{
    // With no length both events would share a tick, and the note-off, ranked first, would leave
    // the note hanging.
    if (length == 0)
        return;
    // A note-on with velocity 0 means note-off in MIDI, hence the floor of 1.
    events_.push_back(
        {tick, 3, {static_cast<uint8_t>(0x90 | (channel & 15)), B(note), B(std::max(1, velocity))}});
    events_.push_back({tick + length, 1, {static_cast<uint8_t>(0x80 | (channel & 15)), B(note), 0}});
}

uint32_t MidiTrack::LastTick() const
{
    uint32_t t = 0;
    for (const auto& e : events_)
        t = std::max(t, e.tick);
    return t;
}

Bytes MidiTrack::Encode(uint32_t endTick) const
{
    // Past this check the last delta, `endTick - now`, cannot wrap below zero.
    if (LastTick() > endTick)
        throw AssetError("MIDI track has events after its end tick " + std::to_string(endTick));
    std::vector<Event> ev = events_;
    // Ranking offs before ons lets a repeated note end before it is struck again. The stable sort
    // keeps events of equal tick and rank in the order they were added, so a conductor's name
    // stays ahead of its tempo.
    std::stable_sort(ev.begin(), ev.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const auto& e : ev) {
        // Each delta counts from the event before it, the first from tick 0.
        Vlq(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    Vlq(body, endTick - now);
    body.insert(body.end(), {0xff, 0x2f, 0x00});
    ByteWriter w;
    w.Text("MTrk");
    // The length covers the body with its end-of-track event, but not these eight header bytes.
    w.U32BE(static_cast<uint32_t>(body.size()));
    w.Raw(body);
    return w.Take();
}

void StartConductor(MidiTrack& conductor, const std::string& name, double bpm, int numerator,
                    int denominatorPower)
{
    conductor.Name(name);
    conductor.Tempo(0, bpm);
    conductor.TimeSignature(0, numerator, denominatorPower);
}

void StartVoice(MidiTrack& track, int channel, int program, int volume)
{
    track.Program(0, channel, program);
    if (volume >= 0)
        track.Control(0, channel, 7, volume);
}

Bytes WriteMidi(const std::vector<MidiTrack>& tracks, int division, uint32_t endTick)
{
    // The division must fit 15 bits, because a set top bit would mean SMPTE time instead of ticks
    // per quarter.
    if (tracks.empty() || division <= 0 || division > 0x7fff)
        throw AssetError("MIDI file needs a track and a division of 1..32767");
    ByteWriter w;
    w.Text("MThd");
    w.U32BE(6);
    w.U16BE(tracks.size() == 1 ? 0 : 1);
    w.U16BE(static_cast<uint32_t>(tracks.size()));
    w.U16BE(static_cast<uint32_t>(division));
    for (const auto& t : tracks)
        w.Raw(t.Encode(endTick));
    return w.Take();
}

namespace {

// 480 divides evenly by 2 and 3, so half beats (240) and swung thirds (160, 320) fall on whole
// ticks.
constexpr int kDivision = 480, kQuarter = kDivision, kBar = 4 * kQuarter;
// Channels count from 0 here, so this is General MIDI's percussion channel 10, where note numbers
// pick drums.
constexpr int kDrums = 9;

// Chords as a root (MIDI note) and intervals.
struct Chord {
    int root;
    std::vector<int> tones;
};

Bytes Lounge()
{
    // Eight bars of a slow ii-V-I, electric piano over upright bass and brushes.
    const Chord chords[8] = {{50, {3, 7, 10, 14}}, {43, {4, 10, 14, 21}}, {48, {4, 7, 11, 14}},
                             {45, {4, 7, 10, 13}}, {50, {3, 7, 10, 14}},  {43, {4, 10, 14, 21}},
                             {52, {3, 7, 10, 14}}, {45, {4, 7, 10, 13}}};
    const int melody[8][4] = {{77, 76, 74, 72}, {71, 72, 74, 76}, {76, 74, 71, 67}, {69, 73, 76, 79},
                              {77, 76, 74, 72}, {71, 74, 77, 79}, {79, 77, 74, 71}, {69, 67, 64, 61}};
    MidiTrack conductor, piano, bass, vibes, drums;
    StartConductor(conductor, "Lounge", 92);
    StartVoice(piano, 0, 4, 90);
    StartVoice(bass, 1, 32);
    StartVoice(vibes, 2, 11, 80);
    for (int bar = 0; bar < 8; ++bar) {
        const uint32_t t = static_cast<uint32_t>(bar * kBar);
        const Chord& c = chords[bar];
        // Both chords enter half a beat late, at ticks 240 and 1200 of the bar, and last 640
        // ticks, so the second ends at 1840, inside the 1920 of the bar. The tones leave out the
        // root, which the bass plays.
        for (int beat : {0, 2})
            for (int tone : c.tones)
                piano.Note(t + beat * kQuarter + kQuarter / 2, kQuarter + kQuarter / 3, 0, c.root + 12 + tone,
                           58 + (beat ? -6 : 0));
        // Steps above the low root: root, fifth, octave, minor seventh. A root of 50 walks 38, 45,
        // 50, 48.
        const int walk[4] = {0, 7, 12, 10};
        for (int b = 0; b < 4; ++b)
            bass.Note(t + b * kQuarter, kQuarter - 30, 1, c.root - 12 + walk[b], 80);
        for (int b = 0; b < 4; ++b)
            vibes.Note(t + b * kQuarter, b == 3 ? kQuarter - 10 : kQuarter * 3 / 4, 2, melody[bar][b], 70);
        for (int b = 0; b < 4; ++b) {
            drums.Note(t + b * kQuarter, 60, kDrums, 51, 50);
            // Two thirds of a beat, 320 ticks, gives the swung second stroke.
            drums.Note(t + b * kQuarter + kQuarter * 2 / 3, 40, kDrums, 51, 36);
            if (b % 2)
                drums.Note(t + b * kQuarter, 60, kDrums, 38, 34);
            else
                drums.Note(t + b * kQuarter, 60, kDrums, 36, 50);
        }
    }
    // The last note-off falls at 15350, ten ticks before this end at 15360; a longer final note
    // would make Encode throw.
    return WriteMidi({conductor, piano, bass, vibes, drums}, kDivision, 8 * kBar);
}

Bytes JazzyLoop()
{
    // Four bars of swing: walking bass, piano comping on the off-beats, ride pattern.
    const Chord chords[4] = {{48, {4, 9, 14}}, {45, {3, 7, 10}}, {50, {3, 7, 10}}, {43, {4, 10, 14}}};
    // These are full note numbers, not steps from the chord's root, and they sound an octave lower
    // than written.
    const int walk[4][4] = {{48, 52, 55, 57}, {45, 48, 52, 49}, {50, 53, 57, 54}, {43, 47, 50, 47}};
    MidiTrack conductor, piano, bass, drums;
    StartConductor(conductor, "Jazzy loop", 132);
    StartVoice(piano, 0, 0);
    StartVoice(bass, 1, 32);
    for (int bar = 0; bar < 4; ++bar) {
        const uint32_t t = static_cast<uint32_t>(bar * kBar);
        for (int b = 0; b < 4; ++b)
            bass.Note(t + b * kQuarter, kQuarter - 40, 1, walk[bar][b] - 12, 84);
        const Chord& c = chords[bar];
        for (uint32_t at : {static_cast<uint32_t>(kQuarter * 2 / 3),
                            static_cast<uint32_t>(2 * kQuarter + kQuarter * 2 / 3)})
            for (int tone : c.tones)
                piano.Note(t + at, kQuarter / 2, 0, c.root + 12 + tone, 64);
        for (int b = 0; b < 4; ++b) {
            drums.Note(t + b * kQuarter, 60, kDrums, 51, 64);
            if (b % 2) {
                drums.Note(t + b * kQuarter + kQuarter * 2 / 3, 40, kDrums, 51, 48);
                drums.Note(t + b * kQuarter, 60, kDrums, 42, 56);
            }
        }
    }
    return WriteMidi({conductor, piano, bass, drums}, kDivision, 4 * kBar);
}

Bytes March()
{
    // Eight bars in 2/4: brass tune, tuba oom-pah, snare and bass drum.
    constexpr int kMarchBar = 2 * kQuarter;
    // Four eighth notes a bar; 0 is a rest.
    const int tune[8][4] = {{67, 67, 72, 72}, {76, 76, 72, 72}, {74, 74, 71, 71}, {67, 69, 71, 67},
                            {67, 67, 72, 72}, {76, 79, 76, 72}, {74, 71, 67, 71}, {72, 72, 72, 0}};
    const int roots[8] = {48, 48, 43, 43, 48, 48, 43, 48};
    MidiTrack conductor, brass, tuba, drums;
    StartConductor(conductor, "March", 112, 2);
    StartVoice(brass, 0, 61);
    StartVoice(tuba, 1, 58);
    for (int bar = 0; bar < 8; ++bar) {
        const uint32_t t = static_cast<uint32_t>(bar * kMarchBar);
        for (int e = 0; e < 4; ++e)
            if (tune[bar][e])
                brass.Note(t + e * kQuarter / 2, kQuarter / 2 - 20, 0, tune[bar][e], 90);
        tuba.Note(t, kQuarter / 2, 1, roots[bar] - 12, 96);
        // Five below the written root is the fifth above the low one: 48 gives 36 on the first
        // beat and 43 on the second.
        tuba.Note(t + kQuarter, kQuarter / 2, 1, roots[bar] - 5, 86);
        drums.Note(t, 60, kDrums, 36, 100);
        drums.Note(t + kQuarter, 60, kDrums, 36, 80);
        for (int s = 0; s < 4; ++s)
            drums.Note(t + s * kQuarter / 2, 40, kDrums, 38, s % 2 ? 60 : 84);
    }
    return WriteMidi({conductor, brass, tuba, drums}, kDivision, 8 * kMarchBar);
}

// Built on the first call. The map is ordered by key, so TuneNames lists the tunes alphabetically;
// lookup is exact, case included.
const std::map<std::string, std::function<Bytes()>>& Tunes()
{
    static const std::map<std::string, std::function<Bytes()>> t = {
        {"lounge", Lounge}, {"jazzyloop", JazzyLoop}, {"march", March}};
    return t;
}

} // namespace

Bytes Tune(const std::string& name)
{
    auto it = Tunes().find(name);
    if (it == Tunes().end())
        throw AssetError("no tune named \"" + name + "\"");
    return it->second();
}

std::vector<std::string> TuneNames()
{
    std::vector<std::string> n;
    for (auto& [k, v] : Tunes())
        n.push_back(k);
    return n;
}

} // namespace assets
