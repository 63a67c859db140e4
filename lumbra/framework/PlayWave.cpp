/*
 * Passes a wave file to PlaySound when its switch is exactly 1; any other value counts as off.
 */
#include "lumbra/framework/PlayWave.h"

#include "platform/media/playsound.h"

namespace lumbra {

void PlayWave(const CasinoCfg& casino, const GameCfg& game, const char* file, int wait, int kind)
{
    // A kind that is neither effect nor voice gives false and plays nothing.
    const bool on =
        kind == kWaveEffect ? casino.soundEffects == 1 : kind == kWaveVoice && game.voiceSamples == 1;
    if (!on || !file)
        return;
    win::PlaySound(file, nullptr,
                   win::SND_FILENAME | win::SND_NODEFAULT | (wait == 1 ? win::SND_SYNC : win::SND_ASYNC));
}

void PlayWave(const CasinoCfg& casino, const char* file, win::DWORD flags)
{
    if (casino.soundEffects != 1)
        return;
    if (!file) {
        win::PlaySound(nullptr, nullptr, 0);
        return;
    }
    // The caller's flags can only add to these three; SND_LOOP, for example, needs the SND_ASYNC
    // already given here.
    win::PlaySound(file, nullptr, win::SND_FILENAME | win::SND_ASYNC | win::SND_NODEFAULT | flags);
}

void PlayWave(const CasinoCfg& casino, const char* file)
{
    if (casino.soundEffects != 1 || !file)
        return;
    win::PlaySound(file, nullptr, win::SND_FILENAME | win::SND_ASYNC | win::SND_NODEFAULT);
}

} // namespace lumbra
