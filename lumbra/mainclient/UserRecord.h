// The player's registration data while the main client runs, which the user window edits
// (mode 1 new user, mode 2 user information), and the checks before OK goes through.
#pragma once

#include <array>
#include <cstdint>

#include "lumbra/mainclient/LoginRecord.h"
#include "platform/kernel/types.h"

namespace lumbra::mainclient {

inline constexpr int32_t kNewUserMode = 1, kUserInfoMode = 2;
// The longest name of the countries table has 53 characters: the country field and the
// list read back hold it whole.
inline constexpr std::size_t kCountryChars = 53;
inline constexpr std::size_t kCountryCount = 195;
// The countries table, ended by an empty entry.
extern const char* const kCountries[kCountryCount + 1];

class UserRecord {
public:
    // Everything emptied, windowMode and result 0 (the window side clears its set too).
    void Reset();

    const char* Login() const { return login.data(); }
    const char* Nickname() const { return nickname.data(); }
    const char* Password() const { return password.data(); }
    const char* Confirm() const { return confirm.data(); }
    const char* Pin() const { return pin.data(); }
    const char* RealName() const { return realName.data(); }
    const char* Address1() const { return address1.data(); }
    const char* Address2() const { return address2.data(); }
    const char* Address3() const { return address3.data(); }
    const char* Zipcode() const { return zipcode.data(); }
    const char* Town() const { return town.data(); }
    const char* State() const { return state.data(); }
    const char* Country() const { return country.data(); }
    const char* Phone() const { return phone.data(); }
    const char* Email() const { return email.data(); }

    // Each stores through CopyField: none, or a text that does not fit, empties the field (0).
    int SetLogin(const char* t) { return CopyField(login, t); }
    int SetNickname(const char* t) { return CopyField(nickname, t); }
    int SetPassword(const char* t) { return CopyField(password, t); }
    int SetConfirm(const char* t) { return CopyField(confirm, t); }
    int SetPin(const char* t) { return CopyField(pin, t); }
    int SetRealName(const char* t) { return CopyField(realName, t); }
    int SetAddress1(const char* t) { return CopyField(address1, t); }
    int SetAddress2(const char* t) { return CopyField(address2, t); }
    int SetAddress3(const char* t) { return CopyField(address3, t); }
    int SetZipcode(const char* t) { return CopyField(zipcode, t); }
    int SetTown(const char* t) { return CopyField(town, t); }
    int SetState(const char* t) { return CopyField(state, t); }
    int SetCountry(const char* t) { return CopyField(country, t); }
    int SetPhone(const char* t) { return CopyField(phone, t); }
    int SetEmail(const char* t) { return CopyField(email, t); }

    // 1 new user; any other value acts as user information.
    int32_t windowMode = 0;
    int32_t Result() const { return result; }
    void SetResult(int32_t value) { result = value; }
    bool NewUser() const { return windowMode == kNewUserMode; }

private:
    ShortField login{};
    ShortField nickname{};
    ShortField password{};
    ShortField confirm{};
    std::array<char, 10> pin{};
    std::array<char, 31> realName{};
    std::array<char, 31> address1{};
    std::array<char, 31> address2{};
    std::array<char, 31> address3{};
    std::array<char, 11> zipcode{};
    ShortField town{};
    std::array<char, 3> state{};
    std::array<char, kCountryChars + 1> country{};
    ShortField phone{};
    std::array<char, 61> email{};
    int32_t result = kWindowOpen;
};

// The first failing rule in its box, then 0; 1 when the data may go out.
int CheckUserData(const UserRecord& record, win::HWND owner = nullptr);
// The password: more than 6 characters, and in mode 1 the same confirmation.
int CheckPasswords(const UserRecord& record, win::HWND owner = nullptr);
// A required field: its message when it is empty.
int CheckRequired(const char* text, const char* emptyMessage, win::HWND owner = nullptr);

} // namespace lumbra::mainclient
