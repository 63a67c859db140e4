// Twinfold's five tunes: standard MIDI files of our own composition, each one to two
// minutes long and ending on a bar line.
#pragma once

#include "assets/Bytes.h"

namespace assets::twinfold {

inline constexpr int kTunes = 5;
// Tune n (1..5), the bytes of "n.DAT".
Bytes TwinfoldTune(int n);
// Its length in seconds (what the bars and the tempo make).
double TwinfoldTuneSeconds(int n);

} // namespace assets::twinfold
