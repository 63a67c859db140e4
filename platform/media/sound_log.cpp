/*
 * Records sound and music events twice: as a text line for the automation log and as an entry in a
 * bounded queue in memory. AddSoundLog writes both, and the readers copy entries out under the
 * lock, so their result stays valid while other threads add more. The log's mutex is held for the
 * queue alone, so callers may hold their own locks.
 */
#include "platform/media/sound_log.h"

#include <deque>
#include <mutex>

#include "platform/kernel/automation_log.h"
#include "platform/kernel/clock.h"

namespace win::media {
namespace {

struct Log {
    std::mutex m;
    std::deque<SoundLogEntry> entries;
    uint64_t next = 0;
};

Log& L()
{
    static Log log;
    return log;
}

} // namespace

const char* SoundEventName(SoundEvent e)
{
    switch (e) {
    case SoundEvent::SoundStarted:
        return "sound started";
    case SoundEvent::SoundReplaced:
        return "sound replaced";
    case SoundEvent::SoundLooped:
        return "sound looped";
    case SoundEvent::SoundStopped:
        return "sound stopped";
    case SoundEvent::SoundEnded:
        return "sound ended";
    case SoundEvent::SoundFailed:
        return "sound failed";
    case SoundEvent::Beep:
        return "beep";
    case SoundEvent::MusicOpened:
        return "music opened";
    case SoundEvent::MusicPlayed:
        return "music played";
    case SoundEvent::MusicPaused:
        return "music paused";
    case SoundEvent::MusicResumed:
        return "music resumed";
    case SoundEvent::MusicStopped:
        return "music stopped";
    case SoundEvent::MusicSought:
        return "music sought";
    case SoundEvent::MusicEnded:
        return "music ended";
    case SoundEvent::MusicNotified:
        return "music notified";
    case SoundEvent::MusicClosed:
        return "music closed";
    }
    return "?";
}

std::vector<SoundLogEntry> SoundLog()
{
    return SoundLogSince(0);
}

// A poller passes its last seen seq plus one, for example 42 after 41. A first result above that
// number shows that entries were dropped or cleared in between.
std::vector<SoundLogEntry> SoundLogSince(uint64_t from)
{
    Log& l = L();
    std::lock_guard g(l.m);
    std::vector<SoundLogEntry> out;
    for (const auto& e : l.entries)
        if (e.seq >= from)
            out.push_back(e);
    return out;
}

void ClearSoundLog()
{
    Log& l = L();
    std::lock_guard g(l.m);
    // The counter next is kept, so numbers are not reused and a poller's position stays valid.
    l.entries.clear();
}

void AddSoundLog(SoundEvent kind, std::string name, std::string detail)
{
    // Automation reads the same lines: "sound" or "music", then "event|name[|detail]".
    const bool music = kind >= SoundEvent::MusicOpened;
    std::string line = std::string(SoundEventName(kind)) + "|" + name;
    if (!detail.empty())
        line += "|" + detail;
    win::detail::AppendAutomationLog(music ? "music" : "sound", line);
    uint64_t now = clock::NowMs();
    Log& l = L();
    std::lock_guard g(l.m);
    // The name and detail are moved only here, after the text line has been built from them.
    l.entries.push_back(SoundLogEntry{l.next++, now, kind, std::move(name), std::move(detail)});
    // Entry 4097 pushes out the oldest, so seq 1 to 4096 remain after seq 0 is dropped.
    if (l.entries.size() > kSoundLogLimit)
        l.entries.pop_front();
}

} // namespace win::media
