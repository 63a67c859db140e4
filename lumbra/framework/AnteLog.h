// The last ante (or last bet) of a card game carried across a restore: the client logs
// it with the round's button presses as pseudo button 10001, its step 10000 plus the
// amount, and a restored game takes it back from the replayed log.
#pragma once

#include <cstdint>

namespace lumbra {

class Playback;

inline constexpr int32_t kLastAnteButton = 10001;
// Pseudo buttons carry their value as the step above this base.
inline constexpr int32_t kPseudoStepBase = 10000;

// Where a client's pseudo buttons go and come from: the button log and the replay of
// the module's Playback (PlaybackButtons), or a test's recorder.
class PseudoButtons {
public:
    virtual ~PseudoButtons() = default;
    // The first replayed event of the button, removed: its step, 0 when there is none.
    virtual int32_t TakeButton(int32_t button) = 0;
    virtual void AddButton(int32_t button, int32_t step) = 0;
    // A replayed value the client cannot take (the playback error report).
    virtual void PlaybackError(const char* text) = 0;
};

// PseudoButtons over a module's Playback; `game` names the saved game in error reports.
class PlaybackButtons : public PseudoButtons {
public:
    PlaybackButtons(Playback& playback, const char* game) : playback(playback), game(game) {}
    int32_t TakeButton(int32_t button) override;
    void AddButton(int32_t button, int32_t step) override;
    void PlaybackError(const char* text) override;

private:
    Playback& playback;
    const char* game;
};

inline constexpr const char* kBadAnteText = "RestoreLastAnte: the restored ante is out of range";

// Logs `lastAnte` (its whole part) as button 10001 with step 10000 + the amount. The
// amount is one the client has checked (0 to the largest amount), so the step fits.
void LogLastAnte(PseudoButtons& log, double lastAnte);

// When the replayed log holds button 10001: takes it and sets `lastAnte` to its step -
// 10000. A restored ante below 0 or above `maximum` is not taken: the playback error is
// reported and `lastAnte` stays. 1 restored, 0 nothing recorded, -1 refused.
int RestoreLastAnte(PseudoButtons& log, double& lastAnte, double maximum);

} // namespace lumbra
