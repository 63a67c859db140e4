// The table of the five best scores, the file SCORE.DAT that keeps it, and the rules of
// a new entry.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace twinfold {

inline constexpr int kHighScoreEntries = 5;
inline constexpr int kMaxNameLength = 14; // characters, not bytes
// Scores are whole points that must survive a double.
inline constexpr int64_t kMaxStoredScore = int64_t{1} << 53;

inline constexpr std::string_view kScoreFileName = "SCORE.DAT";
inline constexpr std::string_view kNamePrompt = "Enter your name (max 14 letters):";
inline constexpr std::string_view kNameTitle = "RECORD!";

struct HighScoreEntry {
    std::string name;
    int64_t score = 0;
    bool operator==(const HighScoreEntry&) const = default;
};

// Entry 1 (best) is entries[0]. Kept in file order, never sorted.
struct HighScoreTable {
    std::array<HighScoreEntry, kHighScoreEntries> entries;
    bool operator==(const HighScoreTable&) const = default;
};

HighScoreTable DefaultHighScores();

struct ScoreFileParse {
    std::optional<HighScoreTable> table; // empty when the bytes are not a score file
    std::string error;                   // why, when table is empty
};

// Five lines of "name",score ending in CR LF or LF (the last one may have none), with
// blanks allowed around the fields; trailing empty lines are ignored.
ScoreFileParse ParseScoreFile(std::span<const uint8_t> bytes);
// Empty when an entry could not be read back: a name holding a double quote or a line
// end, or a score outside 0..2^53.
std::optional<std::string> FormatScoreFile(const HighScoreTable& table);

// The folder with "\" added when it ends in neither separator.
std::string WithSeparator(std::string_view folder);
// The program folder with "\" added when it ends in neither separator, then SCORE.DAT.
std::string ScoreFilePath(std::string_view folder);
// The table from the folder's SCORE.DAT; the defaults when it is missing, unreadable,
// malformed or entry 1 scores 0 (logged, never shown). Never creates the file.
HighScoreTable LeggiRecord(std::string_view folder);
// Writes a temporary file beside SCORE.DAT and renames it over it, so a failure leaves
// the old file whole. Returns "" or the reason (also logged).
std::string WriteScoreFile(std::string_view folder, const HighScoreTable& table);

// A name the input box takes: 1..14 characters of valid UTF-8 with no double quote and
// no control character.
bool AcceptableName(std::string_view name);
// Whether a final score enters the table (above entry 5).
bool EntersTable(const HighScoreTable& table, int64_t score);
// Carries the new entry down the table; an equal score goes below; entry 5 falls off.
void InsertScore(HighScoreTable& table, const std::string& name, int64_t score);

} // namespace twinfold
