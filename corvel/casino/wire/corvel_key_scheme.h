// The key scheme that the Corvel client, the roulette table, the server stand-in and
// the asset recipe share: the cipher's schedule constants, how stored material becomes
// a key, and the two system records of an installed record file. Change nothing here
// without changing every side at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "corvel/casino/wire/RecordFile.h"

namespace corvel::key_scheme {

// Digits (base 256) of each big number of the schedule: 211 bytes hold more than
// 256!, so every permutation of 0 to 255 can come out.
inline constexpr int kBigNumberDigits = 211;

// Round-dependent start offsets into the key, taken modulo the key length.
constexpr int SubstitutionStart(int r)
{
    return 7 * r;
}
constexpr int TranspositionStart(int r)
{
    return 7 * r + 3;
}
constexpr int MultiplierStart(int r)
{
    return 7 * r + 5;
}

// Settings with their built-in values: the material of the installed "login" record
// and the key text every new user gets (at most 20 characters; field 2 holds it).
inline constexpr std::string_view kDefaultLoginMaterial = "7corvel4door2lobby";
inline constexpr std::string_view kDefaultNewUserKey = "welcome2corvel";
inline constexpr int kNewUserKeyMax = 20;
// The registration record and the user key always run with six rounds.
inline constexpr int kUserKeyRounds = 6;

// Field 2 holds 21 bytes; the key is its first 20, zero bytes included.
inline constexpr int kUserKeyBytes = 20;

struct Key {
    std::string text;
    int rounds = 0;
};

// Material of field 1 or 3 (read to its zero byte, trailing blanks removed): its first
// byte '1' to '9' is the round count and the rest, followed by the record's user id,
// is the key text. Nothing usable gives nullopt.
std::optional<Key> DeriveKey(std::string_view material, std::string_view userId);

// The user key from a key text as field 2 stores it: the text cut to 20 bytes, then
// zero bytes to 20.
std::string UserKeyBytes(std::string_view keyText);

// Fresh material for a server to hand out: a round digit, then `letters` lowercase
// letters and digits from the Corvel generator (never a comma, blank or "ABORT").
std::string MakeMaterial(int letters = 20);

// True when material has the form MakeMaterial gives (used for settings from outside).
bool IsMaterial(std::string_view material);

inline constexpr std::string_view kLoginKey = "login";
inline constexpr std::string_view kLoginUserId = "0";

// The bytes of the record file as installed, inverted as stored; header-only so that
// the asset recipe writes the file without the library.
inline std::string InstalledRecordFileBytes(std::string_view loginMaterial = kDefaultLoginMaterial)
{
    auto make = [](std::string_view key, std::string_view id, std::string_view field1) {
        std::string r(record::kSize, '\0');
        auto put = [&r](RecordField f, std::string_view t) {
            r.replace(f.offset, std::min(t.size(), static_cast<size_t>(f.width - 1)),
                      t.substr(0, f.width - 1));
        };
        put(record::kKey, key);
        put(record::kUserId, id);
        put(record::kFields[0], field1);
        for (char& c : r)
            c = static_cast<char>(~static_cast<uint8_t>(c));
        return r;
    };
    return make(kLoginKey, kLoginUserId, loginMaterial) + make("install", "1", "");
}

// Writes the record file as installed: record 0 "login" (user id "0", field 1 the login
// material) and record 1 "install". Replaces the file; 1 on success.
int WriteInstalledRecordFile(const std::string& path, std::string_view loginMaterial = kDefaultLoginMaterial);

} // namespace corvel::key_scheme
