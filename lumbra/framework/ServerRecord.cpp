/*
 * Copies the game name to and from a record's bytes and reads a saved record, reporting a failed
 * read to the host.
 */
#include "lumbra/framework/ServerRecord.h"

#include "lumbra/framework/SavedGameStore.h"

namespace lumbra {

void PutGameName(std::span<uint8_t> out, const ServerGameName& name)
{
    // `out` must hold at least 16 bytes; the span's indexing does not check it.
    for (std::size_t i = 0; i < name.size(); ++i)
        out[i] = static_cast<uint8_t>(name[i]);
}

ServerGameName GetGameName(std::span<const uint8_t> in)
{
    ServerGameName name{};
    for (std::size_t i = 0; i < name.size(); ++i)
        name[i] = static_cast<char>(in[i]);
    return name;
}

int ReadServerRecord(int32_t userId, const char* game, const char* recordName, GameServerServices& services,
                     const char* file, std::vector<uint8_t>& data)
{
    int code = dbRead(userId, game, recordName, 0, data, file);
    // The report does not replace the result: the caller still gets the store's own code.
    if (code != 0)
        services.ReportPlaybackError(kLoadReadErrorText);
    return code;
}

} // namespace lumbra
