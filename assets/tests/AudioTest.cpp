/*
 * Checks the WAV and MIDI writers by reading their output back. Samples pass through WriteWav and
 * ReadWav at both depths, and the stock sounds go to sox as well where it is installed. Tunes are
 * walked event by event by ReadMidi, which boils a file down to header fields, note counts and end
 * ticks for the test to judge, with the file tool as a second opinion.
 */
#include <map>

#include "assets/Midi.h"
#include "assets/Synth.h"
#include "assets/Wav.h"
#include "assets/tests/TestTools.h"

namespace assets {
namespace {

TEST(Wav, RoundTripsThroughOurReader)
{
    Samples s;
    // A sawtooth of 50 steps from -1.0 up to 0.96. The count of 1001 is odd, so the 8-bit data has
    // an odd length, the case in which RIFF asks for a pad byte.
    for (int i = 0; i < 1001; ++i)
        s.push_back(static_cast<float>((i % 50) / 25.0 - 1.0));
    for (int bits : {8, 16}) {
        const Bytes file = WriteWav(s, bits);
        EXPECT_EQ(test::Le(file, 4, 4) + 8, file.size()) << "RIFF size";
        EXPECT_EQ(test::Le(file, 24, 4), 22050u);
        std::string error;
        auto pcm = ReadWav(file, error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->bits, bits);
        EXPECT_EQ(pcm->rate, 22050);
        ASSERT_EQ(pcm->samples.size(), s.size());
        // An 8-bit step is about 0.008 and a 16-bit one about 0.00003, so both tolerances leave
        // room for rounding but not for a wrong sample.
        for (size_t i = 0; i < s.size(); ++i)
            ASSERT_NEAR(pcm->samples[i], s[i], bits == 8 ? 0.02 : 0.001) << i;
    }
    // The samples take 2002 bytes at 16 bits, so 4000 means filling up and 100 means cutting. A
    // size of 45 leaves one byte after a 44-byte header, half a 16-bit sample, and has to throw.
    EXPECT_EQ(WriteWavOfSize(s, 16, 4000).size(), 4000u);
    EXPECT_EQ(WriteWavOfSize(s, 8, 100).size(), 100u);
    EXPECT_THROW(WriteWavOfSize(s, 16, 45), std::exception);
    std::string error;
    EXPECT_FALSE(ReadWav(Bytes{'R', 'I', 'F', 'F'}, error));
}

TEST(Wav, EveryStockSoundIsAudibleAndSoxAgrees)
{
    test::TempDir dir;
    const bool sox = test::HaveTool("sox");
    for (const std::string& name : StockSoundNames()) {
        const Samples s = StockSound(name);
        ASSERT_GT(s.size(), 100u) << name;
        float peak = 0;
        for (float v : s)
            peak = std::max(peak, std::abs(v));
        // Over half of full scale to be heard, and no more than 1 so that the samples fit the WAV
        // range without clipping.
        EXPECT_GT(peak, 0.5f) << name;
        EXPECT_LE(peak, 1.0f) << name;
        if (sox) {
            const auto p = dir.Save(name + ".wav", WriteWav(s, 8));
            const std::string info = test::Run("sox --i '" + p.string() + "'");
            EXPECT_NE(info.find("Sample Rate    : 22050"), std::string::npos) << info;
            EXPECT_NE(info.find(std::to_string(s.size()) + " samples"), std::string::npos) << info;
        }
    }
    // The skip comes after the loop, so the level checks have run for each sound even on a machine
    // without sox.
    if (!sox)
        GTEST_SKIP() << "sox is not installed: the independent check was skipped";
}

// A small reader of standard MIDI files: notes per channel and the end tick of each track.
struct MidiSummary {
    // The format stays -1 when the header is not recognised, which makes the callers' format
    // checks fail.
    int format = -1, tracks = 0, division = 0;
    std::vector<uint32_t> trackEnds;
    // unmatched counts channel and note pairs whose ons and offs do not balance, not single notes.
    int noteOns = 0, unmatched = 0;
};
MidiSummary ReadMidi(const Bytes& b)
{
    MidiSummary m;
    // MIDI numbers are big-endian. at() throws past the end, so a truncated file fails the test
    // instead of reading stray memory.
    const auto be = [&](size_t at, int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | b.at(at + i);
        return v;
    };
    if (b.size() < 14 || be(0, 4) != 0x4d546864u || be(4, 4) != 6)
        return m;
    m.format = static_cast<int>(be(8, 2));
    m.tracks = static_cast<int>(be(10, 2));
    m.division = static_cast<int>(be(12, 2));
    size_t at = 14;
    for (int t = 0; t < m.tracks; ++t) {
        EXPECT_EQ(be(at, 4), 0x4d54726bu);
        const size_t end = at + 8 + be(at + 4, 4);
        at += 8;
        uint32_t tick = 0;
        std::map<int, int> open;
        uint8_t status = 0;
        bool ended = false;
        while (at < end && !ended) {
            uint32_t delta = 0;
            uint8_t c;
            do {
                c = b.at(at++);
                // Seven bits a byte, the high bit meaning that more follow: 0x83 0x60 gives 3 *
                // 128 + 96 = 480 ticks.
                delta = delta << 7 | (c & 0x7f);
            } while (c & 0x80);
            tick += delta;
            // Running status: a byte without the high bit is already data, and the previous
            // event's status still applies.
            if (b.at(at) & 0x80)
                status = b.at(at++);
            if (status == 0xff) {
                const uint8_t type = b.at(at++);
                // Meta events carry their own length, taken here as one byte, which holds for
                // contents under 128 bytes. Type 0x2f ends the track.
                const uint8_t len = b.at(at++);
                at += len;
                ended = type == 0x2f;
            } else if ((status & 0xf0) == 0x90 || (status & 0xf0) == 0x80) {
                // Channel and note form one key, so note 48 on channel 1 is 176 and cannot cancel
                // the same note on channel 0. A note-on with velocity 0 counts as an off.
                const int key = (status & 15) * 128 + b.at(at);
                const bool on = (status & 0xf0) == 0x90 && b.at(at + 1) > 0;
                at += 2;
                if (on) {
                    ++m.noteOns;
                    ++open[key];
                } else {
                    --open[key];
                }
            } else if ((status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0) {
                at += 1;
            } else {
                at += 2;
            }
        }
        EXPECT_TRUE(ended) << "track " << t << " has no end";
        // The end event has to be the chunk's last bytes; a wrong length in the chunk header shows
        // up here.
        EXPECT_EQ(at, end) << "track " << t << " length";
        for (auto& [k, n] : open)
            m.unmatched += n != 0;
        m.trackEnds.push_back(tick);
        at = end;
    }
    return m;
}

TEST(Midi, TunesAreWellFormedAndLoopOnTheBarLine)
{
    test::TempDir dir;
    for (const std::string& name : TuneNames()) {
        const Bytes b = Tune(name);
        const MidiSummary m = ReadMidi(b);
        EXPECT_EQ(m.format, 1) << name;
        EXPECT_GE(m.tracks, 3) << name;
        EXPECT_EQ(m.division, 480);
        EXPECT_GT(m.noteOns, 30) << name;
        EXPECT_EQ(m.unmatched, 0) << name << ": a note sounds past the loop";
        ASSERT_FALSE(m.trackEnds.empty());
        for (uint32_t e : m.trackEnds)
            EXPECT_EQ(e, m.trackEnds[0]) << name << ": tracks end on different ticks";
        // At 480 ticks a quarter note, 960 ticks are a half note.
        EXPECT_EQ(m.trackEnds[0] % 960, 0u) << name << ": loop is not a whole number of half notes";
        if (test::HaveTool("file")) {
            const std::string out = test::Run("file -b '" + dir.Save(name + ".mid", b).string() + "'");
            EXPECT_NE(out.find("Standard MIDI data (format 1)"), std::string::npos) << out;
        }
    }
    MidiTrack one;
    one.Note(0, 100, 0, 60, 90);
    // One track alone makes format 0. The track ends at the requested tick 384, not at 100 where
    // its note stops, so the rest of the bar is kept as silence.
    const MidiSummary m = ReadMidi(WriteMidi({one}, 96, 384));
    EXPECT_EQ(m.format, 0);
    EXPECT_EQ(m.trackEnds, std::vector<uint32_t>{384});
    EXPECT_THROW(WriteMidi({one}, 96, 50), std::exception); // a note past the end
}

} // namespace
} // namespace assets
