// Packets from outside stepped through the server, with what must hold after every step:
// a result of 0, -1 or -2 that never changes once negative, a record the server could
// reload, no stake outside an open hand, a balance that never goes below zero.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumbra/VP/server/VideoPokerServer.h"
#include "lumbra/framework/testing/FuzzPackets.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace vp::fuzz {

inline void Require(bool ok)
{
    lumbra::testing::FuzzRequire(ok);
}

inline bool StakeAllowed(int32_t state)
{
    return state == kSendFirstDeal || state == kWaitFinalDeal || state == kFinalDeal || state == kFail;
}

// The packets of `text` through the server (see RunFuzzPackets).
inline void RunPackets(VideoPokerServerRecord& r, lumbra::testing::ScriptedServices& services,
                       std::string_view text)
{
    lumbra::testing::RunFuzzPackets(
        text, [&](lumbra::MessageChannel& server) { return ServerStep(r, server, 1, services); },
        [&] { return IsValidRecord(r) && (r.stake == 0 || StakeAllowed(r.state)) && services.balance >= 0; });
}

} // namespace vp::fuzz
