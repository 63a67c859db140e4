// The local user-data file: records of 245 bytes, every byte stored inverted, each a
// key, a user id and three text fields; and the practice account kept in field 1.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

struct RecordField {
    int offset;
    int width;
};

namespace record {
inline constexpr int kSize = 245;
inline constexpr RecordField kKey{0, 11};
inline constexpr RecordField kUserId{11, 13};
inline constexpr RecordField kFields[3] = {{24, 150}, {174, 21}, {195, 50}};
} // namespace record

class CRecordFile {
public:
    explicit CRecordFile(std::string path = "");

    void SetPath(std::string path);
    const std::string& Path() const { return path; }
    int LastIndex() const { return lastIndex; }

    int Create(std::string_view key, std::string_view userId, std::string_view data1, std::string_view data2,
               std::string_view data3);
    // The field's full width (zero bytes and filler included); empty when not found.
    std::string ReadField(std::string_view key, int index);
    std::string FindId(std::string_view key);
    int UpdateField(std::string_view key, std::string_view value, int index);
    int RenameKey(std::string_view oldKey, std::string_view newKey);
    std::string KeyAt(int index);

    // Read, change and write field `index` of key's record under one lock of the file,
    // so two programs booking on one file lose nothing. change gets the field's text
    // (to its zero byte) and gives the new text, or nullopt to leave it (result 0).
    int ModifyField(std::string_view key, int index,
                    const std::function<std::optional<std::string>(const std::string&)>& change);

private:
    std::array<uint8_t, record::kSize> record{};
    std::string path;
    int32_t lastIndex = -1;
};

// Whole cents.
class CAccount {
public:
    virtual ~CAccount() = default;
    virtual int Withdraw(int32_t cents) = 0;
    virtual int Deposit(int32_t cents) = 0;
    virtual int32_t GetBalance() = 0;
};

class CFileAccount : public CAccount {
public:
    CFileAccount(std::string recordFilePath, std::string userName);
    int Withdraw(int32_t cents) override;
    int Deposit(int32_t cents) override;
    int32_t GetBalance() override;
    int SetBalance(int32_t cents);

private:
    CRecordFile records;
    std::string userName;
};

// The decimal number at the start of a text (non-digits end it); 0 when there is none,
// and 0 when it does not fit 32 bits.
int32_t LeadingCents(std::string_view text);

} // namespace corvel
