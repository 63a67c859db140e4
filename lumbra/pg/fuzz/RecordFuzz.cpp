// 304 arbitrary bytes as the saved "PGDATA" record into GameServerLoad, then packets:
// a record is either refused (the live one unchanged) or steps without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "lumbra/framework/SavedGameStore.h"
#include "lumbra/framework/testing/ExchangeRunner.h"
#include "lumbra/framework/testing/ScriptedServices.h"
#include "lumbra/pg/server/PaiGowServer.h"

namespace {

// Wraps the input as a saved record, writes it to a store file, loads it into a fresh server
// record and, if the load succeeds, runs a fixed list of requests against the result. A refused
// load ends the run after the serialized record is compared with a copy taken before it. Runs in
// one process overwrite the same file.
const std::string& StorePath()
{
    static const std::string path = [] {
        // Runs once per process; the random suffix keeps fuzzers working side by side from sharing
        // a file.
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() / ("pg-record-fuzz-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        return (dir / lumbra::kDbSaveFile).string();
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Shorter input leaves zeros at the end and longer input is cut, so the encoder gets exactly
    // kRecordSize bytes.
    std::vector<uint8_t> bytes(pg::kRecordSize, 0);
    for (std::size_t i = 0; i < size && i < pg::kRecordSize; ++i)
        bytes[i] = data[i];
    auto encoded = lumbra::EncodeDbRecord(1, pg::kServerTag, pg::kRecordName, 0, bytes);
    {
        // The block closes the stream, which flushes the bytes before GameServerLoad opens the
        // path.
        std::ofstream f(StorePath(), std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
    }
    lumbra::testing::ScriptedServices services;
    auto record = pg::ServerInit(pg::kServerTag, services);
    const auto before = pg::SerializeRecord(*record);
    int code = pg::GameServerLoad(*record, 1, pg::kServerTag, services, StorePath().c_str());
    if (code != 0) {
        if (pg::SerializeRecord(*record) != before)
            std::abort();
        return 0;
    }
    lumbra::testing::ExchangeRunner run(
        [&](lumbra::MessageChannel& ch) { return pg::ServerStep(*record, ch, 1, services); });
    // Both splits come before FIRSTDEAL, so they meet the loaded cards and state rather than a
    // newly dealt hand.
    const char* requests[] = {"command=PLAYERDONE&SECONDCARDS=1,2",
                              "command=PLAYERDONE&SECONDCARDS=6,7",
                              "command=FIRSTDEAL&BET=10",
                              "command=ENDPLAY",
                              "command=BEGINPLAY",
                              "command=CLIENTEXIT"};
    for (const char* r : requests) {
        run.ExchangeText(r, 8);
        run.Idle(2);
    }
    return 0;
}
