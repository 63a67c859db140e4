// The main client's sounds and its lobby tune.
#pragma once

#include "assets/Bytes.h"
#include "assets/Synth.h"

namespace mainclient_art {

// A rising chime over a soft shimmer, about 1.6 s: played once while the intro appears.
assets::Samples WelcomeSound();
// "casino01": a swung lounge tune of sixteen bars that loops on the bar line.
assets::Bytes LobbyTune();

} // namespace mainclient_art
