// The record in which the main client hands a module the player's name, mode and balance,
// and takes the balance back when the module leaves (WM_COPYDATA channel 3).
//
// Wire form, 49 bytes packed, no padding:
//   0-20   user name, NUL-terminated, at most 20 characters
//   21-40  mode text ("ONLINE" or "OFFLINE"), NUL-terminated, at most 19 characters
//   41-48  balance, IEEE double, little-endian, unaligned
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace lumbra {

inline constexpr std::size_t kAccountRecordSize = 49;
inline constexpr std::size_t kAccountNameSize = 21; // with its NUL
inline constexpr std::size_t kAccountModeSize = 20; // with its NUL

class AccountRecord {
public:
    const char* GetName() const { return name.data(); }
    const char* GetMode() const { return mode.data(); }
    double GetBalance() const { return balance; }
    // Zero-fill the field, then copy at most 20 (name) or 19 (mode) characters; the field
    // always ends in a NUL. Null copies nothing.
    void SetName(const char* text);
    void SetMode(const char* text);
    void SetBalance(double value) { balance = value; }

private:
    std::array<char, kAccountNameSize> name{};
    std::array<char, kAccountModeSize> mode{};
    double balance = 0.0;
};

// The 49 bytes of the wire form; unused field bytes are zero.
std::array<uint8_t, kAccountRecordSize> SerializeAccountRecord(const AccountRecord& record);
// Reads the wire form. Refused (nullopt): any size other than 49, or a balance that is not
// a finite number, which no booking could come back from. A text field without its NUL
// is cut to its first 20 or 19 characters.
std::optional<AccountRecord> ParseAccountRecord(std::span<const uint8_t> bytes);

} // namespace lumbra
