// Wave sounds by file name, each form gated by its switch: sound effects by the
// Rududa.cfg sound switch, voice samples by the game settings' voice switch. A switched-off
// sound returns at once. No default system sound plays for a missing file.
#pragma once

#include "lumbra/framework/Settings.h"
#include "platform/kernel/types.h"

namespace lumbra {

inline constexpr int kWaveVoice = 0;  // voice sample
inline constexpr int kWaveEffect = 1; // sound effect

// Card games and roulette: kind kWaveEffect or kWaveVoice; asynchronous unless wait is 1.
void PlayWave(const CasinoCfg& casino, const GameCfg& game, const char* file, int wait, int kind);
// Video poker: a null file stops the playing sound; the caller's PlaySound flags are added
// to asynchronous, no-default playing.
void PlayWave(const CasinoCfg& casino, const char* file, win::DWORD flags);
// Slots and cashier: an effect, asynchronous.
void PlayWave(const CasinoCfg& casino, const char* file);

} // namespace lumbra
