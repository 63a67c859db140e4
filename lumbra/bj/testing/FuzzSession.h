// Packets from outside stepped through the server, with what must hold after every step:
// a result of 0, -1 or -2 that never changes once negative, a record the server could
// reload, a balance that never goes below zero and always covers the pending stakes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lumbra/bj/server/BlackJackServer.h"
#include "lumbra/framework/testing/FuzzPackets.h"
#include "lumbra/framework/testing/ScriptedServices.h"

namespace bj::fuzz {

inline void Require(bool ok)
{
    lumbra::testing::FuzzRequire(ok);
}

// The packets of `text` through the server (see RunFuzzPackets).
inline void RunPackets(BlackJackServerRecord& r, lumbra::testing::ScriptedServices& services,
                       std::string_view text)
{
    lumbra::testing::RunFuzzPackets(
        text, [&](lumbra::MessageChannel& server) { return ServerStep(r, server, 1, services); },
        [&] {
            const double pending = r.stake1 + r.stake2 + r.insuranceStake1 + r.insuranceStake2;
            return IsPlayableRecord(r) && services.balance >= 0 && pending <= services.balance + 1e-6;
        });
}

} // namespace bj::fuzz
