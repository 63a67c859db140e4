/*
 * Stores a game name in a fixed field, refusing one that does not fit rather than cutting it.
 */
#include "lumbra/framework/ServerGameName.h"

#include <cstring>

namespace lumbra {

bool SetServerGameName(ServerGameName& field, const char* name, GameServerServices& services)
{
    field.fill('\0');
    if (!name)
        return true;
    // The bounded count tells 15 characters, which leave the last NUL, from 16 or more.
    std::size_t length = strnlen(name, kServerGameNameSize);
    if (length >= kServerGameNameSize) {
        services.ReportPlaybackError(kGameNameTooLongText);
        return false;
    }
    std::memcpy(field.data(), name, length);
    return true;
}

} // namespace lumbra
