// Packet sequences from a client into the stepping server. The first byte picks the
// balance, so both the refusals and the settlements are reached.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "lumbra/bj/testing/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::testing::ScriptedServices services;
    services.balance = size > 0 ? data[0] * 4.0 : 1000.0;
    auto record = bj::ServerInit(bj::kServerTag, services);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    bj::fuzz::RunPackets(*record, services, size > 0 ? text.substr(1) : text);
    return 0;
}
