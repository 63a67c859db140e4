// A saved record of arbitrary bytes (the first 408 of the input) through the load checks,
// then the rest of the input as packets into the server: no crash, no answer without a
// request. A record the checks refuse leaves the fresh one in place.
#include <cstddef>
#include <cstdint>
#include <span>

#include "lumbra/cs/tests/fuzz/PacketDriver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    lumbra::testing::ScriptedServices services;
    services.balance = 1000.0;
    auto record = cs::ServerInit(cs::kServerTag, services);
    std::size_t head = size < cs::kRecordSize ? size : cs::kRecordSize;
    const cs::CaribbeanServerRecord before = *record;
    int code = cs::LoadRecordData(*record, std::span<const uint8_t>(data, head), services);
    cs::fuzz::Check(code == 0 || *record == before, "a refused record changes nothing");
    if (code == 0)
        cs::fuzz::Check(cs::IsPlayableRecord(*record), "a loaded record is playable");
    cs::fuzz::DrivePackets(*record, services, data + head, size - head, false);
    return 0;
}
