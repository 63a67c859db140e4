// 552 arbitrary bytes as the saved VPDATA record, loaded through the store, then the
// rest of the input as packets into the server stepping on from what was loaded.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lumbra/VP/fuzz/FuzzSession.h"
#include "lumbra/framework/SavedGameStore.h"
#include "platform/kernel/path.h"

namespace {

namespace fs = std::filesystem;

// Owns a temporary directory for the save file and removes it on destruction. Two random_device
// draws in the name keep fuzz processes running side by side from likely sharing a file.
struct Scratch {
    Scratch()
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("vpfuzz-record-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
        file = (dir / lumbra::kDbSaveFile).string();
    }
    ~Scratch()
    {
        // The error_code overload reports a filesystem error here instead of throwing it out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one directory serves the whole process; "wb" below truncates what the previous
    // input left.
    static Scratch scratch;
    std::span<const uint8_t> input(data, size);
    // Input shorter than kRecordSize becomes a short record, so the load meets wrong sizes too.
    // With 552, an input of 600 bytes leaves 48 for packets.
    std::span<const uint8_t> recordBytes = input.first(size < vp::kRecordSize ? size : vp::kRecordSize);
    std::vector<uint8_t> file = lumbra::EncodeDbRecord(1, vp::kServerTag, vp::kRecordName, 0, recordBytes);
    FILE* f = win::fopen(scratch.file.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    lumbra::testing::ScriptedServices services;
    services.balance = 1000.0;
    auto record = vp::ServerInit(vp::kServerTag, services);
    // Taken before the load, because a failed load must leave the serialized record unchanged.
    auto before = vp::SerializeRecord(*record);
    int result = vp::GameServerLoad(*record, 1, vp::kServerTag, services, scratch.file.c_str());
    vp::fuzz::Require(result == 0 || result == -1);
    vp::fuzz::Require(result == 0 || vp::SerializeRecord(*record) == before);
    vp::fuzz::Require((result == 0) == services.playbackErrors.empty());
    if (result == 0)
        vp::GameServerRemove(*record, 1, services);

    std::string_view packets;
    if (size > vp::kRecordSize)
        packets =
            std::string_view(reinterpret_cast<const char*>(data) + vp::kRecordSize, size - vp::kRecordSize);
    // Runs after a failed load too, then stepping from the fresh ServerInit record.
    vp::fuzz::RunPackets(*record, services, packets);
    return 0;
}
