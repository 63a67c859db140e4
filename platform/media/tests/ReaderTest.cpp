/*
 * Runs the wave and MIDI parsers on files built in memory. Each parser returns a variant holding
 * either the parsed description or an error with a text, and the tests check which one came back
 * before using it. Apart from the empty input, the malformed cases patch or cut a good file, so a
 * refusal can be traced to that change.
 */
#include <gtest/gtest.h>

#include "platform/media/midi_reader.h"
#include "platform/media/tests/media_test_util.h"
#include "platform/media/wave_reader.h"

using namespace win::media;
using namespace media_test;

TEST(WaveReader, AcceptsThePlayedFormats)
{
    struct Case {
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
    };
    const Case cases[] = {{1, 11025, 8}, {2, 11025, 8}, {1, 22050, 16}, {2, 44100, 16}};
    for (const auto& c : cases) {
        auto r = ParseWave(MakeWave(500, c.channels, c.rate, c.bits));
        ASSERT_TRUE(std::holds_alternative<WaveFormat>(r)) << std::get<WaveError>(r).text;
        const auto& f = std::get<WaveFormat>(r);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.DurationMs(), 500u) << c.rate << " Hz " << c.bits << " bits";
    }
}

TEST(WaveReader, SkipsOtherChunksWithTheirPadding)
{
    auto w = MakeWave(100);
    // An odd-sized LIST chunk (plus its pad byte) between fmt and data.
    std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // The fmt chunk ends at offset 36: 12 bytes of RIFF header, 8 of chunk header and 16 of
    // format.
    w.insert(w.begin() + 36, list.begin(), list.end());
    // The RIFF size counts everything after its first 8 bytes, so it has to be rewritten to cover
    // the inserted chunk.
    uint32_t riff = static_cast<uint32_t>(w.size() - 8);
    for (int i = 0; i < 4; ++i)
        w[4 + i] = static_cast<uint8_t>(riff >> (8 * i));
    auto r = ParseWave(w);
    ASSERT_TRUE(std::holds_alternative<WaveFormat>(r)) << std::get<WaveError>(r).text;
    EXPECT_EQ(std::get<WaveFormat>(r).DurationMs(), 100u);
}

TEST(WaveReader, RefusesMalformedAndUnsupported)
{
    auto good = MakeWave(100);
    // Works on a copy, so cases do not affect one another. It overwrites and never grows the file,
    // so the offset plus the patch must fit inside it.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto w = good;
        std::copy(bytes.begin(), bytes.end(), w.begin() + static_cast<long>(at));
        return w;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36);
    // 36 remaining bytes minus 8 give a RIFF size of 28; with the size corrected, the absent data
    // chunk is the only thing wrong.
    noData[4] = 28;
    noData[5] = noData[6] = noData[7] = 0;
    // Offsets follow the fixed header: 16 is the fmt size, 20 the format tag, 22 the channels, 24
    // the rate, 32 the block align, 34 the bits and 40 the data size. The low rate, a0 0f, is 4000
    // Hz.
    const Case cases[] = {
        {"empty", {}},
        {"short header", std::vector<uint8_t>(good.begin(), good.begin() + 11)},
        {"not RIFF", with(0, {'R', 'I', 'F', 'X'})},
        {"not WAVE", with(8, {'A', 'V', 'I', ' '})},
        {"truncated (RIFF claims more)", truncated},
        {"data chunk past the end", with(40, {0xff, 0xff, 0, 0})},
        {"fmt shorter than 16", with(16, {8, 0, 0, 0})},
        {"compressed", with(20, {2, 0})},
        {"three channels", with(22, {3, 0})},
        {"24 bits", with(34, {24, 0})},
        {"rate too low", with(24, {0xa0, 0x0f, 0, 0})},
        {"block align wrong", with(32, {4, 0})},
        {"data before fmt", with(12, {'d', 'a', 't', 'a'})},
        {"no data chunk", noData},
    };
    for (const auto& c : cases) {
        auto r = ParseWave(c.bytes);
        ASSERT_TRUE(std::holds_alternative<WaveError>(r)) << c.what;
        if (!std::holds_alternative<WaveError>(r))
            continue;
        EXPECT_FALSE(std::get<WaveError>(r).text.empty());
    }
}

TEST(MidiReader, LengthFollowsTheTempoMap)
{
    struct Case {
        uint32_t ms;
        uint32_t tempo;
    };
    // Tempo is in microseconds per quarter note, so the three lengths come to 2, 12 and 0.75
    // quarters; ignoring the tempo would get the last two wrong.
    for (auto c : {Case{1000, 500000}, Case{3000, 250000}, Case{750, 1000000}}) {
        auto r = ParseMidi(MakeMidi(c.ms, c.tempo));
        ASSERT_TRUE(std::holds_alternative<MidiInfo>(r)) << std::get<MidiError>(r).text;
        EXPECT_NEAR(std::get<MidiInfo>(r).lengthMs, c.ms, 2) << c.tempo;
    }
}

TEST(MidiReader, TempoChangeMidwayAndRunningStatus)
{
    // 480 ticks at 120 bpm (500 ms), then a tempo of 60 bpm and 480 ticks more (1000 ms);
    // the second note-off uses running status.
    std::vector<uint8_t> t = {0x00, 0x90, 60, 100, 0x83, 0x60, 0xff, 0x51, 0x03, 0x0f, 0x42, 0x40,
                              0x00, 0x80, 60, 0,   0x83, 0x60, 64,   0,    0x00, 0xff, 0x2f, 0x00};
    // The division 0x01e0 is 480 ticks per quarter. The delta 83 60 is 3 * 128 + 96 = 480 ticks,
    // so each stretch lasts one quarter, and the tempo bytes 0f 42 40 make the second quarter
    // 1000000 microseconds long.
    std::vector<uint8_t> b = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xe0, 'M', 'T', 'r', 'k'};
    PutBe32(b, static_cast<uint32_t>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
    auto r = ParseMidi(b);
    ASSERT_TRUE(std::holds_alternative<MidiInfo>(r)) << std::get<MidiError>(r).text;
    EXPECT_EQ(std::get<MidiInfo>(r).lengthMs, 1500u);
}

TEST(MidiReader, RefusesMalformed)
{
    auto good = MakeMidi(500);
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        auto m = good;
        std::copy(bytes.begin(), bytes.end(), m.begin() + static_cast<long>(at));
        return m;
    };
    // The track's length field still counts the five bytes removed here.
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    // The header takes 14 bytes and the track header 8, so events begin at 22 with a one-byte
    // delta and the first status byte is at 23. Putting 0x10 there leaves a data byte with no
    // earlier status to run on.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"empty", {}},
        {"not MThd", with(0, {'R', 'I', 'F', 'F'})},
        {"header size past the end", with(4, {0, 0, 1, 0})},
        {"format 3", with(8, {0, 3})},
        {"no tracks", with(10, {0, 0})},
        {"more tracks than present", with(10, {0, 2})},
        {"zero division", with(12, {0, 0})},
        {"track past the end", cut},
        {"meta event too long", with(25, {0x7f})},
        {"data byte without status", with(23, {0x10})},
    };
    for (const auto& [what, bytes] : cases) {
        auto r = ParseMidi(bytes);
        EXPECT_TRUE(std::holds_alternative<MidiError>(r)) << what;
    }
}
