// savegame DESCRIPTION OUTPUT: writes the saved game a description gives (Description.h)
// as a db_savef file, replacing OUTPUT. Exit 0, or 1 with the reason on stderr.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "lumbra/framework/SavedGameStore.h"
#include "tools/savegame/Description.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: savegame DESCRIPTION OUTPUT\n");
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "savegame: cannot read %s\n", argv[1]);
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto records = savegame::ParseDescription(text.str(), &error);
    if (!records) {
        std::fprintf(stderr, "savegame: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes;
    for (const auto& r : *records) {
        auto one = lumbra::EncodeDbRecord(r.userId, r.game.c_str(), r.name.c_str(), r.index, r.data);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    // Through a temporary that is closed and checked before it replaces OUTPUT: a full
    // disk leaves the old file as it was.
    if (!lumbra::WriteFileReplacing(argv[2], bytes)) {
        std::fprintf(stderr, "savegame: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("savegame: %zu records, %zu bytes\n", records->size(), bytes.size());
    return 0;
}
