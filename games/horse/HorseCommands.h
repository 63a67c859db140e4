// The command identifiers of the horse race's menu, click map and command table.
#pragma once

#include <cstdint>

namespace horse {

enum HorseCommand : int32_t {
    CM_PLAYER1 = 101,
    CM_PLAYER4 = 104,
    CM_WAGER5 = 105,
    CM_WAGER10 = 106,
    CM_WAGER50 = 107,
    CM_WAGER100 = 108,
    CM_WAGER500 = 109,
    CM_WAGER1000 = 110,
    CM_WAGER5000 = 111,
    CM_WAGER10000 = 112,
    CM_WAGEROTHER = 113,
    CM_HORSE1 = 114,
    CM_HORSE8 = 121,
    CM_WIN = 122,
    CM_PLACE = 123,
    CM_SHOW = 124,
    CM_THEYREOFF = 125,
    CM_QUIT = 126,
    CM_INSTRUCTIONS = 127,
    CM_RESETRACE = 128,
    CM_SLOW = 129,
    CM_AVERAGE = 130,
    CM_FAST = 131,
    CM_VOICESON = 132,
    CM_VOICESOFF = 133,
    CM_ABOUT = 134,
};

// Menu bar positions (from 0) of the popups whose entries are greyed and enabled.
inline constexpr int32_t kSpeedPopup = 5;
inline constexpr int32_t kSoundPopup = 6;

} // namespace horse
