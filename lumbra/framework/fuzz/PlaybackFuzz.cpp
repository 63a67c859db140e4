// Any saved game for the restore: the input is cut into records of the playback's names
// (one byte picks the name, one the index, one the size), written as a store, and the
// restore runs on it with a client that keeps asking until the playback ends. Every path
// ends in a report or a finished restore, never a read past a record.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/Playback.h"
#include "lumbra/framework/SavedGameWriter.h"

namespace {

namespace fs = std::filesystem;

struct Scratch {
    Scratch()
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("fwfuzz-playback-" + std::to_string(rd()));
        fs::create_directories(dir);
        file = (dir / "db_savef").string();
    }
    ~Scratch() { fs::remove_all(dir); }
    fs::path dir;
    std::string file;
};

constexpr const char* kNames[] = {
    lumbra::kRecExistance, lumbra::kRecRemove, lumbra::kRecNumBtns, lumbra::kRecBtnLog,
    lumbra::kRecNumPcks,   lumbra::kRecPktLog, lumbra::kRecComm,    "XXDATA"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Scratch scratch;
    fs::remove(scratch.file);
    std::size_t at = 0;
    while (at + 3 <= size) {
        const char* name = kNames[data[at] % std::size(kNames)];
        int32_t index = data[at + 1] % 8;
        std::size_t n = data[at + 2];
        at += 3;
        if (n > size - at)
            n = size - at;
        lumbra::dbAppend(1, "XX", name, index, std::span<const uint8_t>(data + at, n), scratch.file.c_str());
        at += n;
    }

    lumbra::PlaybackHooks hooks;
    hooks.gameServerLoad = [](int32_t user, const char* game) {
        std::vector<uint8_t> record;
        return lumbra::dbRead(user, game, "XXDATA", 0, record, scratch.file.c_str());
    };
    hooks.infoBox = [](const char*) {};
    lumbra::Playback play(hooks, scratch.file);
    lumbra::MessageChannel client, server;
    client.SetLink(std::make_unique<lumbra::LoopbackLink>(&server));
    server.SetLink(std::make_unique<lumbra::LoopbackLink>(&client));
    play.InstallPlaybackHooks(server, client);
    play.TryRestore("XX", server, 1);
    for (int step = 0; step < 64 && play.packetPlaybackServer.IsActive(); ++step) {
        if (client.IsHolding())
            client.ReleasePacket();
        if (client.BeginPacket()) {
            client.AddCommand("NEXT");
        }
        client.Send();
        play.PacketPlaybackStep(server, 1);
        play.btnPlaybackClient.Replay(step);
    }
    return 0;
}
