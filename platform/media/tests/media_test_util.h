// Small sounds and tunes written byte by byte, a private folder, and waits for what
// the layer's threads do after the virtual clock moves.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/media/media.h"
#include "platform/media/notify.h"

namespace media_test {

// Writes the low byte first, as WAV fields need, and drops everything above bit 15; Put32 masks or
// shifts its value to suit.
inline void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
inline void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// The tag must have at least four characters; exactly four are written and no terminator, so "fmt
// " needs its trailing space.
inline void PutTag(std::vector<uint8_t>& b, const char* t)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(t[i]));
}

// A PCM WAV of `ms` milliseconds of a quiet square wave.
inline std::vector<uint8_t> MakeWave(uint32_t ms, uint16_t channels = 1, uint32_t rate = 11025,
                                     uint16_t bits = 8)
{
    // Bytes in one frame, a sample for each channel: 2 channels of 16 bits give 4.
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    // Rounds down: 100 ms at 11025 Hz is 1102 frames. The product is 32 bits wide, so at 44100 Hz
    // `ms` has to stay below about 97,000.
    uint32_t frames = rate * ms / 1000;
    std::vector<uint8_t> b;
    PutTag(b, "RIFF");
    // Counts everything after this field: 4 for "WAVE", 24 for the fmt chunk, 8 for the data
    // header, then the samples. ParseWave adds 8 back and compares the sum with the bytes present.
    Put32(b, 36 + frames * align);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * align);
    Put16(b, align);
    Put16(b, bits);
    PutTag(b, "data");
    Put32(b, frames * align);
    // 8-bit samples are unsigned around 128, so 140 and 116 lie 12 above and below it, switching
    // every 20 bytes. In 16-bit sound the odd bytes are the high ones, which makes each sample
    // 0x0800.
    for (uint32_t i = 0; i < frames * align; ++i)
        b.push_back(bits == 8 ? ((i / 20) % 2 ? 140 : 116) : (i % 2 ? 0x08 : 0x00));
    return b;
}

// MIDI stores its chunk lengths most significant byte first, the reverse of Put32.
inline void PutBe32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(static_cast<uint8_t>(v >> s));
}

// A one-track MIDI file (480 ticks a quarter, 120 bpm unless a tempo is given) that
// plays one note for `ms` milliseconds.
inline std::vector<uint8_t> MakeMidi(uint32_t ms, uint32_t tempoUs = 500000)
{
    // Quarter notes times 480: 300 ms at 500000 us a quarter gives 288 ticks. The 64-bit product
    // keeps long notes from wrapping before the division.
    uint32_t ticks = static_cast<uint32_t>(uint64_t{ms} * 1000 * 480 / tempoUs);
    // After a delta time of 0 comes the tempo event with its three bytes, high byte first; after
    // another 0, note 60 starts on the first channel at velocity 100.
    std::vector<uint8_t> t = {0x00,
                              0xff,
                              0x51,
                              0x03,
                              static_cast<uint8_t>(tempoUs >> 16),
                              static_cast<uint8_t>(tempoUs >> 8),
                              static_cast<uint8_t>(tempoUs),
                              0x00,
                              0x90,
                              60,
                              100};
    // The delta time as a variable-length quantity, most significant group first.
    uint8_t groups[5];
    int n = 0;
    uint32_t v = ticks;
    // Runs at least once, so a length of 0 ticks still yields the one byte the format requires.
    // 288 splits into 0x20, then 0x02.
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7f);
        v >>= 7;
    } while (v && n < 5);
    // Stored lowest group first, so it is written backwards; each byte but the last carries the
    // continuation bit. 288 becomes 0x82 0x20.
    while (n-- > 0)
        t.push_back(static_cast<uint8_t>(groups[n] | (n > 0 ? 0x80 : 0)));
    // Note 60 ends, then the end-of-track event follows with a delta time of 0.
    for (uint8_t c : {0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00})
        t.push_back(c);
    std::vector<uint8_t> b;
    PutTag(b, "MThd");
    PutBe32(b, 6);
    // Format 0, one track, and 0x01e0 = 480 ticks a quarter, which must agree with the 480 in the
    // tick formula above.
    for (uint8_t c : {0, 0, 0, 1, 0x01, 0xe0})
        b.push_back(c);
    // The track's events are built before its header because the header holds their length.
    PutTag(b, "MTrk");
    PutBe32(b, static_cast<uint32_t>(t.size()));
    b.insert(b.end(), t.begin(), t.end());
    return b;
}

// Owns a folder for the life of the object; paths returned by Write go stale once it is destroyed.
class TempDir {
public:
    TempDir()
    {
        std::random_device rd;
        // The random number and the process id keep tests that run side by side out of each
        // other's folders.
        path_ = std::filesystem::temp_directory_path() /
                ("media-test-" + std::to_string(rd()) + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        // With an error code the removal reports failure instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string p = (path_ / name).string();
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before the caller gets its path.
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    std::filesystem::path path_;
};

// Waits (briefly, on the real clock) for another thread of the layer to catch up.
inline bool Eventually(const std::function<bool()>& pred)
{
    // At most 2000 sleeps of 1 ms or more, so a condition that never holds costs about two seconds
    // or longer; one that already holds costs no sleep.
    for (int i = 0; i < 2000; ++i) {
        if (pred())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more look, for a change that came during the last sleep.
    return pred();
}

struct Notice {
    win::HWND window;
    win::UINT msg;
    win::WPARAM code;
    win::LPARAM device;
};

// Collects MCI notifications instead of posting them.
class NotifyRecorder {
public:
    // The sink keeps a pointer to this object, so the destructor has to take it out again. The
    // lock lets notices arrive on one thread while a test reads them on another.
    NotifyRecorder()
    {
        win::media::SetNotifySink([this](win::HWND w, win::UINT m, win::WPARAM c, win::LPARAM d) {
            std::lock_guard g(mu_);
            got_.push_back({w, m, c, d});
        });
    }
    ~NotifyRecorder() { win::media::SetNotifySink(nullptr); }
    // Hands back a copy made under the lock, so the caller can walk it while more notices arrive.
    std::vector<Notice> Got()
    {
        std::lock_guard g(mu_);
        return got_;
    }
    size_t Count()
    {
        std::lock_guard g(mu_);
        return got_.size();
    }

private:
    std::mutex mu_;
    std::vector<Notice> got_;
};

// One "kind name" string for each log entry, in the log's order, so a test can compare a whole
// sequence at once.
inline std::vector<std::string> LogKinds()
{
    std::vector<std::string> out;
    for (const auto& e : win::media::SoundLog())
        out.push_back(std::string(win::media::SoundEventName(e.kind)) + " " + e.name);
    return out;
}

inline size_t CountLog(win::media::SoundEvent kind)
{
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& e : win::media::SoundLog())
        n += e.kind == kind;
    return n;
}

} // namespace media_test
