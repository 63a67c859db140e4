// The sounds several programs load from the common wav folder (GAMES/wav): one function
// makes each, and the shared recipe (recipes/casino) writes them once.
#pragma once

#include "assets/Synth.h"
#include "assets/Voice.h"

namespace assets {

// The press of a lobby or table button ("button.wav").
Samples ButtonSound();
// The dealer who reads the totals, the results and the roulette numbers.
VoiceOptions DealerVoice();

} // namespace assets
