/*
 * Checks a standard MIDI file in memory and works out its playing time in milliseconds. ParseMidi
 * reads the header and steps through the chunks, giving each track to WalkTrack, which reads the
 * events through a Reader and returns the tick where the track ends. All tracks add their tempo
 * changes to one map, so the conversion from ticks to time has to wait until the last track is
 * walked. The longest track sets the length. The first fault found ends the parse with a
 * MidiError.
 */
#include "platform/media/midi_reader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>

namespace win::media {
namespace {

// Holds until the first tempo change of the file.
constexpr uint32_t kDefaultTempo = 500000; // microseconds per quarter note (120 bpm)

MidiError Fail(std::string text)
{
    return MidiError{"MIDI: " + std::move(text)};
}

// A read position over bytes it does not own, which must outlive it. Byte, Peek, Vlq and Skip
// check the end themselves; Take leaves that to its caller.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool AtEnd() const { return at_ >= b_.size(); }
    size_t Left() const { return b_.size() - at_; }
    std::optional<uint8_t> Byte()
    {
        if (AtEnd())
            return std::nullopt;
        return b_[at_++];
    }
    std::optional<uint8_t> Peek() const
    {
        if (AtEnd())
            return std::nullopt;
        return b_[at_];
    }
    // A variable-length quantity: at most four bytes, 28 bits.
    std::optional<uint32_t> Vlq()
    {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            auto c = Byte();
            if (!c)
                return std::nullopt;
            // Each byte adds its low seven bits: 0x81 0x48 gives 1 * 128 + 72 = 200. A clear top
            // bit marks the last byte.
            v = (v << 7) | (*c & 0x7f);
            if (!(*c & 0x80))
                return v;
        }
        // The fourth byte still announced another one.
        return std::nullopt;
    }
    bool Skip(uint64_t n)
    {
        // Compared in 64 bits before the narrowing cast, so a large n cannot wrap into a small
        // step.
        if (n > Left())
            return false;
        at_ += static_cast<size_t>(n);
        return true;
    }
    // Precondition: n is at most Left().
    std::span<const uint8_t> Take(size_t n)
    {
        auto s = b_.subspan(at_, n);
        at_ += n;
        return s;
    }

private:
    std::span<const uint8_t> b_;
    size_t at_ = 0;
};

// Big-endian, as MIDI files store numbers. The caller makes sure that four bytes exist at this
// offset.
uint32_t Be32(std::span<const uint8_t> b, size_t at)
{
    return (static_cast<uint32_t>(b[at]) << 24) | (static_cast<uint32_t>(b[at + 1]) << 16) |
           (static_cast<uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

uint16_t Be16(std::span<const uint8_t> b, size_t at)
{
    return static_cast<uint16_t>((b[at] << 8) | b[at + 1]);
}

// Data bytes that follow a channel status byte.
int ChannelDataBytes(uint8_t status)
{
    switch (status & 0xf0) {
    case 0xc0:
    case 0xd0:
        return 1;
    default:
        return 2;
    }
}

// Walks one track; adds its tempo changes to the map and returns its length in ticks.
std::variant<uint64_t, MidiError> WalkTrack(std::span<const uint8_t> track, int index,
                                            std::multimap<uint64_t, uint32_t>& tempos)
{
    Reader r(track);
    uint64_t tick = 0;
    // The last channel status, used again when an event leaves its own out. Zero means none, which
    // no real status can be, as those have the top bit set.
    uint8_t running = 0;
    auto where = [&] { return " in track " + std::to_string(index); };
    while (!r.AtEnd()) {
        auto delta = r.Vlq();
        if (!delta)
            return Fail("bad delta time" + where());
        tick += *delta;
        auto first = r.Peek();
        if (!first)
            return Fail("event missing after delta time" + where());
        uint8_t status = *first;
        // The byte was only peeked at: without the top bit it is already the event's first data
        // byte and must stay for the reads below.
        if (status & 0x80) {
            r.Byte();
        } else {
            if (!running)
                return Fail("data byte without a status" + where());
            status = running;
        }
        if (status == 0xff) {
            auto type = r.Byte();
            auto len = r.Vlq();
            // The length is checked here because Take does not check it.
            if (!type || !len || *len > r.Left())
                return Fail("meta event runs past the track" + where());
            auto data = r.Take(*len);
            if (*type == 0x51 && data.size() == 3) {
                // Three bytes, highest first: 07 A1 20 gives 500000. A zero tempo would make the
                // ticks after it take no time, so the default replaces it.
                uint32_t t = (uint32_t{data[0]} << 16) | (uint32_t{data[1]} << 8) | data[2];
                tempos.emplace(tick, t ? t : kDefaultTempo);
            }
            // End of track. Its own delta time counts towards the length; bytes after it in the
            // chunk are ignored.
            if (*type == 0x2f)
                return tick;
            // The next event must bring its own status byte.
            running = 0;
        } else if (status == 0xf0 || status == 0xf7) {
            auto len = r.Vlq();
            if (!len || !r.Skip(*len))
                return Fail("system exclusive event runs past the track" + where());
            running = 0;
        } else if (status >= 0xf1) {
            // 0xf0, 0xf7 and 0xff are handled above, which leaves 0xf1 to 0xf6 and 0xf8 to 0xfe.
            return Fail("system message inside a track" + where());
        } else {
            running = status;
            for (int i = 0; i < ChannelDataBytes(status); ++i) {
                auto d = r.Byte();
                // A set top bit means that a new status began before this event had all its data.
                if (!d || (*d & 0x80))
                    return Fail("channel event cut short" + where());
            }
        }
    }
    // Tolerated: a track without its end-of-track event ends at its last event.
    return tick;
}

} // namespace

MidiResult ParseMidi(std::span<const uint8_t> bytes)
{
    // 8 bytes of chunk head and 6 of header data; the fixed reads below rely on all 14.
    if (bytes.size() < 14 || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return Fail("not a standard MIDI file");
    uint32_t headerLen = Be32(bytes, 4);
    // Added in 64 bits, so a huge size cannot wrap and pass. A header longer than 6 bytes is
    // accepted and its extra bytes skipped.
    if (headerLen < 6 || uint64_t{headerLen} + 8 > bytes.size())
        return Fail("header chunk size " + std::to_string(headerLen) + " is wrong");
    MidiInfo info;
    info.format = Be16(bytes, 8);
    info.tracks = Be16(bytes, 10);
    uint16_t division = Be16(bytes, 12);
    if (info.format > 2)
        return Fail("format " + std::to_string(info.format) + " is unknown");
    if (info.tracks == 0)
        return Fail("no tracks");
    if (division == 0)
        return Fail("zero time division");

    // Sorted by tick across all tracks. Changes at the same tick keep the order in which they were
    // added, so the last one takes effect.
    std::multimap<uint64_t, uint32_t> tempos;
    uint64_t endTick = 0;
    size_t at = 8 + headerLen;
    int found = 0;
    // Stops once the promised number of tracks is found; whatever follows is not read.
    while (found < info.tracks && at + 8 <= bytes.size()) {
        uint64_t len = Be32(bytes, at + 4);
        if (at + 8 + len > bytes.size())
            return Fail("chunk at offset " + std::to_string(at) + " runs past the end of the file");
        auto body = bytes.subspan(at + 8, static_cast<size_t>(len));
        // Other chunk types are stepped over and do not count as tracks, but they too must fit in
        // the file.
        if (std::memcmp(bytes.data() + at, "MTrk", 4) == 0) {
            auto r = WalkTrack(body, found, tempos);
            if (auto* e = std::get_if<MidiError>(&r))
                return *e;
            endTick = std::max(endTick, std::get<uint64_t>(r));
            ++found;
        }
        at += 8 + static_cast<size_t>(len);
    }
    if (found < info.tracks)
        return Fail("header names " + std::to_string(info.tracks) + " tracks, file holds " +
                    std::to_string(found));

    double ms = 0;
    if (division & 0x8000) {
        // SMPTE time: frames per second (as a negative byte) and ticks per frame.
        int fps = -static_cast<int8_t>(division >> 8);
        int perFrame = division & 0xff;
        if (fps <= 0 || perFrame == 0)
            return Fail("bad SMPTE division");
        // Tempo plays no part here. A division of 0xE728 means 25 frames of 40 ticks, or 1000
        // ticks a second, so 500 ticks last 500 ms.
        ms = static_cast<double>(endTick) * 1000.0 / (fps * perFrame);
    } else {
        uint64_t last = 0;
        uint32_t tempo = kDefaultTempo;
        for (auto [tick, t] : tempos) {
            if (tick >= endTick)
                break;
            // Each stretch is timed at the tempo in force before the change. With division 480, a
            // change to 250000 at tick 960 and the end at 1920, the loop adds 1000 ms and the line
            // after it 500 ms.
            ms += static_cast<double>(tick - last) * tempo / 1000.0 / division;
            last = tick;
            tempo = t;
        }
        ms += static_cast<double>(endTick - last) * tempo / 1000.0 / division;
    }
    // Rounded to the nearest millisecond. Lengths above 4e9 are capped first, as converting a
    // double too large for uint32_t is undefined.
    info.lengthMs = ms > 4e9 ? UINT32_MAX : static_cast<uint32_t>(ms + 0.5);
    return info;
}

} // namespace win::media
