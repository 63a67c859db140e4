// Packet sequences into the stepping server: no crash, at most one answer per request,
// and the balance stays a finite amount of 0 or more.
#include <cstddef>
#include <cstdint>

#include "lumbra/cs/tests/fuzz/PacketDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000.0;
    auto record = cs::ServerInit(cs::kServerTag, services);
    cs::fuzz::DrivePackets(*record, services, data, size, true);
    return 0;
}
