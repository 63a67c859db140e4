// The server session's state machine: the windows it runs and what their results lead to,
// the requests of the road with their checks, and the module start.
#include "lumbra/mainclient/ServerSession.h"

#include <cstdio>
#include <cstring>

#include "lumbra/mainclient/DownloadWindow.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/ModuleList.h"
#include "lumbra/mainclient/ModuleVersions.h"
#include "lumbra/mainclient/Report.h"

namespace lumbra::mainclient {

namespace {

// A null value goes out as an empty string, so the tag itself is still sent.
void AddPair(MessageChannel& channel, const char* tag, const char* value)
{
    channel.AddTag(tag);
    channel.SetValue(value ? value : "");
}

// The user data record's fields as "newuser" and "UPDATEUSER" send them, up to the email.
void AddUserFields(MessageChannel& channel, const UserRecord& user)
{
    // The nickname is left to the callers because they place it differently: "newuser" sends it
    // last, after login and password, while "UPDATEUSER" sends it straight after the email.
    AddPair(channel, "name", user.RealName());
    AddPair(channel, "address1", user.Address1());
    AddPair(channel, "address2", user.Address2());
    AddPair(channel, "address3", user.Address3());
    AddPair(channel, "zipcode", user.Zipcode());
    AddPair(channel, "town", user.Town());
    AddPair(channel, "state", user.State());
    AddPair(channel, "country", user.Country());
    AddPair(channel, "phone", user.Phone());
    AddPair(channel, "email", user.Email());
}

} // namespace

ServerSession::ServerSession(MainClient& owner) : app(owner) {}

void ServerSession::SetMode(int mode)
{
    app.SetMode(mode);
}

// Ends the program from inside a window step. The calling step must return at once, and
// SessionStep then hands the 1 in quitResult to its own caller; the state is left as it was.
int ServerSession::Quit()
{
    SetMode(QUITTING);
    quitResult = 1;
    return 1;
}

// Shows nothing itself: the text is copied and the box comes up in the next step, from state 60.
// Nothing is released here, so an answer being checked is still held when ShowProtocolError gets
// the channel.
void ServerSession::Fail(const char* text)
{
    errorText = text;
    state = kSessionProtocolError;
}

void ServerSession::SessionBox(const char* text, const char* caption, win::UINT type)
{
    Box(app.Window(), text, caption, type | kBoxSetForeground);
}

// Advances at most one state per call, so a request takes several SessionStep calls: for "LOGIN",
// 34 composes, 35 sends and 36 polls. The third state is not left here; the caller must choose the
// next state on every result but Waiting. On Ok, WrongCommand and NotOk the packet stays held, so
// the caller can read its tags and must release it before going on to another request.
ServerSession::Reply ServerSession::Request(MessageChannel& channel, int first, const char* command,
                                            const std::function<void(MessageChannel&)>& tags,
                                            const char* answerWord)
{
    if (state == first) {
        // When the channel is not ready or no packet can be begun, the state stays and the next
        // call tries again. A failed send below is repeated in the same way.
        if (channel.IsReady() && channel.BeginPacket()) {
            channel.AddCommand(command);
            if (tags)
                tags(channel);
            ++state;
        }
        return Reply::Waiting;
    }
    if (state == first + 1) {
        if (channel.Send())
            ++state;
        return Reply::Waiting;
    }
    if (!channel.Poll())
        return Reply::Waiting;
    // The command is tested before the status, so a refusal that belongs to some other command
    // counts as WrongCommand, not as NotOk.
    channel.Rewind();
    // Both searches go forward only: an answer tag before the command is not found.
    if (!channel.IsCommand(answerWord))
        return Reply::WrongCommand;
    if (!channel.IsAnswer("ok"))
        return Reply::NotOk;
    return Reply::Ok;
}

int ServerSession::SessionStep(MessageChannel& channel)
{
    // Cleared on each step, so a 1 reports a quit in this step alone. The endings through states
    // 60 and 61 set QUITTING but return 0.
    quitResult = 0;
    switch (state) {
    case kSessionIntro:
        app.Link().CloseSockets();
        app.BuildIntroWindow();
        state = kSessionRunIntro;
        break;
    case kSessionRunIntro:
        RunIntro(channel);
        break;
    case kSessionConnect:
        app.InstallConnectProc();
        if (!app.Link().SetupLinks(app.Window())) {
            Fail("CONNECTWININIT: Can't set up communication");
            break;
        }
        // A window that cannot be built sends the player back to the intro, whose first step
        // closes the sockets; the login, registration, password and user windows follow the same
        // rule.
        state = app.BuildConnectWindow() ? kSessionRunConnect : kSessionIntro;
        break;
    case kSessionRunConnect:
        RunConnect();
        break;
    case kSessionLogin:
        state = app.BuildLoginWindow(app.Login()) ? kSessionRunLogin : kSessionIntro;
        break;
    case kSessionRunLogin:
        RunLogin();
        break;
    case kSessionNewUser:
        state = app.BuildUserWindow(app.User(), kNewUserMode) ? kSessionRunNewUser : kSessionIntro;
        break;
    case kSessionRunNewUser:
        RunNewUser();
        break;
    case kSessionNewUserDone:
        state = kSessionSendNewUser;
        break;
    case 10:
    case 11:
    case 12:
        NewUser(channel);
        break;
    case 14:
    case 15:
    case 16:
        ListModules(channel);
        break;
    case 17:
    case 18:
    case 19:
        Licence(channel);
        break;
    case kSessionPasswordStep:
        PasswordStep();
        break;
    case kSessionPassword:
        state = app.BuildPasswordWindow(app.Password()) ? kSessionRunPassword : kSessionIntro;
        break;
    case kSessionRunPassword:
        RunPassword();
        break;
    case 23:
    case 24:
    case 25:
        GetUser(channel);
        break;
    case 26:
    case 27:
    case 28:
        UpdateUser(channel);
        break;
    case kSessionUserInfo:
        state = app.BuildUserWindow(app.User(), kUserInfoMode) ? kSessionRunUserInfo : kSessionIntro;
        break;
    case kSessionRunUserInfo:
        RunUserInfo();
        break;
    case kSessionLoginDone:
        state = kSessionSendLogin;
        break;
    case 34:
    case 35:
    case 36:
        Login(channel);
        break;
    case 37:
    case 38:
    case 39:
        AccountSum(channel);
        break;
    case kSessionShowLobby:
        app.SwitchToLobby();
        SetMode(WAITUSER);
        // A choice left from before would be acted on as soon as the lobby state runs, so it is
        // set to -1, meaning nothing chosen.
        choice = -1;
        state = kSessionInLobby;
        break;
    case kSessionInLobby:
        // -2 asks for the user information. Any other value but -1 stays in choice, where
        // RunModule and StartModule read it: -3 is the cashier, 0 and up an index in the module
        // list.
        if (choice == -2) {
            choice = -1;
            state = kSessionGetUser;
        } else if (choice != -1) {
            state = kSessionRunModule;
        }
        break;
    case 42:
    case 43:
    case 44:
        RunModule(channel);
        break;
    case kSessionStartModule:
        StartModule(channel);
        break;
    case kSessionUnfinished:
        UnfinishedGame();
        break;
    case 51:
    case 52:
    case 53:
        SavedGame(channel);
        break;
    case 54:
    case 55:
    case 56:
        RemoveSaved(channel);
        break;
    case 57:
    case 58:
    case 59:
        RunSaved(channel);
        break;
    case kSessionProtocolError:
        app.ShowProtocolError(errorText.c_str(), channel);
        SetMode(QUITTING);
        state = kSessionEnded;
        break;
    case kSessionFatalError:
        SessionBox(errorText.c_str(), "FATAL ERROR", kBoxIconError);
        SetMode(QUITTING);
        state = kSessionEnded;
        break;
    default: // 49 OFFLINE, 62 ended, and the numbers no state uses
        break;
    }
    return quitResult;
}

// Branches on the link's serverMode, read after the window has run. ONLINE goes on to the
// connection; otherwise the local modules are scanned, "OFFLINE" becomes the login name and the
// lobby opens. That branch ends in state 49, where SessionStep does nothing, so it sends no
// request.
void ServerSession::RunIntro(MessageChannel&)
{
    const int chosen = app.RunIntroWindow();
    if (chosen == -2 || app.Mode() == QUITTING) {
        Quit();
        return;
    }
    if (app.Link().serverMode == ONLINE) {
        state = kSessionConnect;
        return;
    }
    if (!app.Link().SetupLinks(app.Window())) {
        Fail("INTROWIN: Can't set up communication");
        return;
    }
    ScanModules(app.modules);
    app.Login().SetLogin("OFFLINE");
    SetMode(WAITUSER);
    app.SwitchToLobby();
    state = kSessionOffline;
}

void ServerSession::RunConnect()
{
    const int result = app.RunConnectWindow();
    if (result == -2) {
        Quit();
        return;
    }
    // A result of 1 is not enough on its own: the link must also stand as connected at this
    // moment, or the "listmodules" request would start without a connection.
    const bool up = app.Link().fromMainClient2ClientState == MAINCLIENT2CLIENTCONNECTED;
    state = result == 1 && up ? kSessionListModules : kSessionIntro;
}

void ServerSession::RunLogin()
{
    // Remembered for a refused "LOGIN", which returns to this state; RunNewUser and RunUserInfo
    // set their own.
    returnState = kSessionLogin;
    const int result = app.RunLoginWindow(app.Login());
    if (result == -2) {
        Quit();
        return;
    }
    if (result == -1) {
        state = kSessionIntro;
        return;
    }
    switch (app.Login().Result()) {
    case kLoginLogin:
        state = kSessionLoginDone;
        break;
    case kLoginNewUser:
        app.ResetUserRecord(app.User());
        app.Login().Clear();
        state = kSessionNewUser;
        break;
    default:
        state = kSessionIntro;
        break;
    }
}

void ServerSession::RunNewUser()
{
    returnState = kSessionNewUser;
    if (app.RunUserWindow(app.User()) == -2) {
        Quit();
        return;
    }
    // The record decides, also after an abort.
    switch (app.User().Result()) {
    case kWindowCancel:
        app.Login().Clear();
        state = kSessionLogin;
        break;
    case kWindowAccepted:
        state = kSessionNewUserDone;
        break;
    default:
        state = kSessionIntro;
        break;
    }
}

void ServerSession::NewUser(MessageChannel& channel)
{
    const UserRecord& user = app.User();
    const Reply reply = Request(
        channel, kSessionSendNewUser, "newuser",
        [&](MessageChannel& c) {
            AddUserFields(c, user);
            AddPair(c, "login", user.Login());
            AddPair(c, "password", user.Password());
            AddPair(c, "nickname", user.Nickname());
        },
        "NEWUSER");
    switch (reply) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITNEWUSERANSWER: Invalid answerstring: wanted NEWUSER");
    case Reply::NotOk:
        // The form comes back with what the player typed.
        ShowServerError(channel);
        // The error text is taken from the held answer, so the release has to come after it.
        channel.ReleasePacket();
        state = kSessionNewUser;
        return;
    case Reply::Ok:
        channel.ReleasePacket();
        // user refers to the same record that is reset below, so the login and password must be
        // copied out first; the "LOGIN" request then sends them.
        app.Login().SetLogin(user.Login());
        app.Login().SetPassword(user.Password());
        app.ResetUserRecord(app.User());
        state = kSessionLoginDone;
        return;
    }
}

void ServerSession::ListModules(MessageChannel& channel)
{
    switch (Request(channel, kSessionListModules, "listmodules", nullptr, "listmodules")) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITLISTMODULES: Invalid answerstring: wanted LISTMODULES");
    case Reply::NotOk:
        return Fail("WAITLISTMODULES: Answer != ok");
    case Reply::Ok:
        break;
    }
    // The check works on the held answer, so the packet is released after it. Two results end the
    // program, a client that is too old and an update that has started; with any other the licence
    // follows.
    const int checked = CheckModuleVersions(app, channel, app.modules);
    channel.ReleasePacket();
    if (checked == kMainClientTooOld || checked == kMainClientUpdateStarted) {
        SetMode(QUITTING);
        state = kSessionEnded;
        return;
    }
    state = kSessionLicence;
}

void ServerSession::Licence(MessageChannel& channel)
{
    switch (Request(channel, kSessionLicence, "GETLICENSE", nullptr, "GETLICENSE")) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITLICENSE: Invalid answerstring: wanted GETLICENSE");
    case Reply::NotOk:
        return Fail("WAITLICENSE: Answer != ok");
    case Reply::Ok:
        break;
    }
    if (!channel.FindTag("LICENSE"))
        return Fail("WAITLICENSE: Can't find tag LICENSE");
    const std::string text = channel.TagValue() ? channel.TagValue() : "";
    channel.ReleasePacket();
    // No text counts as accepted.
    const int answer = text.empty() ? 14 : app.ShowAcceptBox(text.c_str(), "");
    if (answer == -2) {
        Quit();
        return;
    }
    // The text is stored whether the player accepts or declines. A quit has already returned
    // above, and an empty text leaves the file untouched.
    if (!text.empty())
        StoreLicenceText(text.c_str());
    app.Login().Clear();
    state = answer == 14 ? kSessionLogin : kSessionIntro;
}

// Decides whether a password change has to be confirmed. GetUserInfo filled the record with the
// login's password, so a difference means it was edited: with "abc" in the login and "xyz" in the
// record, the password window opens with "xyz" as the new password. With "abc" in both, all three
// fields get "abc" and "UPDATEUSER" goes out without that window.
void ServerSession::PasswordStep()
{
    PasswordChange& change = app.Password();
    app.ResetPasswordChange(change);
    const char* current = app.Login().Password();
    if (std::strcmp(current, app.User().Password()) != 0) {
        change.SetNewPassword(app.User().Password());
        state = kSessionPassword;
        return;
    }
    change.SetNewPassword(current);
    change.SetConfirmPassword(current);
    change.SetOldPassword(current);
    state = kSessionUpdateUser;
}

void ServerSession::RunPassword()
{
    const int result = app.RunPasswordWindow(app.Password());
    if (result == -2) {
        Quit();
        return;
    }
    // This is a starting value: the record's result is read after -1 too, and a cancel or an
    // acceptance replaces the state set here. With any other result and no -1 the state stays, and
    // the window runs again in the next step.
    if (result == -1)
        state = kSessionAccountSum;
    switch (app.Password().Result()) {
    case kWindowCancel:
        state = kSessionUserInfo;
        break;
    case kWindowAccepted:
        state = kSessionUpdateUser;
        break;
    default:
        break;
    }
}

void ServerSession::GetUser(MessageChannel& channel)
{
    // The record is reset once the channel is ready for the request, so values from an earlier
    // visit do not remain when the answer is read; while the channel is busy the record is left
    // alone.
    if (state == kSessionGetUser && channel.IsReady())
        app.ResetUserRecord(app.User());
    switch (Request(channel, kSessionGetUser, "GETUSER", nullptr, "GETUSER")) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        // The wrong answer goes, so that the balance request finds its own.
        SessionBox("WAITUSERINFO: Invalid answerstring: wanted GETUSER", "FATAL ERROR", kBoxIconError);
        channel.ReleasePacket();
        state = kSessionAccountSum;
        return;
    case Reply::NotOk:
        return Fail("WAITUSERINFO: Answer != ok");
    case Reply::Ok:
        break;
    }
    const int read = GetUserInfo(channel);
    channel.ReleasePacket();
    state = read ? kSessionUserInfo : kSessionAccountSum;
}

void ServerSession::UpdateUser(MessageChannel& channel)
{
    const UserRecord& user = app.User();
    const PasswordChange& change = app.Password();
    const Reply reply = Request(
        channel, kSessionUpdateUser, "UPDATEUSER",
        [&](MessageChannel& c) {
            AddUserFields(c, user);
            AddPair(c, "nickname", user.Nickname());
            AddPair(c, "login", user.Login());
            AddPair(c, "password", change.NewPassword());
            AddPair(c, "oldpassword", change.OldPassword());
        },
        "UPDATEUSER");
    switch (reply) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITUPDATEUSER: Invalid answerstring: wanted UPDATEUSER");
    case Reply::NotOk:
        return Fail("WAITUPDATEUSER: answer != ok");
    case Reply::Ok:
        channel.ReleasePacket();
        // The stored login must follow the change: PasswordStep compares against it, GetUserInfo
        // copies it into the record, and a later "LOGIN" sends it.
        app.Login().SetPassword(change.NewPassword());
        app.Login().SetLogin(user.Login());
        state = kSessionAccountSum;
        return;
    }
}

void ServerSession::RunUserInfo()
{
    returnState = kSessionRunUserInfo;
    if (app.RunUserWindow(app.User()) == -2) {
        Quit();
        return;
    }
    state = app.User().Result() == kWindowAccepted ? kSessionPasswordStep : kSessionAccountSum;
}

void ServerSession::Login(MessageChannel& channel)
{
    const Reply reply = Request(
        channel, kSessionSendLogin, "LOGIN",
        [&](MessageChannel& c) {
            // The machine is read while the request is composed, not on the sending and polling
            // steps.
            SystemInfo info;
            ReadSystemInfo(info);
            const LoginMachine machine = DescribeMachine(info);
            AddPair(c, "USER", app.Login().Login());
            AddPair(c, "PASSWORD", app.Login().Password());
            AddPair(c, "OS", machine.os.c_str());
            AddPair(c, "Proc", machine.proc.c_str());
            AddPair(c, "Res", machine.res.c_str());
            AddPair(c, "Mem", machine.mem.c_str());
        },
        "LOGIN");
    switch (reply) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITLOGINANSWER: Invalid answerstring: wanted LOGIN");
    case Reply::NotOk:
        ShowServerError(channel);
        channel.ReleasePacket();
        // Back to the window that led here: state 5 after the login window, state 7 after a
        // registration.
        state = returnState;
        return;
    case Reply::Ok:
        break;
    }
    // Both tags must be in the answer for the notice to appear. They are looked up before the
    // release and the box opens after it, so no packet is held while the player reads.
    const bool note = channel.FindTag("module") && channel.FindTag("fakemodule");
    channel.ReleasePacket();
    if (note)
        SessionBox(
            "NOTE\nAn unexpected error occured during your last visit at the casino cousing the program to "
            "exit abnormally.\nHowever, no betted amount was drawn from your casino account.",
            "INFO", kBoxOk);
    state = kSessionAccountSum;
}

// Reached after the login, after the user information and after a module start, so the balance is
// fetched afresh before the saved-game check and the lobby.
void ServerSession::AccountSum(MessageChannel& channel)
{
    switch (Request(channel, kSessionAccountSum, "getaccountsum", nullptr, "getaccountsum")) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITGETACCOUNTSUMANSWER: Invalid answerstring: wanted getaccountsum");
    case Reply::NotOk:
        return Fail("WAITGETACCOUNTSUMANSWER: Answer != ok");
    case Reply::Ok:
        break;
    }
    if (!channel.FindTag("accountsum"))
        return Fail("WAITGETACCOUNTSUMANSWER: Can't find tag accountsum");
    const char* value = channel.TagValue();
    if (!value || !*value)
        return Fail("WAITGETACCOUNTSUMANSWER: Can't get account sum (data doesn't exists)");
    double balance = 0;
    // sscanf takes the leading number and ignores what follows: "150 EUR" gives 150, while "abc"
    // converts nothing and fails.
    if (std::sscanf(value, "%lf", &balance) != 1)
        return Fail("WAITGETACCOUNTSUMANSWER: Can't get account sum (can't parse number)");
    channel.ReleasePacket();
    app.Link().account.SetBalance(balance);
    state = kSessionSavedGame;
}

void ServerSession::RunModule(MessageChannel& channel)
{
    // Filled in the composing state alone, where the lambda below reads it; in states 43 and 44 it
    // is empty and unused. While the channel is busy, state 42 repeats the lookup on each step.
    std::string target;
    if (state == kSessionRunModule) {
        const ModuleInfo* entry = nullptr;
        if (choice == -3) {
            entry = app.modules.Cashier();
            if (!entry) {
                SessionBox("Unable to start the cashier module, your current cashier module may be to old\n"
                           "ERROR: INITCONNECTCLIENT: Can't find cashier module",
                           "INFO", kBoxIconError);
                state = kSessionAccountSum;
                return;
            }
        } else if (choice >= 0) {
            entry = app.modules.At(choice);
        }
        // A negative choice other than -3 leaves entry null and ends here too. The session then
        // goes on with the balance instead of stopping.
        if (!entry) {
            SessionBox("INITCONNECTCLIENT: wanted game doesn't exists in gamelist", "ERROR", kBoxIconError);
            state = kSessionAccountSum;
            return;
        }
        target = entry->idstring;
    }
    const Reply reply = Request(
        channel, kSessionRunModule, "RUNMODULE",
        [&](MessageChannel& c) { AddPair(c, "MODULE", target.c_str()); }, "runmodule");
    switch (reply) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITCONNECTCLIENTANSWER: Invalid answerstring: wanted CONNECTCLIENTANSWER");
    case Reply::NotOk:
        return Fail("WAITCONNECTCLIENTANSWER: Answer != ok");
    case Reply::Ok:
        channel.ReleasePacket();
        state = kSessionStartModule;
        return;
    }
}

// Runs after the server has agreed to "RUNMODULE". The choice and the show command are copied to
// locals and reset before the start, so neither carries over to the next module.
void ServerSession::StartModule(MessageChannel& channel)
{
    if (!channel.IsReady())
        return;
    const int picked = choice;
    const int show = showCommand;
    SetMode(STARTINGMODULE);
    // The state to follow is set in advance: the balance, then the saved-game check and the lobby.
    // A failed start overwrites it with state 61, which shows errorText and quits.
    state = kSessionAccountSum;
    choice = -1;
    showCommand = 10;
    const bool cashier = picked == -3;
    const int started =
        cashier ? mainclient::StartCashier(app.modules) : mainclient::StartModule(app.modules, picked, show);
    if (!started) {
        errorText = cashier ? "STARTUPCLIENT: Can't start up cashier module"
                            : "STARTUPCLIENT: Can't start up the specified game";
        SetMode(MAINCOMMUNICATE);
        state = kSessionFatalError;
    }
}

// Sorts the answer into three cases. No module name, or an empty one, leads to the lobby; a name
// in the local module list becomes the choice and leads to state 50; a name missing from the list
// brings a notice, and then RemoveSaved and RunSaved settle the game with the server.
void ServerSession::SavedGame(MessageChannel& channel)
{
    const Reply reply = Request(channel, kSessionSavedGame, "getsavedgamename", nullptr, "getsavedgamename");
    if (reply == Reply::Waiting)
        return;
    if (reply == Reply::WrongCommand)
        return Fail("WAITEXISTINGGAMEANSWER: The command is not getsavedgamename");
    showCommand = 10;
    if (reply == Reply::NotOk)
        return Fail("WAITEXISTINGGAMEANSWER: answer != ok");
    if (!channel.FindTag("module") || !channel.TagValue() || !*channel.TagValue()) {
        channel.ReleasePacket();
        state = kSessionShowLobby;
        return;
    }
    // Held whole: a module id may be longer than any field of ours, and a cut one would
    // name (and drop) another game.
    savedGameModule = channel.TagValue();
    channel.ReleasePacket();
    const int index = app.modules.FindModuleByIdString(savedGameModule.c_str());
    if (index >= 0) {
        choice = index;
        state = kSessionUnfinished;
        return;
    }
    SessionBox(
        "NOTE\nAn unexpected error occured during your last visit at the casino cousing the program to exit "
        "abnormally.\nHowever, the game does not exists on this computer (or your version is too old).\n"
        "The game will be aborted and your bettings will be lost.",
        "Unfinished Game Detected", kBoxOk);
    state = kSessionRemoveSaved;
}

void ServerSession::RemoveSaved(MessageChannel& channel)
{
    const Reply reply = Request(
        channel, kSessionRemoveSaved, "removesavedgame",
        [&](MessageChannel& c) { AddPair(c, "module", savedGameModule.c_str()); }, "removesavedgame");
    switch (reply) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITREMOVEGAMEANSWER: The command is not removesavedgame");
    case Reply::NotOk:
        return Fail("WAITREMOVEGAMEANSWER: Answer != ok");
    case Reply::Ok:
        channel.ReleasePacket();
        state = kSessionRunSaved;
        return;
    }
}

// Sends "runmodule" for the removed game without starting a module locally, then goes to the
// balance, after which "getsavedgamename" is asked again.
void ServerSession::RunSaved(MessageChannel& channel)
{
    // Built and sent in one step.
    const int before = state;
    const Reply reply = Request(
        channel, kSessionRunSaved, "runmodule",
        [&](MessageChannel& c) { AddPair(c, "module", savedGameModule.c_str()); }, "runmodule");
    // Request has moved from 57 to 58 in this very call, so the packet is composed and can go out
    // now, giving 59. If this send fails, 58 remains and Request sends it on the next call.
    if (before == kSessionRunSaved && state == kSessionRunSaved + 1 && channel.Send())
        ++state;
    switch (reply) {
    case Reply::Waiting:
        return;
    case Reply::WrongCommand:
        return Fail("WAITRUNREMOVEGAMEANSWER: The command is not runmodule");
    case Reply::NotOk:
        return Fail("WAITRUNREMOVEGAMEANSWER: Answer != ok");
    case Reply::Ok:
        channel.ReleasePacket();
        state = kSessionAccountSum;
        return;
    }
}

// Must be called while the answer is still held; the release is left to the caller. The text is
// also kept in errorText, empty if there was none.
void ServerSession::ShowServerError(MessageChannel& channel)
{
    const char* text = app.GetServerErrorText(channel);
    errorText = text ? text : "";
    SessionBox(text ? text : "Unknown error", "ERROR", kBoxIconError);
}

int ServerSession::GetUserInfo(MessageChannel& channel)
{
    struct Field {
        const char* tag;
        int (UserRecord::*set)(const char*);
        const char* missing;
    };
    static const Field kFields[] = {
        {"pin", &UserRecord::SetPin, "GetUserInfo: Can't get users PIN number"},
        {"name", &UserRecord::SetRealName, "GetUserInfo: Can't get users real name"},
        {"address1", &UserRecord::SetAddress1, "GetUserInfo: Can't get users address1"},
        {"address2", &UserRecord::SetAddress2, "GetUserInfo: Can't get users address2"},
        {"address3", &UserRecord::SetAddress3, "GetUserInfo: Can't get users address3"},
        {"zipcode", &UserRecord::SetZipcode, "GetUserInfo: Can't get users zip code"},
        {"town", &UserRecord::SetTown, "GetUserInfo: Can't get users town"},
        {"state", &UserRecord::SetState, "GetUserInfo: Can't get users state"},
        {"country", &UserRecord::SetCountry, "GetUserInfo: Can't get users country"},
        {"phone", &UserRecord::SetPhone, "GetUserInfo: Can't get users phone"},
        {"email", &UserRecord::SetEmail, "GetUserInfo: Can't get users email"},
        {"nickname", &UserRecord::SetNickname, "GetUserInfo: Can't get users nick name"},
    };
    UserRecord& user = app.User();
    for (const Field& f : kFields) {
        // Stops at the first missing tag with the earlier fields already set: without "zipcode",
        // the pin, the name and the three addresses are filled and the later fields are not. A tag
        // without a value is accepted as empty.
        if (!channel.FindTag(f.tag)) {
            SessionBox(f.missing, "ERROR", kBoxIconError);
            return 0;
        }
        (user.*f.set)(channel.TagValue() ? channel.TagValue() : "");
    }
    // The login and both passwords come from the player's login, not from the answer, so
    // PasswordStep sees a difference just when the password was edited in the window.
    user.SetLogin(app.Login().Login());
    user.SetPassword(app.Login().Password());
    user.SetConfirm(app.Login().Password());
    return 1;
}

} // namespace lumbra::mainclient
