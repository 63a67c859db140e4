/*
 * Checks what a user has entered and stops at the first thing wrong, so one message is shown at a
 * time. CheckUserData runs the whole sequence: passwords, then the required fields in their listed
 * order, then the country. The checks only read the record and return 1 to go on, or 0 once the
 * user has been told why.
 */
#include "lumbra/mainclient/UserRecord.h"

#include <cstring>
#include <strings.h>

#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

namespace {

constexpr const char* kRefusedCountryText =
    "You have specified a country where gambling at Lumbra Rududa is not permitted. We apologize for the "
    "inconvenience this may cause, and advice you to play in For Fun mode only.";

// The countries where play for money is refused, by their first letters (any case).
bool RefusedCountry(const char* country)
{
    // Only the beginning is compared, so "Antigua and Barbuda" and "SWEDEN" both match.
    for (const char* prefix : {"Sweden", "Antigua"})
        if (::strncasecmp(country, prefix, std::strlen(prefix)) == 0)
            return true;
    return false;
}

} // namespace

void UserRecord::Reset()
{
    *this = UserRecord();
}

// Null and empty count alike as missing.
int CheckRequired(const char* text, const char* emptyMessage, win::HWND owner)
{
    if (text && *text)
        return 1;
    ShowInputRefusal(emptyMessage, owner);
    return 0;
}

// The first rule that fails picks the message, so the order matters. Six characters are refused
// and seven pass. The confirmation counts only for a new user, and both texts must be non-null, as
// strlen reads them at once.
int CheckPasswords(const UserRecord& record, win::HWND owner)
{
    const std::size_t password = std::strlen(record.Password());
    const std::size_t confirm = std::strlen(record.Confirm());
    const char* refusal = nullptr;
    if (password == 0)
        refusal = "You have not specified a password";
    else if (password <= 6)
        refusal = "Your password must have more than 6 characters";
    else if (record.NewUser() && confirm == 0)
        refusal = "You must confirm your password";
    else if (record.NewUser() && confirm < 6)
        refusal = "Your confirm password is not the same as the password";
    else if (record.NewUser() && std::strcmp(record.Password(), record.Confirm()) != 0)
        refusal = "Your password is not identical with your password confirm";
    if (!refusal)
        return 1;
    ShowInputRefusal(refusal, owner);
    return 0;
}

int CheckUserData(const UserRecord& record, win::HWND owner)
{
    if (!CheckPasswords(record, owner))
        return 0;
    // The order here is the order in which missing fields are reported.
    const std::pair<const char*, const char*> required[] = {
        {record.Login(), "You have not specified a login name"},
        {record.Nickname(), "You have not specified a nick name"},
        {record.RealName(), "You have not specified a real name"},
        {record.Address1(), "You have not specified a address1"},
        {record.Zipcode(), "You have not specified a zipcode"},
        {record.Town(), "You have not specified a town"},
        {record.Country(), "You have not specified a country"},
    };
    for (const auto& [text, message] : required)
        if (!CheckRequired(text, message, owner))
            return 0;
    // Comes after the required fields, so the country is neither null nor empty when it is
    // compared.
    if (RefusedCountry(record.Country())) {
        Box(owner, kRefusedCountryText, "INFO", kBoxOk | kBoxSetForeground);
        return 0;
    }
    return 1;
}

} // namespace lumbra::mainclient
