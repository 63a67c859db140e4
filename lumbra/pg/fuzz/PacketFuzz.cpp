// Packet sequences into the stepping server: the input split on NUL bytes, each piece a
// packet's text. No crash, at most one answer per request, the balance stays finite and
// never below zero.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/pg/server/PaiGowServer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000;
    auto record = pg::ServerInit(pg::kServerTag, services);
    lumbra::testing::ExchangeRunner run(
        [&](lumbra::MessageChannel& ch) { return pg::ServerStep(*record, ch, 1, services); });
    const char* text = reinterpret_cast<const char*>(data);
    std::size_t start = 0;
    while (start <= size) {
        std::size_t end = start;
        while (end < size && data[end] != 0)
            ++end;
        std::string packet(text + start, end - start);
        if (run.ExchangeText(packet.c_str(), 8)) {
            // A second answer to the same request would show here.
            if (run.Idle(4) != 0)
                std::abort();
        }
        if (!std::isfinite(services.balance) || services.balance < 0)
            std::abort();
        start = end + 1;
    }
    return 0;
}
