// 2624 arbitrary bytes as the saved BJDATA record, loaded with the server's checks, then
// the rest of the input as packets into the server stepping on from what was loaded.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lumbra/bj/testing/FuzzSession.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> input(data, size);
    std::span<const uint8_t> recordBytes = input.first(size < bj::kRecordSize ? size : bj::kRecordSize);

    lumbra::testing::ScriptedServices services;
    services.balance = 100000.0;
    auto record = bj::ServerInit(bj::kServerTag, services);
    auto before = bj::SerializeRecord(*record);
    int result = bj::LoadRecordData(*record, recordBytes, services);
    bj::fuzz::Require(result == 0 || result == -1);
    bj::fuzz::Require(result == 0 || bj::SerializeRecord(*record) == before);
    bj::fuzz::Require((result == 0) == services.playbackErrors.empty());
    if (result == 0) {
        // A loaded record round-trips byte for byte, but for its reserved words.
        std::vector<uint8_t> want(recordBytes.begin(), recordBytes.end());
        for (std::size_t at : {std::size_t{2544}, std::size_t{2572}})
            std::fill_n(want.begin() + static_cast<std::ptrdiff_t>(at), 4, 0);
        auto again = bj::SerializeRecord(*record);
        bj::fuzz::Require(std::equal(again.begin(), again.end(), want.begin(), want.end()));
        // The forfeit of a saved game that carries the remove flag: the balance covers it.
        double pending = record->stake1 + record->stake2 + record->insuranceStake1 + record->insuranceStake2;
        if (pending > services.balance)
            return 0;
    }

    std::string_view packets;
    if (size > bj::kRecordSize)
        packets =
            std::string_view(reinterpret_cast<const char*>(data) + bj::kRecordSize, size - bj::kRecordSize);
    bj::fuzz::RunPackets(*record, services, packets);
    return 0;
}
