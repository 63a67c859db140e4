/*
 * Stores fixed-size records in a file with every byte inverted and finds them by scanning for the
 * key from the start. Each operation opens the file anew and works in the one member buffer,
 * record, so calls on the same object must not overlap. Scans run up to lastIndex, which SetPath
 * measures and Create refreshes by calling it. The account keeps its balance as decimal text in
 * field 1 and hands its arithmetic to ModifyField, so that reading, deciding and writing happen in
 * one pass.
 */
#include "corvel/casino/wire/RecordFile.h"

#include <cstdio>
#include <limits>
#include <memory>

#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace corvel {
namespace {

using Record = std::array<uint8_t, record::kSize>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File Open(const std::string& path, const char* mode)
{
    if (path.empty())
        return nullptr;
    return File(win::fopen(path.c_str(), mode));
}

// Inverting twice restores the bytes, so the same call serves after reading and before writing.
void Invert(uint8_t* p, int n)
{
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(~p[i]);
}

// At most width - 1 bytes of the text, then zero bytes to the field's end.
void CopyField(Record& r, RecordField f, std::string_view text)
{
    size_t n = std::min(text.size(), static_cast<size_t>(f.width - 1));
    for (int i = 0; i < f.width; ++i)
        r[f.offset + i] = i < static_cast<int>(n) ? static_cast<uint8_t>(text[i]) : 0;
}

// The field as text: to its zero byte, or its whole width when it has none.
std::string FieldText(const uint8_t* r, RecordField f)
{
    std::string s(reinterpret_cast<const char*>(r + f.offset), f.width);
    return s.substr(0, s.find('\0'));
}

// Field numbers count from 1, the array from 0; any other number gives null, which callers have to
// test.
const RecordField* FieldOf(int index)
{
    return index >= 1 && index <= 3 ? &record::kFields[index - 1] : nullptr;
}

bool ReadRecord(std::FILE* f, Record& r)
{
    return std::fread(r.data(), 1, r.size(), f) == r.size();
}

// Finds key's first record from the file's start; leaves r inverted back and the stream
// after it. -1 when there is none.
long Find(std::FILE* f, int32_t lastIndex, std::string_view key, Record& r)
{
    for (int32_t i = 0; i <= lastIndex; ++i) {
        if (!ReadRecord(f, r))
            return -1;
        Invert(r.data(), record::kSize);
        if (FieldText(r.data(), record::kKey) == key)
            return i;
    }
    return -1;
}

// Gives the index of the last whole record, not the count, and rewinds the stream. 490 bytes give
// 1, 500 bytes also give 1 because the incomplete tail is dropped, and an empty file gives -1,
// just as a failure does.
int32_t CountRecords(std::FILE* f)
{
    if (std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return n < 0 ? -1 : static_cast<int32_t>(n / record::kSize - 1);
}

} // namespace

int32_t LeadingCents(std::string_view text)
{
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v never grows far enough to overflow 64 bits, however long
        // the text is.
        if (v > std::numeric_limits<int32_t>::max())
            return 0;
    }
    return static_cast<int32_t>(v);
}

CRecordFile::CRecordFile(std::string p)
{
    SetPath(std::move(p));
}

void CRecordFile::SetPath(std::string p)
{
    path = std::move(p);
    File f = Open(path, "rb");
    // With no readable file lastIndex is -1 and the scanning loops do not run at all.
    lastIndex = f ? CountRecords(f.get()) : -1;
}

int CRecordFile::Create(std::string_view key, std::string_view userId, std::string_view data1,
                        std::string_view data2, std::string_view data3)
{
    // FindId reads into the member record, so this test has to come before the new record is built
    // there.
    if (key.empty() || !FindId(key).empty())
        return 0;
    File f = Open(path, "ab");
    if (!f)
        return 0;
    record.fill(0);
    CopyField(record, record::kKey, key);
    CopyField(record, record::kUserId, userId);
    CopyField(record, record::kFields[0], data1);
    CopyField(record, record::kFields[1], data2);
    CopyField(record, record::kFields[2], data3);
    Invert(record.data(), record::kSize);
    // The seek does not move the write: a file opened for appending is written at its end.
    std::fseek(f.get(), 0, SEEK_SET);
    win::_locking(f.get(), win::_LK_LOCK, 0);
    // Appending writes after whatever another program appended meanwhile; a torn tail
    // of an earlier failed write is left behind, never read.
    bool ok = std::fwrite(record.data(), 1, record.size(), f.get()) == record.size();
    ok = std::fflush(f.get()) == 0 && ok;
    if (!ok)
        return 0;
    f.reset();
    // Measures the file again so that lastIndex takes in the new record; without this, later scans
    // would stop short of it.
    SetPath(path);
    return 1;
}

std::string CRecordFile::ReadField(std::string_view key, int index)
{
    const RecordField* field = FieldOf(index);
    File f = Open(path, "rb");
    if (!f || !field)
        return {};
    if (Find(f.get(), lastIndex, key, record) < 0)
        return {};
    return std::string(reinterpret_cast<const char*>(record.data() + field->offset), field->width);
}

std::string CRecordFile::FindId(std::string_view key)
{
    File f = Open(path, "rb");
    if (!f)
        return {};
    for (int32_t i = 0; i <= lastIndex; ++i) {
        if (!ReadRecord(f.get(), record))
            return {};
        // Only the key and the user id, bytes 0 to 23, are turned back, which is all this search
        // reads.
        Invert(record.data(), 24);
        if (FieldText(record.data(), record::kKey) == key)
            return FieldText(record.data(), record::kUserId);
    }
    return {};
}

// Takes the lock before reading, so the text handed to change is the one its result replaces.
// While change runs, the record waits in the member buffer, so change must not call other methods
// of this object: they would overwrite it.
int CRecordFile::ModifyField(std::string_view key, int index,
                             const std::function<std::optional<std::string>(const std::string&)>& change)
{
    File f = Open(path, "r+b");
    if (!f)
        return 0;
    if (win::_locking(f.get(), win::_LK_LOCK, 0) != 0)
        return 0;
    long at = Find(f.get(), lastIndex, key, record);
    if (at < 0)
        return 0;
    const RecordField* field = FieldOf(index);
    if (field) {
        auto value = change(FieldText(record.data(), *field));
        // Leaving here writes nothing, so a refused change keeps the stored record as it was.
        if (!value)
            return 0;
        CopyField(record, *field, *value);
    }
    Invert(record.data(), record::kSize);
    // Find has left the stream behind the record, so this goes back to its start (index 2 is byte
    // 490). C also requires a repositioning between reading and writing the same stream.
    if (std::fseek(f.get(), at * record::kSize, SEEK_SET) != 0)
        return 0;
    bool ok = std::fwrite(record.data(), 1, record.size(), f.get()) == record.size();
    return std::fflush(f.get()) == 0 && ok ? 1 : 0;
}

int CRecordFile::UpdateField(std::string_view key, std::string_view value, int index)
{
    std::string v(value);
    return ModifyField(key, index, [&](const std::string&) { return std::optional<std::string>(v); });
}

int CRecordFile::RenameKey(std::string_view oldKey, std::string_view newKey)
{
    // Equal keys count as done without a look at the file, even if no record has that key.
    if (oldKey == newKey)
        return 1;
    File f = Open(path, "r+b");
    if (!f || win::_locking(f.get(), win::_LK_LOCK, 0) != 0)
        return 0;
    for (int32_t i = 0; i <= lastIndex; ++i) {
        if (!ReadRecord(f.get(), record))
            return 0;
        // Only the key bytes are turned back and later inverted again; the rest stays in stored
        // form throughout, so the whole record can be written as it stands.
        Invert(record.data(), record::kKey.width);
        if (FieldText(record.data(), record::kKey) != oldKey)
            continue;
        CopyField(record, record::kKey, newKey);
        Invert(record.data(), record::kKey.width);
        if (std::fseek(f.get(), static_cast<long>(i) * record::kSize, SEEK_SET) != 0)
            return 0;
        bool ok = std::fwrite(record.data(), 1, record.size(), f.get()) == record.size();
        return std::fflush(f.get()) == 0 && ok ? 1 : 0;
    }
    return 0;
}

std::string CRecordFile::KeyAt(int index)
{
    if (index < 0 || index > lastIndex)
        return {};
    File f = Open(path, "rb");
    if (!f || std::fseek(f.get(), static_cast<long>(index) * record::kSize, SEEK_SET) != 0 ||
        !ReadRecord(f.get(), record))
        return {};
    Invert(record.data(), record::kKey.width);
    return FieldText(record.data(), record::kKey);
}

CFileAccount::CFileAccount(std::string recordFilePath, std::string name)
    : records(std::move(recordFilePath)), userName(std::move(name))
{
}

int32_t CFileAccount::GetBalance()
{
    // A missing record or file reads as an empty text and so as a balance of 0.
    return LeadingCents(records.ReadField(userName, 1));
}

int CFileAccount::SetBalance(int32_t cents)
{
    return records.UpdateField(userName, std::to_string(cents), 1);
}

int CFileAccount::Withdraw(int32_t cents)
{
    // The balance is checked inside the callback, on the text just read under the lock. With
    // "2500" stored, withdrawing 1000 writes "1500"; withdrawing 3000 gives nullopt, so the file
    // stays unchanged and the result is 0.
    return records.ModifyField(userName, 1, [&](const std::string& old) -> std::optional<std::string> {
        int32_t b = LeadingCents(old);
        if (cents < 0 || b < cents)
            return std::nullopt;
        return std::to_string(b - cents);
    });
}

int CFileAccount::Deposit(int32_t cents)
{
    return records.ModifyField(userName, 1, [&](const std::string& old) -> std::optional<std::string> {
        // Added in 64 bits, so that 2147483647 plus 1 is seen as too large and refused instead of
        // wrapping.
        int64_t b = int64_t{LeadingCents(old)} + cents;
        if (b < 0 || b > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return std::to_string(b);
    });
}

} // namespace corvel
