// The 258-byte user information record (registration, RETRIEVE, UPDATE) and the
// checks of the registration and user-name dialogs, as pure functions.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel {

struct UserInfo {
    std::string firstName, lastName, birthDate, street, city, state, zip, country, userName, password, email,
        homePhone, daytimePhone;
};

class UserInfoRecord {
public:
    static constexpr size_t kSize = 258;
    struct Field {
        int offset;
        int width;
        bool terminated; // false: the telephones, zero-padded without a terminator
    };
    enum Index {
        FirstName,
        LastName,
        BirthDate,
        Street,
        City,
        State,
        Zip,
        Country,
        UserName,
        Password,
        Email,
        HomePhone,
        DaytimePhone,
        kFieldCount
    };
    static const std::array<Field, kFieldCount>& Layout();

    // practice: "REGINFO" stands in the first field instead of the first name.
    static UserInfoRecord Build(const UserInfo& info, bool practice = false);
    // The first 258 bytes of an answer; a shorter answer is zero-filled.
    static UserInfoRecord FromAnswer(std::string_view answer);

    std::string Get(Index i) const;
    void Set(Index i, std::string_view text);
    // The keeping form: the text and its zero byte, the field's later bytes as they
    // were; the telephones as Set writes them (zero-padded, no terminator when full).
    void Put(Index i, std::string_view text);
    bool operator==(const UserInfoRecord&) const = default;
    UserInfo ToInfo() const;
    std::string Bytes() const { return std::string(reinterpret_cast<const char*>(bytes.data()), kSize); }

private:
    std::array<uint8_t, kSize> bytes{};
};

// Controls of the two dialogs that a failed check focuses.
namespace control {
inline constexpr int kNone = 0;
inline constexpr int kFirstName = 1024, kLastName = 1025, kBirthDate = 1026, kStreet = 1028, kCity = 1014,
                     kCountry = 1143, kState = 1015, kZip = 1016, kEmail = 1021, kHomePhone = 1019,
                     kDaytimePhone = 1020, kUserName = 1008, kPassword = 1011, kVerify = 1012;
} // namespace control

struct CheckFailure {
    int stringId;
    std::string_view code; // " 4011-M0254"; empty for the country question
    int focus;             // control::kNone leaves the focus where it was
    bool operator==(const CheckFailure&) const = default;
};

// The registration form's OK. countryListed: the typed country is an entry of the list;
// countryConfirmed: the player answered Yes to the question about it.
std::optional<CheckFailure> CheckRegistrationForm(const UserInfo& form, bool countryListed,
                                                  bool countryConfirmed, int currentYear);
bool BirthDateValid(std::string_view text, int currentYear);
bool ZipRequired(std::string_view country);
bool StateEnabled(std::string_view country);

std::optional<CheckFailure> CheckUserNamePassword(std::string_view userName, std::string_view password,
                                                  std::string_view verify, bool nameTaken);

struct FilterResult {
    std::string text;
    bool beep = false;
};
FilterResult FilterUserName(std::string_view text);
FilterResult FilterPassword(std::string_view text);

// One line of Country.TXT: its line end (CR LF or LF) dropped, the 4-character code
// column skipped, then at most 20 characters.
std::string CountryEntry(std::string_view line);

} // namespace corvel
