// 1000.sav: seven header bytes, then for rows 1..R and within a row for player 1,
// player 2 and the human a total byte (total / 10 + 101) and a mark byte
// ((mark + 5000) / 100). No checksum.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "games/thousand/GameState.h"

namespace thousand {

inline constexpr const char* kSaveFileName = "1000.sav";
inline constexpr int kSaveHeaderSize = 7;
inline constexpr int kMinSavedTotal = -1010, kMaxSavedTotal = 1540, kMaxSavedRows = 255;

struct SaveData {
    int32_t rowCount = 0;
    PerSeat surrenderUsed{};
    int32_t lastOpener = 0;
    std::vector<ScoreRow> totals; // rows 1..R
    std::vector<ScoreRow> marks;
};

// nullopt when a total lies outside -1010..1540, a mark is neither 0 nor -5000, or R
// is above 255: such a game cannot be written so that it loads as itself.
std::optional<std::vector<uint8_t>> EncodeSave(const GameState& g);
// Checks the whole buffer: at least 7 + 6R bytes, flags 0 or 1, last opener 0..3,
// marks bytes 0 or 50. Bytes 0 and 1 and anything after the rows are not examined.
std::optional<SaveData> DecodeSave(std::span<const uint8_t> bytes);
// Puts a decoded game into a cleared state record.
void ApplySave(GameState& g, const SaveData& data);

enum class SaveResult { Ok, Refused, Failed };
// Writes beside the file and renames it over, so a failure keeps the previous file.
SaveResult WriteSaveFile(const GameState& g, const char* path = kSaveFileName);

enum class LoadResult { Ok, Missing, Refused };
LoadResult ReadSaveFile(SaveData& out, const char* path = kSaveFileName);
bool SaveFileExists(const char* path = kSaveFileName);

} // namespace thousand
