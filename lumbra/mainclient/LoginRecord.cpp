/*
 * Fills the login and password fields and checks a password change before it goes out. CopyField
 * never cuts a text short: one that does not fit empties the field, so the field holds a whole
 * text or none. The zeroed fields and the copied terminator keep each one a valid string for
 * CheckPasswordChange.
 */
#include "lumbra/mainclient/LoginRecord.h"

#include <cstring>

#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

int CopyField(char* field, const char* text, std::size_t size)
{
    if (!field || size == 0)
        return 0;
    const std::size_t length = text ? std::strlen(text) : size;
    if (!text || length >= size) {
        std::memset(field, 0, size);
        return 0;
    }
    // The extra byte is the terminator: 20 characters fill a 21-byte field, 21 are refused.
    std::memcpy(field, text, length + 1);
    return 1;
}

void ShowInputRefusal(const char* text, win::HWND owner)
{
    Box(owner, text, "INFO", kBoxOk | kBoxIconError);
}

void LoginRecord::Clear()
{
    login.fill(0);
    password.fill(0);
    result = kLoginOpen;
}

void PasswordChange::Reset()
{
    newPassword.fill(0);
    confirmPassword.fill(0);
    oldPassword.fill(0);
    result = kWindowOpen;
}

int CheckPasswordChange(const PasswordChange& change, const LoginRecord& login, win::HWND owner)
{
    const std::size_t fresh = std::strlen(change.NewPassword());
    const std::size_t confirm = std::strlen(change.ConfirmPassword());
    const char* refusal = nullptr;
    // The first failing test gives the message: "abcdef" confirmed as "abc" stops at the length
    // test, before the two are compared.
    if (fresh == 0)
        refusal = "You have not specified a password";
    else if (fresh <= 4)
        refusal = "Your password must have more than 4 characters";
    else if (confirm == 0)
        refusal = "You must confirm your password";
    else if (confirm < 4)
        refusal = "Your confirm password is not the same as the password";
    else if (std::strcmp(change.NewPassword(), change.ConfirmPassword()) != 0)
        refusal = "Your password is not identical with your password confirm";
    else if (std::strcmp(change.OldPassword(), login.Password()) != 0)
        refusal = "Your oldpassword input field is not correct";
    if (!refusal)
        return 1;
    ShowInputRefusal(refusal, owner);
    return 0;
}

} // namespace lumbra::mainclient
