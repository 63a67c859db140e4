/*
 * Turns the high-score table into text and back, keeps it on disk, and decides which names and
 * scores may enter it. Reading is all or nothing: LeggiRecord loads the bytes, ParseScoreFile
 * accepts them only if each record and the tail are well formed, and any failure ends in the
 * default table. Writing goes the other way, through FormatScoreFile to a temporary file that then
 * takes the real name. For a new entry, EntersTable is asked first, then AcceptableName, and
 * InsertScore places it. No state is shared between calls; the caller owns the table.
 */
#include "games/Twinfold/HighScores.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "games/Twinfold/TwinfoldLog.h"
#include "platform/kernel/path.h"

namespace twinfold {
namespace {

// A real table is under 200 bytes; anything far larger is not ours.
constexpr size_t kMaxScoreFileBytes = 64 * 1024;

bool IsBlank(uint8_t c)
{
    return c == ' ' || c == '\t';
}

// Reads one record at `at`; moves `at` past its line end. Returns the reason it failed.
std::string ParseRecord(std::span<const uint8_t> b, size_t& at, HighScoreEntry& out)
{
    auto skipBlanks = [&] {
        while (at < b.size() && IsBlank(b[at]))
            ++at;
    };
    skipBlanks();
    if (at >= b.size() || b[at] != '"')
        return "no opening quote";
    ++at;
    size_t nameStart = at;
    // A line end also stops the scan, so a missing quote cannot swallow the next record into this
    // name. There is no escape for a quote inside a name.
    while (at < b.size() && b[at] != '"' && b[at] != '\r' && b[at] != '\n')
        ++at;
    if (at >= b.size() || b[at] != '"')
        return "unclosed quote";
    out.name.assign(reinterpret_cast<const char*>(b.data()) + nameStart, at - nameStart);
    ++at;
    skipBlanks();
    if (at >= b.size() || b[at] != ',')
        return "no comma after the name";
    ++at;
    skipBlanks();
    size_t digitsStart = at;
    int64_t score = 0;
    while (at < b.size() && b[at] >= '0' && b[at] <= '9') {
        score = score * 10 + (b[at] - '0');
        // Tested after each digit, so the score is at most 2^53 before it is multiplied by 10 and
        // cannot overflow 64 bits.
        if (score > kMaxStoredScore)
            return "score above 2^53";
        ++at;
    }
    // Catches an empty field and a sign, so "-5" is refused.
    if (at == digitsStart)
        return "score is not plain digits";
    out.score = score;
    skipBlanks();
    if (at >= b.size())
        return "";
    if (b[at] == '\r' && at + 1 < b.size() && b[at + 1] == '\n') {
        at += 2;
        return "";
    }
    if (b[at] == '\n') {
        ++at;
        return "";
    }
    // Reached by anything else after the digits, such as "12x", "1.5" or a lone CR.
    return "score is not plain digits";
}

// Mirrors the limits of ParseRecord, so what is written can be read again.
bool Writable(const HighScoreEntry& e)
{
    return e.score >= 0 && e.score <= kMaxStoredScore && e.name.find_first_of("\"\r\n") == std::string::npos;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

HighScoreTable DefaultHighScores()
{
    HighScoreTable t;
    // Gives 250000, 200000, 150000, 100000 and 50000, best first.
    for (int i = 0; i < kHighScoreEntries; ++i)
        t.entries[static_cast<size_t>(i)] = {"TORVANIK", 300000 - 50000 * (i + 1)};
    return t;
}

ScoreFileParse ParseScoreFile(std::span<const uint8_t> bytes)
{
    HighScoreTable t;
    size_t at = 0;
    for (int i = 0; i < kHighScoreEntries; ++i) {
        if (at >= bytes.size())
            return {std::nullopt, "only " + std::to_string(i) + " records"};
        std::string why = ParseRecord(bytes, at, t.entries[static_cast<size_t>(i)]);
        if (!why.empty())
            return {std::nullopt, "record " + std::to_string(i + 1) + ": " + why};
    }
    for (; at < bytes.size(); ++at) {
        uint8_t c = bytes[at];
        if (!IsBlank(c) && c != '\r' && c != '\n')
            return {std::nullopt, "data after the fifth record"};
    }
    return {t, ""};
}

std::optional<std::string> FormatScoreFile(const HighScoreTable& table)
{
    std::string out;
    for (const auto& e : table.entries) {
        if (!Writable(e))
            return std::nullopt;
        out += '"';
        out += e.name;
        out += "\",";
        out += std::to_string(e.score);
        out += "\r\n";
    }
    return out;
}

std::string WithSeparator(std::string_view folder)
{
    std::string p(folder);
    // The empty test must come first, since back() on an empty string is undefined.
    if (p.empty() || (p.back() != '\\' && p.back() != '/'))
        p += '\\';
    return p;
}

std::string ScoreFilePath(std::string_view folder)
{
    return WithSeparator(folder) + std::string(kScoreFileName);
}

HighScoreTable LeggiRecord(std::string_view folder)
{
    std::string path = ScoreFilePath(folder);
    File f(win::fopen(path.c_str(), "rb"));
    if (!f) {
        // A missing file is the normal case before the first record, so it is not logged.
        if (errno != ENOENT)
            Log(path + ": cannot be read (" + std::strerror(errno) + "); the default high scores are used");
        return DefaultHighScores();
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Checked after each chunk, so at most one chunk beyond the limit is ever held in memory.
        if (bytes.size() > kMaxScoreFileBytes) {
            Log(path + ": too large; the default high scores are used");
            return DefaultHighScores();
        }
    }
    // fread returns 0 both at the end and on an error; only ferror tells a cut-off read from a
    // complete file.
    if (std::ferror(f.get())) {
        Log(path + ": read error; the default high scores are used");
        return DefaultHighScores();
    }
    ScoreFileParse parsed = ParseScoreFile(bytes);
    if (!parsed.table) {
        Log(path + ": " + parsed.error + "; the default high scores are used");
        return DefaultHighScores();
    }
    // Only the first entry is tested; a 0 further down is accepted.
    if (parsed.table->entries[0].score == 0) {
        Log(path + ": entry 1 scores 0; the default high scores are used");
        return DefaultHighScores();
    }
    return *parsed.table;
}

std::string WriteScoreFile(std::string_view folder, const HighScoreTable& table)
{
    std::string path = ScoreFilePath(folder);
    auto fail = [&](std::string why) {
        Log(path + ": not written: " + why);
        return why;
    };
    // Formatted before any file is opened, so a table that cannot be stored leaves the disk
    // untouched.
    std::optional<std::string> text = FormatScoreFile(table);
    if (!text)
        return fail("an entry cannot be stored");
    std::string temp = path + ".new";
    File f(win::fopen(temp.c_str(), "wb"));
    if (!f)
        return fail(std::string("cannot create ") + temp + " (" + std::strerror(errno) + ")");
    bool ok = std::fwrite(text->data(), 1, text->size(), f.get()) == text->size();
    // The call stands to the left of && so that it runs even after a failed write; the close below
    // does the same.
    ok = std::fflush(f.get()) == 0 && ok;
    // release() gives up the handle, so FileCloser does not close it a second time. The file must
    // be closed before the rename, as Windows may refuse to rename an open one.
    ok = std::fclose(f.release()) == 0 && ok;
    if (!ok) {
        // The reason is copied before the remove, which may change errno.
        std::string why = std::strerror(errno);
        win::remove(temp.c_str());
        return fail("write error (" + why + ")");
    }
    if (win::rename(temp.c_str(), path.c_str()) != 0) {
        std::string why = std::strerror(errno);
        win::remove(temp.c_str());
        return fail("cannot replace it (" + why + ")");
    }
    return "";
}

bool AcceptableName(std::string_view name)
{
    int characters = 0;
    size_t i = 0;
    while (i < name.size()) {
        auto c = static_cast<uint8_t>(name[i]);
        uint32_t cp = 0;
        int more = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            more = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            more = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            more = 3;
        } else {
            return false;
        }
        // The lead byte is counted in what is left, so a three-byte character with only two bytes
        // remaining is refused before the loop reads past the end.
        if (name.size() - i <= static_cast<size_t>(more))
            return false;
        for (int k = 1; k <= more; ++k) {
            auto d = static_cast<uint8_t>(name[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // The least value that needs each length. Bytes C0 80 decode to 0, below 0x80, so this
        // overlong form is refused, as are surrogates.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kLeast[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        // Refusing quotes and control characters, CR and LF among them, keeps an accepted name
        // within what Writable allows.
        if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == '"')
            return false;
        i += static_cast<size_t>(more) + 1;
        ++characters;
    }
    return characters >= 1 && characters <= kMaxNameLength;
}

bool EntersTable(const HighScoreTable& table, int64_t score)
{
    // Strictly above, so a score equal to the last entry does not get in.
    return score > table.entries.back().score;
}

void InsertScore(HighScoreTable& table, const std::string& name, int64_t score)
{
    // With the default table, 120000 passes the first three entries, takes the place of 100000,
    // which then takes that of 50000; the 50000 left in carried is dropped.
    HighScoreEntry carried{name, score};
    for (auto& e : table.entries) {
        if (carried.score > e.score)
            std::swap(carried, e);
    }
}

} // namespace twinfold
