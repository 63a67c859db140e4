// The records of the login and password-change windows: the player's login name and
// password for the whole run, the password change before "UPDATEUSER", the field copy
// both use, and the check of a password change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/kernel/types.h"

namespace lumbra::mainclient {

// A text field of at most 20 characters and its terminator.
using ShortField = std::array<char, 21>;

// Copies the text and its terminator into the field of `size` bytes: 1. None, or a text
// of `size` characters or more, empties the whole field: 0.
int CopyField(char* field, const char* text, std::size_t size);
template <std::size_t N> int CopyField(std::array<char, N>& field, const char* text)
{
    return CopyField(field.data(), text, N);
}

// The login window's answers.
inline constexpr int32_t kLoginOpen = 0, kLoginAbort = 1, kLoginLogin = 2, kLoginNewUser = 3;
// The password-change and user windows' answers.
inline constexpr int32_t kWindowOpen = 0, kWindowCancel = 1, kWindowAccepted = 4;

class LoginRecord {
public:
    void Clear();
    const char* Login() const { return login.data(); }
    const char* Password() const { return password.data(); }
    // None, or more than 20 characters, leaves the field empty.
    void SetLogin(const char* text) { CopyField(login, text); }
    void SetPassword(const char* text) { CopyField(password, text); }
    int32_t Result() const { return result; }
    void SetResult(int32_t value) { result = value; }

private:
    ShortField login{};
    ShortField password{};
    int32_t result = kLoginOpen;
};

class PasswordChange {
public:
    // The record emptied, result 0 (the window side clears the window's set as well).
    void Reset();
    const char* NewPassword() const { return newPassword.data(); }
    const char* ConfirmPassword() const { return confirmPassword.data(); }
    const char* OldPassword() const { return oldPassword.data(); }
    int SetNewPassword(const char* text) { return CopyField(newPassword, text); }
    int SetConfirmPassword(const char* text) { return CopyField(confirmPassword, text); }
    int SetOldPassword(const char* text) { return CopyField(oldPassword, text); }
    int32_t Result() const { return result; }
    void SetResult(int32_t value) { result = value; }

private:
    ShortField newPassword{};
    ShortField confirmPassword{};
    ShortField oldPassword{};
    int32_t result = kWindowOpen;
};

// The first failing test of a password change in an "INFO" box: 0; 1 when it may go out.
// The old password must be the current login's, byte for byte.
int CheckPasswordChange(const PasswordChange& change, const LoginRecord& login, win::HWND owner = nullptr);

// Refused input: a box titled "INFO" with the stop icon over the owner.
void ShowInputRefusal(const char* text, win::HWND owner);

} // namespace lumbra::mainclient
