// The per-process log of sounds and music: what automation reads and tests assert on.
// Every PlaySound, MessageBeep and MCI device event is entered here, with the layer
// clock's time, whichever audio device renders it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace win::media {

enum class SoundEvent {
    SoundStarted,  // name: the sound; detail: "async", "sync" or "loop"
    SoundReplaced, // name: the sound that was cut off by a new one
    SoundLooped,   // a looping sound began its next round
    SoundStopped,  // stopped by a null name, SND_PURGE or program end
    SoundEnded,    // played to its end
    SoundFailed,   // detail: why (missing, malformed, refused by SND_NOSTOP)
    Beep,          // MessageBeep or a default sound; detail: the beep kind
    MusicOpened,   // name: the element; detail: device type and id
    MusicPlayed,   // detail: from and to in ms
    MusicPaused,
    MusicResumed,
    MusicStopped,
    MusicSought, // detail: the new position in ms
    MusicEnded,
    MusicNotified, // detail: the notification code
    MusicClosed,
};

const char* SoundEventName(SoundEvent e);

struct SoundLogEntry {
    uint64_t seq = 0;    // counts every entry of the process, also ones dropped since
    uint64_t timeMs = 0; // the layer clock (win::clock::NowMs)
    SoundEvent kind{};
    std::string name;
    std::string detail;
};

// The newest entries (at most kSoundLogLimit), oldest first.
std::vector<SoundLogEntry> SoundLog();
// The entries whose seq is at least `from`, for readers that poll.
std::vector<SoundLogEntry> SoundLogSince(uint64_t from);
void ClearSoundLog();
void AddSoundLog(SoundEvent kind, std::string name, std::string detail = {});

inline constexpr size_t kSoundLogLimit = 4096;

} // namespace win::media
