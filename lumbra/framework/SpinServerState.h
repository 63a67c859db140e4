// The states of a game server that takes one SPIN per round between BEGINPLAY and ENDPLAY
// (roulette, the slot machine). They keep their numbers; 9 is never entered. A server
// brings them into its namespace with `using enum`.
#pragma once

#include <cstdint>

namespace lumbra::spin {

enum SpinServerState : int32_t {
    kWaitClientInit = 0,
    kSendClientInit = 1,
    kWaitBeginPlay = 2,
    kSendBeginPlay = 3,
    kWaitSpin = 4, // or ENDPLAY to leave
    kSpin = 5,     // the SPIN request is held
    kSendSpin = 6,
    kWaitEndPlay = 7,
    kSendEndPlay = 8,
    kUnused = 9,
    kSendEndPlayQuit = 10,
    kWaitClientExit = 11,
    kSendClientExit = 12,
    kOver = 13,
    kSendFail = 14,
    kDone = 15,
    kFailed = 16,
};

} // namespace lumbra::spin
