/*
 * Encodes an amount as a button step and decodes it again; PlaybackButtons writes to the log
 * client and takes from the playback client of one Playback.
 */
#include "lumbra/framework/AnteLog.h"

#include <cmath>
#include <cstdint>

#include "lumbra/framework/Playback.h"

namespace lumbra {

int32_t PlaybackButtons::TakeButton(int32_t button)
{
    return playback.btnPlaybackClient.TakeButton(button);
}

void PlaybackButtons::AddButton(int32_t button, int32_t step)
{
    playback.btnLogClient.AddButton(button, step);
}

void PlaybackButtons::PlaybackError(const char* text)
{
    playback.ReportPlaybackError(text, 0, game, 0, 0);
}

void LogLastAnte(PseudoButtons& log, double lastAnte)
{
    // 25.75 is logged as step 10025; a negative or non-finite amount becomes 10000, an ante of 0.
    const double whole = std::isfinite(lastAnte) ? std::trunc(lastAnte) : 0;
    const double step = kPseudoStepBase + (whole > 0 ? whole : 0);
    log.AddButton(kLastAnteButton, step < INT32_MAX ? static_cast<int32_t>(step) : INT32_MAX);
}

int RestoreLastAnte(PseudoButtons& log, double& lastAnte, double maximum)
{
    const int32_t step = log.TakeButton(kLastAnteButton);
    if (step == 0)
        return 0;
    const double ante = static_cast<double>(step) - kPseudoStepBase;
    // The event is already off the list here, so a refused ante cannot be taken again. The negated
    // test also refuses when `maximum` is NaN.
    if (!(ante >= 0 && ante <= maximum)) {
        log.PlaybackError(kBadAnteText);
        return -1;
    }
    lastAnte = ante;
    return 1;
}

} // namespace lumbra
