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
inline constexpr int32_t MAINCLIENT2CLIENTCONNECTED = 3;

} // namespace lumbra::mainclient
