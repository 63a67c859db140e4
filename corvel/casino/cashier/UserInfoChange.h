// What the change of user information decides without windows: the write-back of the two
// dialogs into the work record, whether anything changed, the UPDATE message and the
// closing message.
#pragma once

#include <string>
#include <string_view>

#include "corvel/casino/wire/UserInfoRecord.h"

namespace corvel::cashier {

// The form's fields, then the user name, password, e-mail and telephones, each in its
// field's width; the rest of each field keeps its old bytes; the country without its
// trailing blanks.
UserInfoRecord WriteBack(UserInfoRecord work, const UserInfo& form, std::string_view userName,
                         std::string_view password);

// "UPDATE " and the record's 258 bytes as they are: always 265 bytes.
std::string UpdateMessage(const UserInfoRecord& record);

// The city, street, state or province, country or ZIP differ.
bool AddressChanged(const UserInfoRecord& before, const UserInfoRecord& after);

// The closing message: 211 (a new PIN is on its way) after an address change, else 212.
inline int ClosingString(const UserInfoRecord& before, const UserInfoRecord& after)
{
    return AddressChanged(before, after) ? 211 : 212;
}

} // namespace corvel::cashier
