// What the built-in game servers' saved records share: the little-endian doubles and
// int32 runs of their fields, the game name in their first 16 bytes, and GameServerLoad's
// read and checks with the host's playback reports.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/GameServerServices.h"
#include "lumbra/framework/ServerGameName.h"

namespace lumbra {

namespace bytes {

// An IEEE double, low word first.
inline void PutF64(std::span<uint8_t> out, std::size_t at, double v)
{
    uint64_t bits = std::bit_cast<uint64_t>(v);
    PutU32(out, at, static_cast<uint32_t>(bits));
    PutU32(out, at + 4, static_cast<uint32_t>(bits >> 32));
}

inline double GetF64(std::span<const uint8_t> in, std::size_t at)
{
    uint64_t bits = GetU32(in, at) | (static_cast<uint64_t>(GetU32(in, at + 4)) << 32);
    return std::bit_cast<double>(bits);
}

// N int32 one after another.
template <std::size_t N> void PutI32s(std::span<uint8_t> out, std::size_t at, const std::array<int32_t, N>& v)
{
    for (std::size_t i = 0; i < N; ++i)
        PutI32(out, at + 4 * i, v[i]);
}

template <std::size_t N> void GetI32s(std::span<const uint8_t> in, std::size_t at, std::array<int32_t, N>& v)
{
    for (std::size_t i = 0; i < N; ++i)
        v[i] = GetI32(in, at + 4 * i);
}

} // namespace bytes

// The record's first field, all 16 bytes as they stand: a loaded name is not required to
// end in a NUL, the server's own checks judge it.
void PutGameName(std::span<uint8_t> out, const ServerGameName& name);
ServerGameName GetGameName(std::span<const uint8_t> in);

inline constexpr const char* kLoadReadErrorText =
    "GameServerLoad: dbRead returned error (trying to load game data)";
inline constexpr const char* kLoadSizeErrorText =
    "GameServerLoad: size of data read is invalid (trying to load game data)";
inline constexpr const char* kLoadInvalidText =
    "GameServerLoad: data read is invalid (trying to load game data)";

// GameServerLoad's read: record `recordName` index 0 of the user and game from `file`. 0
// with the bytes, or the store's code, reported as kLoadReadErrorText.
int ReadServerRecord(int32_t userId, const char* game, const char* recordName, GameServerServices& services,
                     const char* file, std::vector<uint8_t>& data);

// GameServerLoad's checks of the bytes read: exactly `size` of them (else
// kLoadSizeErrorText), which `parse` (bytes to optional<Record>) turns into a record
// `playable` accepts (else kLoadInvalidText). 0 with `live` replaced; -1 with it unchanged.
template <class Record, class Parse, class Playable>
int AcceptServerRecord(Record& live, std::span<const uint8_t> data, std::size_t size,
                       GameServerServices& services, Parse parse, Playable playable)
{
    if (data.size() != size) {
        services.ReportPlaybackError(kLoadSizeErrorText);
        return -1;
    }
    std::optional<Record> loaded = parse(data);
    if (!loaded || !playable(*loaded)) {
        services.ReportPlaybackError(kLoadInvalidText);
        return -1;
    }
    live = *loaded;
    return 0;
}

} // namespace lumbra
