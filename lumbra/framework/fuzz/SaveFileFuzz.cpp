// Any bytes as a saved-game file: every operation ends with a result, a delete that fails
// leaves the file as it was, and one that succeeds leaves nothing of what it removed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "lumbra/framework/CardDeck.h"
#include "lumbra/framework/SavedGameStore.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A temporary directory with a random number in its name, so that fuzzers running side by side are
// unlikely to share a file.
struct Scratch {
    Scratch()
    {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("fwfuzz-savefile-" + std::to_string(rd()));
        fs::create_directories(dir);
        file = (dir / "db_savef").string();
    }
    ~Scratch()
    {
        // With an error code a failed removal does not throw, which in a destructor would end the
        // program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
    std::string file;
};

Bytes ReadAll(const std::string& file)
{
    std::ifstream f(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Static, so one directory serves all inputs of the process.
    static Scratch scratch;
    const char* file = scratch.file.c_str();
    {
        // The inner block closes the stream, so the bytes are in the file before the store reads
        // it.
        std::ofstream f(scratch.file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    const Bytes before(data, data + size);

    Bytes out;
    for (const char* name : {"CSDATA", "PKTLOG", static_cast<const char*>(nullptr)}) {
        // The only results accepted are 0 and -18, also for the null name, and a record read can't
        // be larger than the file.
        int r = lumbra::dbRead(1, "CS", name, 0, out, file);
        if (r != 0 && r != -18)
            std::abort();
        if (r == 0 && out.size() > size)
            std::abort();
    }
    std::string game;
    int g = lumbra::dbGameName(1, &game, file);
    if ((g != 0 && g != -18) || game.size() > 32)
        std::abort();

    if (size >= lumbra::kCardDeckRecordSize)
        lumbra::ParseCardDeck(std::span(data, lumbra::kCardDeckRecordSize));

    int d = lumbra::dbDelete(1, "CS", "PKTLOG", 0, 1, file);
    // Only reads ran since the file was written, so before is still its exact content. After a
    // delete that returns 0, the same read must give -18.
    if (d == -1 && ReadAll(scratch.file) != before)
        std::abort();
    if (d == 0 && lumbra::dbRead(1, "CS", "PKTLOG", 0, out, file) != -18)
        std::abort();
    // Runs last because it removes the user's records, and afterwards no game name may be found.
    if (lumbra::dbDeleteUser(1, nullptr, file) == 0 && lumbra::dbGameName(1, &game, file) != -18)
        std::abort();
    return 0;
}
