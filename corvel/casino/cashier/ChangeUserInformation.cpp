// The change of user information: the registration form as a change of address, the user
// name and password, then UPDATE on the ecash connection.
#include "corvel/casino/CasinoSession.h"
#include "corvel/casino/Dialogs.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/cashier/CashierResources.h"
#include "corvel/casino/cashier/UserInfoChange.h"
#include "corvel/casino/ecash/CashierHooks.h"
#include "corvel/casino/ecash/EcashState.h"
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/casino/wire/TextSlices.h"

namespace corvel {

using namespace afx;
using namespace cashier;

void ChangeUserInformation()
{
    CasinoSession* s = Session();
    EcashState& e = Ecash();
    if (!s || !e.connection)
        return;
    const UserInfoRecord before = e.userInfo;
    RegistrationFormDialog form(nullptr);
    form.form = before.ToInfo();
    form.title = Str(kStrChangeOfAddress);
    form.introText = Str(kStrChangeWarning);
    if (!e.practice && form.DoModal() != 1)
        return;
    UserNamePasswordDialog names(*s, nullptr);
    names.checkNewName = false;
    names.practicePassword = e.practice;
    names.userName = s->userName.c_str();
    names.password = s->casinoPassword.c_str();
    names.verify = s->casinoPassword.c_str();
    if (names.DoModal() != 1)
        return;
    const std::string userName = static_cast<const char*>(names.userName);
    const std::string password = static_cast<const char*>(names.password);
    const UserInfoRecord work = WriteBack(before, form.form, userName, password);
    if (userName == s->userName && password == s->casinoPassword && work == before)
        return;
    // A new name the record file already holds is refused before the server hears of it,
    // so the server and the record file keep one name.
    CRecordFile records(s->recordFilePath);
    const bool renamed = userName != s->userName;
    if (renamed && !records.FindId(userName).empty()) {
        CasinoBox(nullptr, Str(kStrNameInUse), kStrEcashMessage, " 2014-M0902", MB_OK | MB_ICONERROR);
        return;
    }
    std::optional<std::string> answer = e.Ask(UpdateMessage(work));
    if (!answer)
        return;
    if (answer->rfind("ABORT", 0) == 0 || answer->find("OK") == std::string::npos) {
        CasinoBox(nullptr, std::string(Tail(*answer, 6)).c_str(), kStrEcashError, " 2009-M0899",
                  MB_OK | MB_ICONERROR);
        return;
    }
    e.userInfo = work;
    s->casinoPassword = password;
    if (renamed) {
        records.RenameKey(s->userName, userName);
        s->userName = userName;
    }
    CasinoBox(nullptr, Str(static_cast<UINT>(ClosingString(before, work))), kStrEcashMessage, " 2014-M0915",
              MB_OK | MB_ICONINFORMATION);
}

} // namespace corvel
