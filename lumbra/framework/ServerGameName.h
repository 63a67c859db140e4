// What every built-in game server's ServerInit and its fatal end share: the game name in
// the record's first field, and the remove hook of a game with nothing at stake.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "lumbra/framework/GameServerServices.h"

namespace lumbra {

// The name field: 15 characters and the NUL.
inline constexpr std::size_t kServerGameNameSize = 16;
using ServerGameName = std::array<char, kServerGameNameSize>;

inline constexpr const char* kGameNameTooLongText = "ServerInit: gameName inputstring to long";

// Empties the field and copies `name` into it. A name of 16 characters or more does not
// fit: the field stays empty, the host's playback error report gets
// kGameNameTooLongText, and the result is false. A missing name leaves the field empty.
bool SetServerGameName(ServerGameName& field, const char* name, GameServerServices& services);

// The name as text (always terminated).
inline const char* ServerGameNameText(const ServerGameName& field)
{
    return field.data();
}

// The remove hook of a game that keeps nothing at stake between requests (the slot
// machine): a fatal end forfeits nothing.
template <class Server> void GameServerRemove(Server&, int32_t) {}

} // namespace lumbra
