// The saved-game store: the file "db_savef" in the module's folder, a sequence of records
// with no file header. Each record is a 76-byte header and its data:
//
//   offset  width  field
//   0       4      user id, int32 little-endian
//   4       32     game, NUL-padded text (the module's server tag, as "CS")
//   36      32     name, NUL-padded text (the record's kind, as "CSDATA" or "PKTLOG")
//   68      4      index, int32 little-endian
//   72      4      size, the number of data bytes that follow
//   76      size   data
//
// Game and name are compared over at most 32 characters, exactly (case matters); a text
// that fills its 32 bytes has no terminator. The programs only read and delete records;
// EncodeDbRecord is for whatever produces a saved game (tests, fixture writers).
//
// Results: 0, -1 or -18. The size is taken as unsigned, and a record that would run past
// the end of the file ends the walk (-18 for the reads, -1 for dbDelete) rather than
// being sought over.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lumbra/framework/DbCodes.h"

namespace lumbra {

inline constexpr const char* kDbSaveFile = "db_savef";
inline constexpr std::size_t kDbHeaderSize = 76;
inline constexpr std::size_t kDbTextWidth = 32;

struct DbRecordHeader {
    int32_t userId = 0;
    std::array<char, kDbTextWidth> game{};
    std::array<char, kDbTextWidth> name{};
    int32_t index = 0;
    uint32_t size = 0;

    // The text of a field, at most 32 characters.
    static std::string Text(const std::array<char, kDbTextWidth>& field);
    // True when the field equals `text` over at most 32 characters.
    static bool Matches(const std::array<char, kDbTextWidth>& field, const char* text);
};

std::array<uint8_t, kDbHeaderSize> SerializeDbRecordHeader(const DbRecordHeader& h);
// Refuses anything but exactly 76 bytes.
std::optional<DbRecordHeader> ParseDbRecordHeader(std::span<const uint8_t> bytes);

// One whole record, header and data, as it stands in the file. Texts longer than 32
// characters are cut.
std::vector<uint8_t> EncodeDbRecord(int32_t userId, const char* game, const char* name, int32_t index,
                                    std::span<const uint8_t> data);

// Writes a whole store file through a temporary beside it, flushed and closed before it
// is renamed over the file; on any failure the temporary is removed, the old file stays
// and the result is false.
bool WriteFileReplacing(const char* file, std::span<const uint8_t> bytes);

// The data of the first record of this user, game, name (any name when null) and index.
// 0 and the data (its size is the data's size); -1 when no game is given; -18 when the
// file cannot be opened or no record matches.
int dbRead(int32_t userId, const char* game, const char* name, int32_t index, std::vector<uint8_t>& data,
           const char* file = kDbSaveFile);

// Rewrites the file without the matching records: the user's records of `game` (every
// game when null) and, only when `byName` is set, of `name` (every name when null) and
// `index`. 0 on success; -18 when `byName` is set and nothing matched; -1 when the file
// cannot be opened, is malformed, or the new file cannot be written. The new contents go
// to a temporary file beside it that is then renamed over it, so a failure loses nothing.
int dbDelete(int32_t userId, const char* game, const char* name, int32_t index, int byName,
             const char* file = kDbSaveFile);

// Every record of the user and game (every game when null).
int dbDeleteUser(int32_t userId, const char* game, const char* file = kDbSaveFile);

// 0 and the game of the user's first record (at most 32 characters); -1 without an
// output; -18 when the file cannot be opened or the user has no record.
int dbGameName(int32_t userId, std::string* name, const char* file = kDbSaveFile);

} // namespace lumbra
