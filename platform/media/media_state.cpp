#include "platform/media/media_state.h"

#include "platform/media/notify.h"
#include "platform/media/sound_log.h"

namespace win::media {

MediaState::MediaState() : device(Device())
{
    // The log must outlive this object: its destructor still writes to it.
    SoundLogSince(UINT64_MAX);
}

MediaState::~MediaState()
{
    scheduler.Stop();
    std::lock_guard g(m);
    if (channel.playing) {
        device.StopWave(0);
        AddSoundLog(SoundEvent::SoundStopped, channel.name, "program end");
    }
    for (auto& [id, d] : devices) {
        if (d.kind == MciKind::Sequencer)
            device.StopMusic();
        else
            device.StopWave(d.voice);
    }
}

MediaState& State()
{
    static MediaState state;
    return state;
}

void PostAll(std::vector<PendingNotify>& pending)
{
    for (auto& p : pending)
        PostNotify(p.window, p.code, p.device, p.element);
    pending.clear();
}

} // namespace win::media
