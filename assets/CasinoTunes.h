// The card tables' background tunes, shared by every program that names the same file
// (several modules play "casino02.mid" from the common midi folder, so one function makes
// its bytes).
#pragma once

#include "assets/Bytes.h"

namespace assets {

// Sixteen bars (A A B A) of a medium swing in F: vibraphone tune, piano comping on the
// Charleston rhythm, walking bass and brushes. It ends on the bar line so it loops.
Bytes CasinoTune02();

// Eight bars of a bossa nova in A minor: flute tune, nylon guitar on the bossa rhythm,
// a root-fifth bass and a shaker with rim clicks. It ends on the bar line so it loops.
Bytes CasinoTune04();

// Eight bars of a bright shuffle in C at 132 beats a minute for the machines (video poker
// and the slots play "casino03.mid"): electric piano riff, organ pads, bass and drums,
// ending on the bar line so it loops.
Bytes CasinoTune03();

} // namespace assets
