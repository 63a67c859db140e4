/*
 * Keeps the open MCI devices and moves them between stopped, playing and paused. A command finds
 * its device in the shared MediaState under the mutex, changes it, tells the audio device what to
 * do and collects notifications, which are posted after the lock is released. Positions come from
 * the clock, not from the audio device, and a scheduled event ends a play that nothing cut short.
 * Starting, pausing, halting or finishing a play raises the device's serial, by which a late end
 * event or a waiting MciPlay sees that its play is over.
 */
#include "platform/media/mci_core.h"

#include <algorithm>
#include <strings.h>

#include "platform/kernel/clock.h"
#include "platform/media/load_sound.h"
#include "platform/media/media_state.h"
#include "platform/media/midi_reader.h"
#include "platform/media/sound_log.h"

namespace win::media {
namespace {

const char* KindName(MciKind k)
{
    return k == MciKind::Sequencer ? "sequencer" : "waveaudio";
}

std::optional<MciKind> KindFromType(const std::string& type)
{
    if (strcasecmp(type.c_str(), "sequencer") == 0)
        return MciKind::Sequencer;
    if (strcasecmp(type.c_str(), "waveaudio") == 0)
        return MciKind::WaveAudio;
    return std::nullopt;
}

// Takes what follows the last dot of the whole path, without regard to case: "my.song.WAV" is
// waveaudio, while "a.b/tune" yields "b/tune" and so no kind.
std::optional<MciKind> KindFromExtension(const std::string& element)
{
    auto dot = element.find_last_of('.');
    if (dot == std::string::npos)
        return std::nullopt;
    std::string ext = element.substr(dot + 1);
    if (strcasecmp(ext.c_str(), "mid") == 0 || strcasecmp(ext.c_str(), "rmi") == 0)
        return MciKind::Sequencer;
    if (strcasecmp(ext.c_str(), "wav") == 0)
        return MciKind::WaveAudio;
    return std::nullopt;
}

// The caller holds the lock. A play from 2000 to 5000 that began at clock 10000 is at 3500 when
// the clock shows 11500. At clock 14000 the sum is 6000 and is capped to 5000, which covers the
// time until the end event has run.
uint32_t Position(const MciDevice& d)
{
    if (d.mode != MciMode::Playing)
        return d.positionMs;
    uint64_t played = clock::NowMs() - d.playStartClock;
    return static_cast<uint32_t>(std::min<uint64_t>(d.playFromMs + played, d.playToMs));
}

// Hands a pending notification over with `code`, so a newer request or a command that
// cut the play short is told to the window that waited.
void EndPending(MciDevice& d, WPARAM code, std::vector<PendingNotify>& out)
{
    // Clearing the window afterwards makes sure that a waiting request is answered once.
    if (d.notifyWindow)
        out.push_back({d.notifyWindow, code, d.id, d.element});
    d.notifyWindow = nullptr;
}

// Cancels the end event and silences the output. Mode, position and serial are left to the caller,
// who must update them under the same lock.
void DeviceStop(MediaState& st, MciDevice& d)
{
    st.scheduler.Cancel(d.event);
    d.event = 0;
    if (d.kind == MciKind::Sequencer)
        st.device.StopMusic();
    else
        st.device.StopWave(d.voice);
}

// Stops a playing or paused device at its current position.
void Halt(MediaState& st, MciDevice& d)
{
    if (d.mode == MciMode::Stopped)
        return;
    // Must come before the mode changes, because Position uses the clock only while the mode is
    // Playing.
    d.positionMs = Position(d);
    DeviceStop(st, d);
    d.mode = MciMode::Stopped;
    // Makes an end event that is already waiting for the lock out of date, and lets a waiting
    // MciPlay return once it is woken.
    d.serial++;
    st.cv.notify_all();
}

// Called by the scheduler when a play's time is up, so it takes the lock itself. It gets an id and
// a serial, not a reference, because the device may have been closed or restarted meanwhile: if a
// pause raised the serial from 5 to 6, an event carrying 5 returns without touching anything.
void OnPlayEnd(MCIDEVICEID id, uint64_t serial)
{
    MediaState& st = State();
    std::vector<PendingNotify> pending;
    {
        std::lock_guard g(st.m);
        auto it = st.devices.find(id);
        if (it == st.devices.end())
            return;
        MciDevice& d = it->second;
        if (d.serial != serial || d.mode != MciMode::Playing)
            return;
        DeviceStop(st, d);
        // The position stays at the end of the play, so a later play without a start time begins
        // there and not at 0.
        d.positionMs = d.playToMs;
        d.mode = MciMode::Stopped;
        d.serial++;
        AddSoundLog(SoundEvent::MusicEnded, d.element, KindName(d.kind));
        EndPending(d, MCI_NOTIFY_SUCCESSFUL, pending);
        st.cv.notify_all();
    }
    PostAll(pending);
}

// The caller holds the lock and ensures from <= to, since the unsigned difference would wrap
// otherwise. Playing 2000 to 5000 at clock 10000 sets the end event for 13000. The serial must be
// raised before it is copied into the event, or OnPlayEnd would take the event for an outdated
// one.
void StartPlaying(MediaState& st, MciDevice& d, uint32_t from, uint32_t to)
{
    d.mode = MciMode::Playing;
    d.playFromMs = from;
    d.playToMs = to;
    d.playStartClock = clock::NowMs();
    d.serial++;
    MCIDEVICEID id = d.id;
    uint64_t serial = d.serial;
    d.event = st.scheduler.At(d.playStartClock + (to - from), [id, serial] { OnPlayEnd(id, serial); });
    st.cv.notify_all();
}

// A command's own notification: it completed at once.
void Completed(const MciDevice& d, bool notify, HWND window, std::vector<PendingNotify>& out)
{
    if (notify && window)
        out.push_back({window, MCI_NOTIFY_SUCCESSFUL, d.id, d.element});
}

// Runs fn on the device under the lock, then posts what it collected.
template <class Fn> MCIERROR WithDevice(MCIDEVICEID id, Fn fn)
{
    MediaState& st = State();
    std::vector<PendingNotify> pending;
    MCIERROR err;
    {
        std::lock_guard g(st.m);
        auto it = st.devices.find(id);
        if (it == st.devices.end())
            return MCIERR_INVALID_DEVICE_ID;
        // fn runs with the mutex held, so it must not lock it again; what it puts in pending is
        // posted even if it returns an error.
        err = fn(st, it->second, pending);
    }
    PostAll(pending);
    return err;
}

} // namespace

// Reads and parses the file without holding the lock, so a slow read does not hold up other
// devices. An explicit type decides the kind; the extension is used only when no type is given. id
// is written only on success.
MCIERROR MciOpen(const MciOpenRequest& req, MCIDEVICEID& id, bool notify, HWND window)
{
    std::optional<MciKind> kind;
    if (!req.type.empty()) {
        kind = KindFromType(req.type);
        if (!kind)
            return MCIERR_INVALID_DEVICE_NAME;
    } else if (!req.element.empty()) {
        kind = KindFromExtension(req.element);
        if (!kind)
            return MCIERR_DEVICE_TYPE_REQUIRED;
    } else {
        return MCIERR_MISSING_DEVICE_NAME;
    }
    // The name by which later commands find the device: without an alias, opening song.mid makes
    // it known as "song.mid".
    std::string name = !req.alias.empty() ? req.alias : !req.element.empty() ? req.element : req.type;

    MediaState& st = State();
    // Call with the lock held. A second sequencer is refused whatever its name; other devices
    // clash only when their names match without regard to case.
    auto busy = [&]() -> MCIERROR {
        for (const auto& [did, d] : st.devices) {
            if (*kind == MciKind::Sequencer && d.kind == MciKind::Sequencer)
                return MCIERR_SEQ_PORT_INUSE;
            if (strcasecmp(d.alias.c_str(), name.c_str()) == 0)
                return req.alias.empty() ? MCIERR_DEVICE_OPEN : MCIERR_DUPLICATE_ALIAS;
        }
        return 0;
    };
    {
        std::lock_guard g(st.m);
        if (MCIERROR e = busy())
            return e;
    }

    MciDevice d;
    d.kind = *kind;
    d.alias = name;
    d.element = req.element;
    // A device may be opened without a file. It then has no bytes, MciStatus reports it as not
    // ready and MciPlay refuses it.
    if (!req.element.empty()) {
        auto r = ReadSoundFile(req.element);
        if (std::holds_alternative<LoadError>(r)) {
            AddSoundLog(SoundEvent::SoundFailed, req.element, std::get<LoadError>(r).text);
            return MCIERR_FILE_NOT_FOUND;
        }
        auto bytes =
            std::make_shared<const std::vector<uint8_t>>(std::move(std::get<std::vector<uint8_t>>(r)));
        if (d.kind == MciKind::Sequencer) {
            auto m = ParseMidi(*bytes);
            if (auto* e = std::get_if<MidiError>(&m)) {
                AddSoundLog(SoundEvent::SoundFailed, req.element, e->text);
                return MCIERR_INVALID_FILE;
            }
            d.lengthMs = std::get<MidiInfo>(m).lengthMs;
        } else {
            auto w = ParseWave(*bytes);
            if (auto* e = std::get_if<WaveError>(&w)) {
                AddSoundLog(SoundEvent::SoundFailed, req.element, e->text);
                return MCIERR_INVALID_FILE;
            }
            d.wave = std::get<WaveFormat>(w);
            d.lengthMs = d.wave.DurationMs();
        }
        d.bytes = std::move(bytes);
    }

    std::vector<PendingNotify> pending;
    {
        std::lock_guard g(st.m);
        // Another thread may have opened one while the file was read.
        if (MCIERROR e = busy())
            return e;
        d.id = st.nextDevice++;
        // Voice 0 is the PlaySound channel, so ids are shifted by one: id 3 uses voice 4.
        d.voice = static_cast<int>(d.id) + 1;
        id = d.id;
        AddSoundLog(SoundEvent::MusicOpened, d.element.empty() ? name : d.element,
                    std::string(KindName(d.kind)) + " id " + std::to_string(d.id));
        // Has to come before the emplace, which moves d away.
        Completed(d, notify, window, pending);
        st.devices.emplace(d.id, std::move(d));
    }
    PostAll(pending);
    return 0;
}

// The range is checked before anything changes, so a refused play leaves a running one and its
// notification alone. With a device paused at 3000, a play with only to = 2000 fails because start
// lies after end.
MCIERROR MciPlay(MCIDEVICEID id, std::optional<DWORD> from, std::optional<DWORD> to, bool notify, HWND window,
                 bool wait)
{
    MediaState& st = State();
    std::vector<PendingNotify> pending;
    MCIERROR err = 0;
    {
        std::unique_lock lk(st.m);
        auto it = st.devices.find(id);
        if (it == st.devices.end())
            return MCIERR_INVALID_DEVICE_ID;
        MciDevice& d = it->second;
        if (!d.bytes)
            return MCIERR_FILENAME_REQUIRED;
        // On a playing device this is the present moment, so a play without from carries on from
        // there.
        uint32_t start = from ? *from : Position(d);
        uint32_t end = to ? *to : d.lengthMs;
        if (start > d.lengthMs || end > d.lengthMs || start > end)
            return MCIERR_OUTOFRANGE;
        // The window of the earlier play is told "superseded" if this play asks for a notification
        // itself, otherwise "aborted". It must be told before the new window is stored below.
        EndPending(d, notify ? MCI_NOTIFY_SUPERSEDED : MCI_NOTIFY_ABORTED, pending);
        if (d.mode != MciMode::Stopped)
            DeviceStop(st, d);
        bool ok = d.kind == MciKind::Sequencer ? st.device.StartMusic(*d.bytes, start)
                                               : st.device.StartWave(d.voice, d.wave, *d.bytes, false, start);
        if (!ok) {
            d.mode = MciMode::Stopped;
            err = MCIERR_HARDWARE;
        } else {
            AddSoundLog(SoundEvent::MusicPlayed, d.element,
                        "from " + std::to_string(start) + " to " + std::to_string(end));
            StartPlaying(st, d, start, end);
            if (notify)
                d.notifyWindow = window;
            if (wait) {
                // Taken after StartPlaying has raised it. The wait ends with the play, but also
                // when another thread pauses, stops, seeks, restarts or closes the device. As the
                // device may be erased by then, d is not used after the wait.
                uint64_t serial = d.serial;
                // The device may be closed meanwhile; look it up again after each wake.
                clock::WaitUntil(lk, st.cv, clock::kForever, [&] {
                    auto again = st.devices.find(id);
                    return again == st.devices.end() || again->second.serial != serial;
                });
            }
        }
    }
    PostAll(pending);
    return err;
}

// Acts only on a playing device; a stopped or paused one stays as it is and the command still
// succeeds. The end event is cancelled because the clock runs on during the pause, and playToMs is
// kept for MciResume.
MCIERROR MciPause(MCIDEVICEID id, bool notify, HWND window)
{
    return WithDevice(id, [&](MediaState& st, MciDevice& d, std::vector<PendingNotify>& pending) -> MCIERROR {
        if (d.mode == MciMode::Playing) {
            d.positionMs = Position(d);
            st.scheduler.Cancel(d.event);
            d.event = 0;
            if (d.kind == MciKind::Sequencer)
                st.device.PauseMusic(true);
            else
                st.device.PauseWave(d.voice, true);
            d.mode = MciMode::Paused;
            d.serial++;
            st.cv.notify_all();
            AddSoundLog(SoundEvent::MusicPaused, d.element, "at " + std::to_string(d.positionMs));
            EndPending(d, MCI_NOTIFY_ABORTED, pending);
        }
        Completed(d, notify, window, pending);
        return 0;
    });
}

// Starts a new timed play from the paused position to the old end. A play of 0 to 5000 paused at
// 2000 and resumed at clock 20000 ends at 23000. A device that is not paused returns success
// without a notification.
MCIERROR MciResume(MCIDEVICEID id, bool notify, HWND window)
{
    return WithDevice(id, [&](MediaState& st, MciDevice& d, std::vector<PendingNotify>& pending) -> MCIERROR {
        if (d.mode != MciMode::Paused)
            return 0;
        if (d.kind == MciKind::Sequencer)
            st.device.PauseMusic(false);
        else
            st.device.PauseWave(d.voice, false);
        AddSoundLog(SoundEvent::MusicResumed, d.element, "at " + std::to_string(d.positionMs));
        EndPending(d, MCI_NOTIFY_SUPERSEDED, pending);
        StartPlaying(st, d, d.positionMs, d.playToMs);
        // The resumed play notifies at its end, as the play it continues would have.
        if (notify)
            d.notifyWindow = window;
        return 0;
    });
}

MCIERROR MciStop(MCIDEVICEID id, bool notify, HWND window)
{
    return WithDevice(id, [&](MediaState& st, MciDevice& d, std::vector<PendingNotify>& pending) -> MCIERROR {
        // Tested before Halt, which sets the mode to Stopped and would hide that there was
        // something to stop.
        if (d.mode != MciMode::Stopped)
            AddSoundLog(SoundEvent::MusicStopped, d.element, "at " + std::to_string(Position(d)));
        Halt(st, d);
        EndPending(d, MCI_NOTIFY_ABORTED, pending);
        Completed(d, notify, window, pending);
        return 0;
    });
}

MCIERROR MciSeek(MCIDEVICEID id, SeekTarget target, DWORD to, bool notify, HWND window)
{
    return WithDevice(id, [&](MediaState& st, MciDevice& d, std::vector<PendingNotify>& pending) -> MCIERROR {
        // Checked first, so a seek beyond the end does not interrupt a running play.
        if (target == SeekTarget::Position && to > d.lengthMs)
            return MCIERR_OUTOFRANGE;
        Halt(st, d);
        EndPending(d, MCI_NOTIFY_ABORTED, pending);
        // Set after Halt, which stores the position where the play was cut. The device stays
        // stopped, and the next play without from begins here.
        d.positionMs = target == SeekTarget::Start ? 0 : target == SeekTarget::End ? d.lengthMs : to;
        AddSoundLog(SoundEvent::MusicSought, d.element, "to " + std::to_string(d.positionMs));
        Completed(d, notify, window, pending);
        return 0;
    });
}

MCIERROR MciClose(MCIDEVICEID id, bool notify, HWND window)
{
    MediaState& st = State();
    std::vector<PendingNotify> pending;
    {
        std::lock_guard g(st.m);
        // The ids are gathered first because erasing from the map while looping over it would
        // invalidate the loop's iterator. Closing all devices succeeds even when none is open.
        std::vector<MCIDEVICEID> ids;
        if (id == MCI_ALL_DEVICE_ID) {
            for (const auto& [did, d] : st.devices)
                ids.push_back(did);
        } else if (st.devices.count(id)) {
            ids.push_back(id);
        } else {
            return MCIERR_INVALID_DEVICE_ID;
        }
        for (MCIDEVICEID did : ids) {
            MciDevice& d = st.devices.at(did);
            Halt(st, d);
            EndPending(d, MCI_NOTIFY_ABORTED, pending);
            // When all devices are closed with notify, the window gets one message for each.
            Completed(d, notify, window, pending);
            AddSoundLog(SoundEvent::MusicClosed, d.element.empty() ? d.alias : d.element,
                        std::string(KindName(d.kind)) + " id " + std::to_string(did));
            // Destroys d, so everything that reads it comes before.
            st.devices.erase(did);
        }
        st.cv.notify_all();
    }
    PostAll(pending);
    return 0;
}

// value is written only when the result is 0. For a playing device the position is worked out
// afresh from the clock on each call.
MCIERROR MciStatus(MCIDEVICEID id, DWORD item, DWORD_PTR& value)
{
    return WithDevice(id, [&](MediaState&, MciDevice& d, std::vector<PendingNotify>&) -> MCIERROR {
        switch (item) {
        case MCI_STATUS_MODE:
            value = !d.bytes                     ? MCI_MODE_NOT_READY
                    : d.mode == MciMode::Playing ? MCI_MODE_PLAY
                    : d.mode == MciMode::Paused  ? MCI_MODE_PAUSE
                                                 : MCI_MODE_STOP;
            return 0;
        case MCI_STATUS_POSITION:
            value = Position(d);
            return 0;
        case MCI_STATUS_LENGTH:
            value = d.lengthMs;
            return 0;
        case MCI_STATUS_NUMBER_OF_TRACKS:
            value = 1;
            return 0;
        case MCI_STATUS_READY:
            value = TRUE;
            return 0;
        case MCI_SEQ_STATUS_PORT:
            // Only a sequencer has a MIDI port to report.
            if (d.kind != MciKind::Sequencer)
                return MCIERR_UNSUPPORTED_FUNCTION;
            value = MCI_SEQ_MAPPER;
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    });
}

// At most one device can match, since MciOpen refuses a name already in use. The lock is released
// on return, so the device may be closed before the id is used; commands then return
// MCIERR_INVALID_DEVICE_ID.
std::optional<MCIDEVICEID> MciFind(const std::string& name)
{
    MediaState& st = State();
    std::lock_guard g(st.m);
    for (const auto& [id, d] : st.devices)
        if (strcasecmp(d.alias.c_str(), name.c_str()) == 0)
            return id;
    return std::nullopt;
}

} // namespace win::media
