// The login road: who the player is (login, unknown user, registration), the casino
// server's password exchange, terms and mail, the gaming server and the game list.
#include <cstdio>

#include "corvel/casino/Dialogs.h"
#include "corvel/casino/EntranceDialog.h"
#include "corvel/casino/GameKinds.h"
#include "corvel/casino/Resources.h"
#include "corvel/casino/wire/SessionTexts.h"
#include "corvel/casino/wire/corvel_key_scheme.h"
#include "platform/kernel/files.h"
#include "platform/kernel/path.h"

namespace corvel {

using namespace afx;
using namespace res;

namespace {

std::string S(const CString& c)
{
    return static_cast<const char*>(c);
}

// True only when every byte was written and the close worked too. fclose stands first in the
// return, so the file is closed even after a short write.
bool WriteWhole(const std::string& path, const std::string& text)
{
    std::FILE* f = win::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

// Runs the whole road and returns how it ended: 1 with a game list, 2 left early or no processor
// or game list, 4 tries used up, 6 aborted by the server, 7 password refused three times, 8
// connection lost. The dialogs live here, while the session s_ carries the results on.
int EntranceDialog::Road()
{
    s_.ready = false;
    // Unknown names and failed registrations draw on the same three tries. A new user spends one,
    // leaving 2; two refused registrations then take it to 1 and 0, and the road returns 4.
    int tries = 3;
    MessageProcessor* p = s_.processor.get();
    if (!p)
        return 2;
    const std::string version = VersionText(s_.settings.source);
    LoginDialog login(s_, this);
    login.passwordLocked = s_.practice;
    std::string name, userId;
    int choice = 0;
    for (;;) {
        // Who is it?
        if (s_.firstTime) {
            // The first time there is no login dialog: the player goes on to registration as if 3
            // had been chosen.
            ShowHelp(131, m_hWnd);
            choice = 3;
        } else {
            choice = static_cast<int>(login.DoModal());
            if (choice != 1 && choice != 3)
                return 2;
        }
        name = S(login.userName).substr(0, 7);
        userId = p->recordFile ? p->recordFile->FindId(name) : "";
        if (userId.empty()) {
            if (--tries == 0)
                return 4;
            // A player who already chose to register isn't asked again. From here 3 registers, 1
            // goes round to the login and anything else leaves below.
            if (choice != 3)
                choice = static_cast<int>(UnknownUserDialog(this).DoModal());
            // Each pass is one registration attempt: cancelling a dialog returns, success breaks
            // out, and a refusal spends a try and asks anew.
            while (choice == 3 && userId.empty()) {
                std::string password;
                UserInfo info;
                if (s_.practice) {
                    PracticeRegistrationDialog reg(this);
                    if (reg.DoModal() != 1)
                        return 2;
                    name = S(reg.userName);
                    info.userName = name;
                } else {
                    RegistrationFormDialog form(this);
                    if (form.DoModal() != 1)
                        return 2;
                    UserNamePasswordDialog credentials(s_, this);
                    credentials.checkNewName = true;
                    if (credentials.DoModal() != 1)
                        return 2;
                    info = form.form;
                    name = S(credentials.userName).substr(0, 7);
                    password = S(credentials.password).substr(0, 7);
                    info.userName = name;
                    info.password = password;
                }
                ProgressDialog progress(this);
                progress.Open();
                // The request must go out under newUserKey, so the key is set before Send; the
                // same key is stored in the record created below.
                if (p->cipher)
                    p->cipher->SetKey(key_scheme::UserKeyBytes(s_.settings.newUserKey),
                                      key_scheme::kUserKeyRounds);
                progress.SetStatus(kStrAssigning);
                progress.Restart();
                s_.userInfo = UserInfoRecord::Build(info, s_.practice);
                p->Send(RegistrationText(s_.userInfo.Bytes()));
                std::string answer;
                p->Receive(answer);
                progress.Close();
                if (!p->connected)
                    return 8;
                RegistrationResult r = RegistrationAnswer(answer);
                if (r.kind == AnswerKind::Abort) {
                    CasinoBox(m_hWnd, r.message.c_str(), kStrRegistrationMessage, " 4005-M0406",
                              MB_OK | MB_ICONERROR);
                    return 6;
                }
                if (r.kind == AnswerKind::Ok && !r.userId.empty()) {
                    userId = r.userId;
                    p->recordFile->Create(name, userId, "50000", s_.settings.newUserKey, "");
                    // The login object doubles as the carrier of the credentials: the password
                    // exchange below reads login.password, so a new player isn't asked to log in
                    // again.
                    login.userName = name.c_str();
                    login.password = password.c_str();
                    if (!s_.practice) {
                        UserInfoBackupDialog(s_, this, true).DoModal();
                        if (PracticeOfferDialog(this).DoModal() == 99) {
                            CasinoBox(m_hWnd, Str(kStrPracticeLearn), kStrPracticeMessage, " 9001-M0424",
                                      MB_OK);
                            p->SelectKey("login", 1);
                            return 2;
                        }
                    }
                    break;
                }
                if (--tries == 0)
                    return 4;
            }
        }
        if (!userId.empty())
            break;
        if (tries == 0)
            return 4;
        if (choice != 1)
            return 2;
    }

    // The casino server: the password.
    p->SelectKey("login", 1);
    ProgressDialog progress(this);
    progress.Open(kStrLogging);
    progress.SetStatus(kStrVerifying);
    p->Send(AlphaText(userId, version));
    p->SelectKey(name, 2);
    EndpointAnswer gaming;
    for (int refused = 0;;) {
        progress.Restart();
        const std::string password = S(login.password);
        p->Send(PasswordText(password));
        std::string answer;
        if (!p->Receive(answer)) {
            progress.Close();
            return 8;
        }
        gaming = PasswordAnswer(answer);
        if (gaming.kind == AnswerKind::Abort) {
            CasinoBox(m_hWnd, gaming.message.c_str(), kStrServerMessage, " 4003-M0463", MB_OK | MB_ICONERROR);
            progress.Close();
            return 6;
        }
        s_.casinoPassword = password;
        if (gaming.kind == AnswerKind::Ok)
            break;
        CasinoBox(m_hWnd, answer.c_str(), kStrServerMessage, " 4009-M0520", MB_OK);
        if (++refused == 3) {
            progress.Close();
            return 7;
        }
        // The id and the key were already chosen for this name, so only the password may change
        // from here on.
        login.userFixed = true;
        if (login.DoModal() != 1) {
            progress.Close();
            return 2;
        }
    }
    s_.gamingAddress = gaming.address;
    s_.gamingPort = gaming.port;
    if (!s_.practice)
        p->recordFile->UpdateField(name, gaming.rest.substr(0, 49), 3);
    s_.userName = name;
    progress.SetStatus(kStrCheckingMail);
    progress.Restart();
    // Mail and terms come through the casino server's processor, so this has to run before it is
    // dropped. After the reset p must not be used.
    CheckMailAndTerms();
    s_.processor.reset();

    // The gaming server and the game list.
    progress.SetStatus(kStrConnectingGaming);
    progress.Restart();
    auto gamingProcessor = std::make_unique<MessageProcessor>();
    MessageProcessor& g = *gamingProcessor;
    // The session takes ownership; g stays valid because moving the pointer doesn't move the
    // object.
    s_.processor = std::move(gamingProcessor);
    g.Open(0, s_.gamingAddress, s_.gamingPort, lobby_ ? lobby_->GetSafeHwnd() : nullptr, layout::kLobbyWait.x,
           layout::kLobbyWait.y);
    g.localServer = s_.localServer.get();
    g.SetRecordFilePath(s_.recordFilePath);
    g.SelectKey("login", 1);
    std::string list;
    // Practice uses the built-in list, yet the connection is still checked below.
    if (s_.practice) {
        list = kPracticeGameList;
    } else {
        g.Send(GamingHelloText(userId, version));
        g.Receive(list);
    }
    GameListResult games = GameList(list);
    if (!g.connected || !games.ok) {
        CasinoBox(m_hWnd, Str(kStrNoGameServer), kStrCommunicationError, " 1007-M0506", MB_OK | MB_ICONERROR);
        progress.Close();
        return 2;
    }
    s_.gamePort = games.gamePort;
    // kinds and installed run in step, one entry of each per row, so both are cleared and filled
    // together. Invalid kinds and those past kMaxGameRows are dropped.
    s_.kinds.clear();
    s_.installed.clear();
    for (int kind : games.kinds) {
        if (!ValidKind(kind) || static_cast<int>(s_.kinds.size()) >= kMaxGameRows)
            continue;
        s_.kinds.push_back(kind);
        s_.installed.push_back(s_.practice ? (s_.Installed(kind) ? 1 : 0) : 1);
    }
    g.SelectKey(name, 3);
    s_.practiceAccount = std::make_unique<CFileAccount>(s_.recordFilePath, name);
    progress.Close();
    return 1;
}

void EntranceDialog::CheckMailAndTerms()
{
    MessageProcessor* p = s_.processor.get();
    if (!p)
        return;
    std::string answer;
    if (!s_.practice) {
        const std::string terms = s_.dataFolder + "terms.txt";
        struct win::_stat st {};
        // A missing file counts as size 0. An empty answer leaves the file as it is; any other is
        // written over it whole.
        const int64_t size = win::_stat(terms.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
        p->Send(GetTermsText(size));
        if (p->Receive(answer) && !answer.empty())
            WriteWhole(terms, answer);
    }
    answer.clear();
    p->Send(CheckMailText());
    if (!p->Receive(answer) || answer.empty())
        return;
    PlayVoice("voices\\f107.wav");
    const std::string path = MailFilePath(s_.dataFolder);
    // An empty path means the mail folder can't be used; the mail is then still shown, just not
    // saved.
    if (!path.empty())
        WriteWhole(path, answer);
    // The window is modeless and needs its object alive, so the session takes it over once Create
    // succeeds; otherwise it is deleted here.
    auto mail = std::make_unique<MailWindow>(lobby_, CString(answer.c_str()));
    if (mail->Create(kMailWindow, lobby_)) {
        mail->CenterWindow();
        mail->ShowWindow(SW_SHOWNORMAL);
        s_.mailWindow = std::move(mail);
    }
}

} // namespace corvel
