#include "platform/media/media_state.h"

#include "platform/media/notify.h"
#include "platform/media/sound_log.h"
#include "platform/kernel/process_end.h"

namespace win::media {

MediaState::MediaState() : device(Device())
{
    // The log must outlive this object: its end still writes to it.
    SoundLogSince(UINT64_MAX);
}

void MediaState::End()
{
    scheduler.Stop();
    std::lock_guard g(m);
    if (ended)
        return;
    ended = true;
    if (channel.playing) {
        device.StopWave(0);
        AddSoundLog(SoundEvent::SoundStopped, channel.name, "program end");
        channel.playing = false;
    }
    for (auto& [id, d] : devices) {
        if (d.kind == MciKind::Sequencer)
            device.StopMusic();
        else
            device.StopWave(d.voice);
        d.mode = MciMode::Stopped;
    }
}

MediaState::~MediaState()
{
    End();
}

MediaState& State()
{
    // The program's end stops what plays, before the device and the window system go;
    // a process without the program's entry stops it at exit.
    static MediaState state;
    static const bool ends = [] {
        detail::AtProcessEnd([] { state.End(); });
        return true;
    }();
    (void)ends;
    return state;
}

void PostAll(std::vector<PendingNotify>& pending)
{
    for (auto& p : pending)
        PostNotify(p.window, p.code, p.device, p.element);
    pending.clear();
}

} // namespace win::media
