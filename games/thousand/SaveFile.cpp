/*
 * Converts the lasting part of a game (rows, surrender flags, last opener) to and from a compact
 * byte buffer, and moves that buffer to and from disk. Saving runs EncodeSave before a file is
 * opened, so a refused game touches nothing on disk. Loading stops at a SaveData, and the caller
 * puts it into the state with ApplySave as a separate step.
 */
#include "games/thousand/SaveFile.h"

#include <memory>
#include <string>

#include "platform/kernel/path.h"

namespace thousand {

std::optional<std::vector<uint8_t>> EncodeSave(const GameState& g)
{
    // Row 0 is the all-zero start row and is not written, so R rows need R + 1 entries in both
    // tables. R itself must fit the single byte it gets below.
    if (g.rowCount < 0 || g.rowCount > kMaxSavedRows ||
        g.totals.size() < static_cast<size_t>(g.rowCount) + 1 ||
        g.marks.size() < static_cast<size_t>(g.rowCount) + 1)
        return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(kSaveHeaderSize + 6 * g.rowCount));
    out.push_back(2);
    out.push_back(5);
    out.push_back(static_cast<uint8_t>(g.rowCount));
    // The flags go human, player 1, player 2, unlike the cells of a row, which go player 1, player
    // 2, human. DecodeSave mirrors both orders.
    out.push_back(static_cast<uint8_t>(g.surrenderUsed[3] ? 1 : 0));
    out.push_back(static_cast<uint8_t>(g.surrenderUsed[1] ? 1 : 0));
    out.push_back(static_cast<uint8_t>(g.surrenderUsed[2] ? 1 : 0));
    if (g.lastOpener < 0 || g.lastOpener > 3)
        return std::nullopt;
    out.push_back(static_cast<uint8_t>(g.lastOpener));
    for (int r = 1; r <= g.rowCount; ++r) {
        for (size_t i = 0; i < 3; ++i) {
            int total = g.totals[static_cast<size_t>(r)][i];
            int mark = g.marks[static_cast<size_t>(r)][i];
            // The limits are what one byte can hold: -1010 gives -101 + 101 = 0, and 1540 gives
            // 154 + 101 = 255.
            if (total < kMinSavedTotal || total > kMaxSavedTotal || (mark != 0 && mark != kSurrenderMark))
                return std::nullopt;
            // Totals are multiples of 10; the division rounds toward zero as the file always did.
            out.push_back(static_cast<uint8_t>(total / 10 + 101));
            // No mark (0) is stored as 50 and the surrender mark (-5000) as 0.
            out.push_back(static_cast<uint8_t>((mark + 5000) / 100));
        }
    }
    return out;
}

std::optional<SaveData> DecodeSave(std::span<const uint8_t> bytes)
{
    if (bytes.size() < static_cast<size_t>(kSaveHeaderSize))
        return std::nullopt;
    SaveData d;
    d.rowCount = bytes[2];
    // This length check covers the unchecked reads in the row loop: with R = 2 the buffer needs 7
    // + 12 = 19 bytes.
    if (bytes.size() < static_cast<size_t>(kSaveHeaderSize) + 6u * static_cast<size_t>(d.rowCount))
        return std::nullopt;
    for (size_t i = 3; i <= 5; ++i)
        if (bytes[i] > 1)
            return std::nullopt;
    if (bytes[6] > 3)
        return std::nullopt;
    d.surrenderUsed[3] = bytes[3];
    d.surrenderUsed[1] = bytes[4];
    d.surrenderUsed[2] = bytes[5];
    d.lastOpener = bytes[6];
    size_t at = kSaveHeaderSize;
    for (int r = 0; r < d.rowCount; ++r) {
        ScoreRow totals{}, marks{};
        for (size_t i = 0; i < 3; ++i) {
            uint8_t b = bytes[at++];
            uint8_t m = bytes[at++];
            if (m != 0 && m != 50)
                return std::nullopt;
            // Reverses the encoding: byte 101 gives 0, byte 201 gives 1000.
            totals[i] = 10 * b - 1010;
            marks[i] = 100 * m - 5000;
        }
        d.totals.push_back(totals);
        d.marks.push_back(marks);
    }
    return d;
}

void ApplySave(GameState& g, const SaveData& data)
{
    g.rowCount = data.rowCount;
    g.surrenderUsed = data.surrenderUsed;
    g.lastOpener = data.lastOpener;
    // Row 0 is put back first, so that index r is again the row after deal r and rowCount indexes
    // the newest row.
    g.totals.assign(1, ScoreRow{});
    g.marks.assign(1, ScoreRow{});
    g.totals.insert(g.totals.end(), data.totals.begin(), data.totals.end());
    g.marks.insert(g.marks.end(), data.marks.begin(), data.marks.end());
}

namespace {

// unique_ptr skips the deleter for a null pointer, so a failed open never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

SaveResult WriteSaveFile(const GameState& g, const char* path)
{
    std::optional<std::vector<uint8_t>> bytes = EncodeSave(g);
    if (!bytes)
        return SaveResult::Refused;
    std::string temp = std::string(path) + ".tmp";
    {
        File f(win::fopen(temp.c_str(), "wb"));
        if (!f)
            return SaveResult::Failed;
        bool ok = std::fwrite(bytes->data(), 1, bytes->size(), f.get()) == bytes->size();
        // The flush stands left of && so that it runs even after a short write.
        ok = std::fflush(f.get()) == 0 && ok;
        // fclose can report a late write error, so its result counts too. release() gives up
        // ownership first, otherwise the File would close the handle a second time.
        if (std::fclose(f.release()) != 0 || !ok) {
            win::remove(temp.c_str());
            return SaveResult::Failed;
        }
    }
    if (win::rename(temp.c_str(), path) != 0) {
        win::remove(temp.c_str());
        return SaveResult::Failed;
    }
    return SaveResult::Ok;
}

LoadResult ReadSaveFile(SaveData& out, const char* path)
{
    File f(win::fopen(path, "rb"));
    if (!f)
        return LoadResult::Missing;
    // The largest file the format describes is 7 + 6 x 255 bytes; what follows is ignored.
    std::vector<uint8_t> bytes(static_cast<size_t>(kSaveHeaderSize + 6 * kMaxSavedRows));
    // A short read is normal, as most games have fewer than 255 rows. The buffer is cut to what
    // arrived so that DecodeSave judges the real length.
    size_t n = std::fread(bytes.data(), 1, bytes.size(), f.get());
    bytes.resize(n);
    std::optional<SaveData> d = DecodeSave(bytes);
    if (!d)
        return LoadResult::Refused;
    // The caller's data is replaced only after the whole buffer has been accepted.
    out = *d;
    return LoadResult::Ok;
}

bool SaveFileExists(const char* path)
{
    File f(win::fopen(path, "rb"));
    return f != nullptr;
}

} // namespace thousand
