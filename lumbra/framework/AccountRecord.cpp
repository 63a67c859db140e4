/*
 * Converts an AccountRecord to and from its packed wire bytes one byte at a time, so neither
 * struct padding nor the machine's byte order reaches the wire. Parsing puts text back through the
 * setters, which leaves both fields terminated.
 */
#include "lumbra/framework/AccountRecord.h"

#include <bit>
#include <cmath>
#include <string>

namespace lumbra {
namespace {

// Each offset adds the previous field's width: 0, then 0 + 21 = 21, then 21 + 20 = 41. The assert
// ties 41 + 8 to the record size, so a width changed alone stops the build.
constexpr std::size_t kNameAt = 0;
constexpr std::size_t kModeAt = kNameAt + kAccountNameSize;
constexpr std::size_t kBalanceAt = kModeAt + kAccountModeSize;
static_assert(kBalanceAt + 8 == kAccountRecordSize);

// The field is cleared before the text is read, so `text` must not point into the same field.
template <std::size_t N> void CopyField(std::array<char, N>& field, const char* text)
{
    field.fill('\0');
    for (std::size_t i = 0; text && i + 1 < N && text[i] != '\0'; ++i)
        field[i] = text[i];
}

// A field's text as it stands in the bytes: up to its NUL or the field's end.
std::string FieldText(std::span<const uint8_t> bytes, std::size_t at, std::size_t width)
{
    std::string text;
    for (std::size_t i = 0; i < width && bytes[at + i] != 0; ++i)
        text.push_back(static_cast<char>(bytes[at + i]));
    return text;
}

} // namespace

void AccountRecord::SetName(const char* text)
{
    CopyField(name, text);
}

void AccountRecord::SetMode(const char* text)
{
    CopyField(mode, text);
}

std::array<uint8_t, kAccountRecordSize> SerializeAccountRecord(const AccountRecord& record)
{
    std::array<uint8_t, kAccountRecordSize> out{};
    const char* name = record.GetName();
    for (std::size_t i = 0; i < kAccountNameSize && name[i] != '\0'; ++i)
        out[kNameAt + i] = static_cast<uint8_t>(name[i]);
    const char* mode = record.GetMode();
    for (std::size_t i = 0; i < kAccountModeSize && mode[i] != '\0'; ++i)
        out[kModeAt + i] = static_cast<uint8_t>(mode[i]);
    uint64_t bits = std::bit_cast<uint64_t>(record.GetBalance());
    for (std::size_t i = 0; i < 8; ++i)
        out[kBalanceAt + i] = static_cast<uint8_t>(bits >> (8 * i));
    return out;
}

std::optional<AccountRecord> ParseAccountRecord(std::span<const uint8_t> bytes)
{
    // Checked before any byte is read, since the offsets below are used without further bounds
    // checks.
    if (bytes.size() != kAccountRecordSize)
        return std::nullopt;
    uint64_t bits = 0;
    for (std::size_t i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(bytes[kBalanceAt + i]) << (8 * i);
    double balance = std::bit_cast<double>(bits);
    // Only NaN and the infinities are refused; a negative balance passes.
    if (!std::isfinite(balance))
        return std::nullopt;
    AccountRecord record;
    record.SetName(FieldText(bytes, kNameAt, kAccountNameSize).c_str());
    record.SetMode(FieldText(bytes, kModeAt, kAccountModeSize).c_str());
    record.SetBalance(balance);
    return record;
}

} // namespace lumbra
