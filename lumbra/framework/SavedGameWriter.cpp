/*
 * Encodes one saved-game record in memory and appends it to the store file in a single write.
 */
#include "lumbra/framework/SavedGameWriter.h"

#include <cstdio>
#include <vector>

#include "platform/kernel/path.h"

namespace lumbra {

int dbAppend(int32_t userId, const char* game, const char* name, int32_t index, std::span<const uint8_t> data,
             const char* file)
{
    if (!game || !file)
        return kDbFileError;
    std::vector<uint8_t> record = EncodeDbRecord(userId, game, name, index, data);
    std::FILE* f = win::fopen(file, "ab");
    if (!f)
        return kDbFileError;
    bool ok = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    // fclose stands left of && so the file is closed even after a short write; its flush can fail
    // too.
    ok = std::fclose(f) == 0 && ok;
    return ok ? kDbOk : kDbFileError;
}

} // namespace lumbra
