/*
 * Reads and deletes load the whole store into memory and walk its records in file order; nothing
 * is cached between calls, so each call sees the file as it stands. Lookups stop at the first
 * matching record, while a delete visits all of them, collects those to keep and rewrites the file
 * through a temporary. A store with a damaged record can still be read up to that point but is not
 * rewritten. Headers are packed field by field at fixed offsets, independent of struct padding.
 */
#include "lumbra/framework/SavedGameStore.h"

#include <cstdio>
#include <memory>
#include <new>

#include "lumbra/framework/Bytes.h"
#include "platform/kernel/path.h"

namespace lumbra {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The whole store in memory; nullopt when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadStore(const char* file)
{
    File f(win::fopen(file, "rb"));
    if (!f)
        return std::nullopt;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return std::nullopt;
    long length = std::ftell(f.get());
    if (length < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0)
        return std::nullopt;
    try {
        // An empty file gives an empty vector, meaning a store with no records, which callers tell
        // apart from nullopt; the read is skipped for it.
        std::vector<uint8_t> bytes(static_cast<std::size_t>(length));
        if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
            return std::nullopt;
        return bytes;
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// The spans point into the store buffer, so a view is valid only while that buffer lives; dbRead
// and dbDelete copy out what they keep.
struct RecordView {
    DbRecordHeader header;
    std::span<const uint8_t> whole; // header and data
    std::span<const uint8_t> data;
};

// Calls visit for each record in file order until it returns true. Returns false when
// the walk met a truncated header or a record whose data runs past the end: the rest of
// the file cannot be trusted.
template <class Visit> bool WalkRecords(std::span<const uint8_t> store, Visit visit)
{
    std::size_t at = 0;
    while (at < store.size()) {
        std::size_t left = store.size() - at;
        if (left < kDbHeaderSize)
            return false;
        auto header = ParseDbRecordHeader(store.subspan(at, kDbHeaderSize));
        // `left` is at least 76 here, so the subtraction cannot wrap, and comparing this way
        // avoids adding an unchecked size to the offset. With 100 bytes left, a size of 24 passes
        // and 25 ends the walk.
        if (!header || header->size > left - kDbHeaderSize)
            return false;
        std::size_t total = kDbHeaderSize + header->size;
        RecordView r{*header, store.subspan(at, total), store.subspan(at + kDbHeaderSize, header->size)};
        if (visit(r))
            return true;
        at += total;
    }
    return true;
}

} // namespace

bool WriteFileReplacing(const char* file, std::span<const uint8_t> bytes)
{
    std::string temp = std::string(file) + ".tmp";
    File f(win::fopen(temp.c_str(), "wb"));
    if (!f)
        return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // Flush and close run even after a failed write because `ok` is tested last. Both results
    // count, since buffered data may fail to be written only at this stage. release() gives up
    // ownership so that the closer does not close the file twice.
    ok = std::fflush(f.get()) == 0 && ok;
    ok = std::fclose(f.release()) == 0 && ok;
    if (ok && win::rename(temp.c_str(), file) == 0)
        return true;
    win::remove(temp.c_str());
    return false;
}

std::string DbRecordHeader::Text(const std::array<char, kDbTextWidth>& field)
{
    std::size_t n = 0;
    while (n < field.size() && field[n] != '\0')
        ++n;
    return std::string(field.data(), n);
}

bool DbRecordHeader::Matches(const std::array<char, kDbTextWidth>& field, const char* text)
{
    if (!text)
        return false;
    // A field "CS" equals the text "CS" at their shared NUL, while "CSDATA" fails at index 2.
    // Nothing past the end of `text` is read, as its NUL either mismatches or ends the loop.
    for (std::size_t i = 0; i < kDbTextWidth; ++i) {
        if (field[i] != text[i])
            return false;
        if (text[i] == '\0')
            return true;
    }
    // All 32 characters agreed without a NUL, so a longer `text` matches on its first 32.
    return true;
}

std::array<uint8_t, kDbHeaderSize> SerializeDbRecordHeader(const DbRecordHeader& h)
{
    std::array<uint8_t, kDbHeaderSize> out{};
    bytes::PutI32(out, 0, h.userId);
    for (std::size_t i = 0; i < kDbTextWidth; ++i) {
        out[4 + i] = static_cast<uint8_t>(h.game[i]);
        out[36 + i] = static_cast<uint8_t>(h.name[i]);
    }
    bytes::PutI32(out, 68, h.index);
    bytes::PutU32(out, 72, h.size);
    return out;
}

std::optional<DbRecordHeader> ParseDbRecordHeader(std::span<const uint8_t> in)
{
    if (in.size() != kDbHeaderSize)
        return std::nullopt;
    DbRecordHeader h;
    h.userId = bytes::GetI32(in, 0);
    for (std::size_t i = 0; i < kDbTextWidth; ++i) {
        h.game[i] = static_cast<char>(in[4 + i]);
        h.name[i] = static_cast<char>(in[36 + i]);
    }
    h.index = bytes::GetI32(in, 68);
    h.size = bytes::GetU32(in, 72);
    return h;
}

std::vector<uint8_t> EncodeDbRecord(int32_t userId, const char* game, const char* name, int32_t index,
                                    std::span<const uint8_t> data)
{
    std::vector<uint8_t> out(kDbHeaderSize);
    bytes::PutI32(out, 0, userId);
    bytes::PutText(out, 4, kDbTextWidth, game);
    bytes::PutText(out, 36, kDbTextWidth, name);
    bytes::PutI32(out, 68, index);
    bytes::PutU32(out, 72, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

int dbRead(int32_t userId, const char* game, const char* name, int32_t index, std::vector<uint8_t>& data,
           const char* file)
{
    if (!game)
        return kDbFileError;
    auto store = ReadStore(file);
    if (!store)
        return kDbNotFound;
    int result = kDbNotFound;
    // The walk's result is ignored: a match ahead of a damaged record still counts, and damage
    // before any match reads as not found.
    WalkRecords(*store, [&](const RecordView& r) {
        const DbRecordHeader& h = r.header;
        if (h.userId != userId || !DbRecordHeader::Matches(h.game, game) ||
            (name && !DbRecordHeader::Matches(h.name, name)) || h.index != index)
            return false;
        data.assign(r.data.begin(), r.data.end());
        result = kDbOk;
        return true;
    });
    return result;
}

int dbDelete(int32_t userId, const char* game, const char* name, int32_t index, int byName, const char* file)
{
    auto store = ReadStore(file);
    if (!store)
        return kDbFileError;
    std::vector<uint8_t> kept;
    int removed = 0;
    bool whole = WalkRecords(*store, [&](const RecordView& r) {
        const DbRecordHeader& h = r.header;
        bool match = h.userId == userId && (!game || DbRecordHeader::Matches(h.game, game));
        if (match && byName)
            match = (!name || DbRecordHeader::Matches(h.name, name)) && h.index == index;
        if (match)
            ++removed;
        else
            kept.insert(kept.end(), r.whole.begin(), r.whole.end());
        // Returning false keeps the walk going, so every match is dropped and the other records
        // are kept byte for byte.
        return false;
    });
    // `kept` lacks whatever follows the damage, so writing it back would lose those bytes.
    if (!whole)
        return kDbFileError;
    // Nothing removed: the file would be written back unchanged.
    if (removed > 0 && !WriteFileReplacing(file, kept))
        return kDbFileError;
    return byName && removed == 0 ? kDbNotFound : kDbOk;
}

// Passes byName 0, so the null name and index 0 are ignored and a user without records counts as
// success.
int dbDeleteUser(int32_t userId, const char* game, const char* file)
{
    return dbDelete(userId, game, nullptr, 0, 0, file);
}

int dbGameName(int32_t userId, std::string* name, const char* file)
{
    if (!name)
        return kDbFileError;
    auto store = ReadStore(file);
    if (!store)
        return kDbNotFound;
    int result = kDbNotFound;
    WalkRecords(*store, [&](const RecordView& r) {
        if (r.header.userId != userId)
            return false;
        *name = DbRecordHeader::Text(r.header.game);
        result = kDbOk;
        return true;
    });
    return result;
}

} // namespace lumbra
