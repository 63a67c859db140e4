/*
 * Plays wave sounds on a single channel kept in the shared MediaState. PlaySound turns its
 * argument into a parsed wave through Resolve, without the state lock, then takes the lock, stops
 * the old sound and starts the new one on the device. An asynchronous sound is ended or looped by
 * a scheduler event, a synchronous one by the calling thread, which waits on st.cv. The channel's
 * serial changes at each start and stop, and tells late events and waiting threads that their
 * sound is gone.
 */
#include "platform/media/playsound.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/kernel/clock.h"
#include "platform/media/load_sound.h"
#include "platform/media/media_state.h"
#include "platform/media/sound_log.h"
#include "platform/media/wave_reader.h"
#include "platform/win/global_memory.h"

namespace win {
namespace media {
namespace {

constexpr int kChannelVoice = 0;

// Guards the two hooks below and is separate from the state lock, because Resolve runs before
// PlaySound takes that one.
std::mutex gHookMutex;
WaveResourceLoader gResourceLoader;
MemoryBlockSize gBlockSize;

// An id made by MAKEINTRESOURCE is a number below 65536 in a pointer's place: 101 shifted right by
// 16 gives 0, while 0x10000 gives 1. Such a value must not be read as a string.
bool IsIntResource(LPCSTR p)
{
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}

// The system sounds a program may name with SND_ALIAS (or by name alone).
bool IsSystemAlias(const char* name)
{
    static const char* const kAliases[] = {".Default",          "SystemDefault", "SystemAsterisk",
                                           "SystemExclamation", "SystemHand",    "SystemQuestion",
                                           "SystemStart",       "SystemExit"};
    for (const char* a : kAliases)
        if (strcasecmp(a, name) == 0)
            return true;
    return false;
}

// What Resolve found. A set wave can be played, alias means a system sound that is rendered as a
// beep, and with neither the sound failed and error says why.
struct Source {
    std::string name; // for the log
    bool alias = false;
    std::optional<LoadedWave> wave;
    std::string error;
};

MemoryBlockSize DefaultBlockSize()
{
    return [](const void* p) { return win::detail::GlobalBytesFrom(p); };
}

// Copies the block, so an asynchronous sound does not depend on the program keeping its memory
// after PlaySound returns.
std::optional<std::vector<uint8_t>> MemoryImage(const void* p, std::string& error)
{
    const auto* bytes = static_cast<const uint8_t*>(p);
    std::optional<size_t> block;
    {
        std::lock_guard g(gHookMutex);
        // The default is put in at first use if no lookup was set before. The lookup runs with
        // gHookMutex held, so it must not call SetMemoryBlockSize.
        if (!gBlockSize)
            gBlockSize = DefaultBlockSize();
        block = gBlockSize(p);
    }
    // Only the bytes of the block are read; the reader then refuses any chunk that
    // claims more than they hold.
    if (!block) {
        error = "the pointer lies in no live memory block";
        return std::nullopt;
    }
    if (*block > kMaxSoundFile) {
        error = "memory block of " + std::to_string(*block) + " bytes";
        return std::nullopt;
    }
    return std::vector<uint8_t>(bytes, bytes + *block);
}

// Tries the sources in a fixed order: resource, memory, stray id, system sound, file. The first
// three must come before the last two, which read the pointer as a string. Takes no MediaState
// lock.
Source Resolve(LPCSTR sound, HMODULE hmod, DWORD flags)
{
    Source s;
    std::optional<std::vector<uint8_t>> bytes;
    // SND_RESOURCE is 0x00040004 and contains the bit of SND_MEMORY, 0x0004. So the whole mask is
    // compared, and this test comes before the one for SND_MEMORY; otherwise a resource name would
    // be taken for a WAV image.
    if ((flags & SND_RESOURCE) == SND_RESOURCE) {
        s.name = IsIntResource(sound) ? "resource #" + std::to_string(reinterpret_cast<uintptr_t>(sound))
                                      : "resource " + std::string(sound);
        // The loader is copied out and called without the lock, so a slow load does not hold up
        // the setters.
        WaveResourceLoader loader;
        {
            std::lock_guard g(gHookMutex);
            loader = gResourceLoader;
        }
        if (loader)
            bytes = loader(hmod, sound);
        if (!bytes) {
            s.error = "no such wave resource";
            return s;
        }
    } else if (flags & SND_MEMORY) {
        s.name = "memory";
        bytes = MemoryImage(sound, s.error);
        if (!bytes)
            return s;
        s.name += " (" + std::to_string(bytes->size()) + " bytes)";
    } else if (IsIntResource(sound)) {
        s.name = "#" + std::to_string(reinterpret_cast<uintptr_t>(sound));
        s.error = "a resource id without SND_RESOURCE";
        return s;
    } else {
        s.name = sound;
        // Without a source flag, a system name wins over a file of the same name: "SystemExit"
        // beeps, and only SND_FILENAME makes it a path. With SND_ALIAS an unknown name fails here
        // and is not looked up as a file.
        if ((flags & SND_ALIAS) || (!(flags & SND_FILENAME) && IsSystemAlias(sound))) {
            s.alias = IsSystemAlias(sound);
            if (!s.alias)
                s.error = "no such system sound";
            return s;
        }
        auto r = ReadSoundFile(sound);
        if (auto* e = std::get_if<LoadError>(&r)) {
            s.error = e->text;
            return s;
        }
        bytes = std::move(std::get<std::vector<uint8_t>>(r));
    }
    auto parsed = ParseWave(*bytes);
    if (auto* e = std::get_if<WaveError>(&parsed)) {
        s.error = e->text;
        return s;
    }
    // The bytes can be moved after parsing because the format finds its samples by offset and
    // size, not by pointer.
    s.wave = LoadedWave{std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)),
                        std::get<WaveFormat>(parsed)};
    return s;
}

// Stops the channel's sound; the caller holds the lock.
void StopChannel(MediaState& st, SoundEvent why, const char* detail)
{
    WaveChannel& c = st.channel;
    if (!c.playing)
        return;
    st.device.StopWave(kChannelVoice);
    // A synchronous sound has event 0, which matches nothing, as scheduler ids start at 1.
    st.scheduler.Cancel(c.event);
    AddSoundLog(why, c.name, detail);
    c.playing = false;
    // Makes an end event that was already due return without effect, and lets a thread waiting in
    // PlaySound see that its sound is over once notify_all wakes it.
    c.serial++;
    st.cv.notify_all();
}

void ScheduleEnd(MediaState& st);

// Runs on the scheduler thread when a round of the sound is over. The event may have been taken
// from the queue just before the sound was stopped, so it acts only if its serial is still the
// channel's.
void OnChannelEvent(uint64_t serial)
{
    MediaState& st = State();
    std::lock_guard g(st.m);
    WaveChannel& c = st.channel;
    if (!c.playing || c.serial != serial)
        return;
    if (c.loop) {
        AddSoundLog(SoundEvent::SoundLooped, c.name);
        // The next round counts from the planned end of the last one, not from now, so delays do
        // not add up: a 250 ms sound started at 1000 has rounds ending at 1250 and 1500, even if
        // the first event ran at 1260.
        c.startMs += std::max<uint32_t>(c.wave.format.DurationMs(), 1);
        ScheduleEnd(st);
        return;
    }
    st.device.StopWave(kChannelVoice);
    AddSoundLog(SoundEvent::SoundEnded, c.name);
    c.playing = false;
    c.serial++;
    st.cv.notify_all();
}

// Needs the state lock, and startMs, wave, loop and serial already set for the current sound. The
// serial is captured by value to be compared when the event runs.
void ScheduleEnd(MediaState& st)
{
    WaveChannel& c = st.channel;
    // A looping sound of no length still takes a millisecond a round.
    uint32_t len = c.loop ? std::max<uint32_t>(c.wave.format.DurationMs(), 1) : c.wave.format.DurationMs();
    uint64_t serial = c.serial;
    c.event = st.scheduler.At(c.startMs + len, [serial] { OnChannelEvent(serial); });
}

} // namespace

void SetWaveResourceLoader(WaveResourceLoader loader)
{
    std::lock_guard g(gHookMutex);
    gResourceLoader = std::move(loader);
}

void SetMemoryBlockSize(MemoryBlockSize lookup)
{
    std::lock_guard g(gHookMutex);
    gBlockSize = lookup ? std::move(lookup) : DefaultBlockSize();
}

} // namespace media

using namespace media;

// Checks SND_NOSTOP, resolves the sound without the lock, then starts it under the lock. A system
// sound or a failed lookup returns before the channel is touched, so a sound already playing goes
// on.
BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound)
{
    MediaState& st = State();
    if (!pszSound || (fdwSound & SND_PURGE)) {
        std::lock_guard g(st.m);
        StopChannel(st, SoundEvent::SoundStopped, "");
        return TRUE;
    }
    {
        std::lock_guard g(st.m);
        if ((fdwSound & SND_NOSTOP) && st.channel.playing) {
            AddSoundLog(SoundEvent::SoundFailed, IsIntResource(pszSound) ? "#" : pszSound,
                        "busy (SND_NOSTOP)");
            return FALSE;
        }
    }
    // Files are read before the lock is taken: a slow disk delays no other caller.
    Source src = Resolve(pszSound, hmod, fdwSound);
    if (src.alias || !src.wave) {
        std::lock_guard g(st.m);
        if (src.alias) {
            AddSoundLog(SoundEvent::Beep, src.name);
            st.device.Beep();
            return TRUE;
        }
        AddSoundLog(SoundEvent::SoundFailed, src.name, src.error);
        if (!(fdwSound & SND_NODEFAULT)) {
            AddSoundLog(SoundEvent::Beep, "default");
            st.device.Beep();
        }
        return FALSE;
    }

    bool loop = fdwSound & SND_LOOP;
    // A looping sound never ends by itself, so it always plays asynchronously.
    bool sync = !(fdwSound & SND_ASYNC) && !loop;
    std::unique_lock lk(st.m);
    WaveChannel& c = st.channel;
    // Checked a second time because the lock was free while the sound was loaded, and another
    // thread may have started one. The first check spares the load when the channel is already
    // busy.
    if ((fdwSound & SND_NOSTOP) && c.playing) {
        AddSoundLog(SoundEvent::SoundFailed, src.name, "busy (SND_NOSTOP)");
        return FALSE;
    }
    // The old sound is stopped before the device is asked, so if the device refuses the new one
    // the channel stays silent.
    StopChannel(st, SoundEvent::SoundReplaced, src.name.c_str());
    if (!st.device.StartWave(kChannelVoice, src.wave->format, *src.wave->bytes, loop, 0)) {
        AddSoundLog(SoundEvent::SoundFailed, src.name,
                    std::string("the ") + st.device.Name() + " device refused it");
        return FALSE;
    }
    c.playing = true;
    c.loop = loop;
    c.name = src.name;
    c.wave = *src.wave;
    c.startMs = clock::NowMs();
    c.event = 0;
    // With a sound replaced, the serial moves twice: 5 becomes 6 in StopChannel and 7 here, so an
    // event or waiter that holds 5 no longer matches.
    c.serial++;
    AddSoundLog(SoundEvent::SoundStarted, c.name, loop ? "loop" : sync ? "sync" : "async");
    if (!sync) {
        ScheduleEnd(st);
        return TRUE;
    }
    // The caller's own thread waits out the sound's length on the layer clock; a sound
    // started or stopped meanwhile (from another thread) ends the wait early.
    uint64_t serial = c.serial;
    uint64_t end = c.startMs + c.wave.format.DurationMs();
    clock::WaitUntil(lk, st.cv, end, [&] { return c.serial != serial; });
    // An unchanged serial means that nobody else ended the sound, so this thread does it.
    // Otherwise the other thread has already stopped and logged it, and the channel may hold a new
    // sound that must be left alone.
    if (c.serial == serial) {
        st.device.StopWave(kChannelVoice);
        AddSoundLog(SoundEvent::SoundEnded, c.name);
        c.playing = false;
        c.serial++;
        st.cv.notify_all();
    }
    return TRUE;
}

BOOL sndPlaySound(LPCSTR lpszSound, UINT fuSound)
{
    // The mask drops the resource, alias, file name and purge flags, so a string is resolved as a
    // system name first and then as a file.
    constexpr UINT kAllowed = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_LOOP | SND_NOSTOP;
    return PlaySound(lpszSound, nullptr, fuSound & kAllowed);
}

BOOL MessageBeep(UINT uType)
{
    MediaState& st = State();
    std::lock_guard g(st.m);
    AddSoundLog(SoundEvent::Beep, "MessageBeep", std::to_string(uType));
    st.device.Beep();
    return TRUE;
}

} // namespace win
