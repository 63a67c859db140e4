// The main client's modes and server modes.
#pragma once

#include <cstdint>

namespace lumbra::mainclient {

// The main loop's modes keep their numbers.
enum Mode : int32_t {
    QUITTING = 0,
    WAITUSER = 1,
    MAINCOMMUNICATE = 2,
    STARTINGMODULE = 3,
    MODULERUNNING = 4,
};
inline constexpr int32_t OFFLINE = 1;
inline constexpr int32_t ONLINE = 2;
// The server socket's state (fromMainClient2ClientState).
inline constexpr int32_t MAINCLIENT2CLIENTNOTCONNECTED = 1;
inline constexpr int32_t MAINCLIENT2CLIENTCONNECTED = 3;
inline constexpr int32_t MAINCLIENT2CLIENTLOST = 4;

} // namespace lumbra::mainclient
