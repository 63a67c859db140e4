/*
 * Puts the dialogs' values into a copy of the user record, makes the UPDATE message from a record
 * and tells whether two records differ in their address.
 */
#include "corvel/casino/cashier/UserInfoChange.h"

#include "corvel/casino/wire/TextSlices.h"

namespace corvel::cashier {

using R = UserInfoRecord;

// The record comes in by value, so the caller's own stays as it was and can be compared with the
// result.
UserInfoRecord WriteBack(UserInfoRecord work, const UserInfo& form, std::string_view userName,
                         std::string_view password)
{
    work.Put(R::FirstName, form.firstName);
    work.Put(R::LastName, form.lastName);
    work.Put(R::BirthDate, form.birthDate);
    work.Put(R::Street, form.street);
    work.Put(R::City, form.city);
    work.Put(R::State, form.state);
    work.Put(R::Zip, form.zip);
    work.Put(R::Country, TrimRight(form.country));
    work.Put(R::UserName, userName);
    work.Put(R::Password, password);
    work.Put(R::Email, form.email);
    work.Put(R::HomePhone, form.homePhone);
    work.Put(R::DaytimePhone, form.daytimePhone);
    return work;
}

std::string UpdateMessage(const UserInfoRecord& record)
{
    return "UPDATE " + record.Bytes();
}

bool AddressChanged(const UserInfoRecord& before, const UserInfoRecord& after)
{
    // A changed name, e-mail or telephone does not count here and leads to string 212.
    for (R::Index i : {R::City, R::Street, R::State, R::Country, R::Zip})
        if (before.Get(i) != after.Get(i))
            return true;
    return false;
}

} // namespace corvel::cashier
