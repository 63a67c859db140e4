// mainclient-screens: the main client's set-up in the current folder (its install
// folder), then one of its screens by name; the screen's result is printed and written to
// "screens.result" there (after the connect window with a second line: "ticks" and the
// window's tick count).
//   connect                  the connect window ONLINE (relay and "ping")
//   accept FILE [HEADING]    the accept box with the file's text
//   question TEXT            the question box
//   login                    the login window
//   password CURRENT NEW     the password change of the login CURRENT to NEW
//   newuser                  the user window as a new user
//   userinfo FILE            the user window over the record of FILE ("field=value" lines)
//   versions ANSWERFILE      the version check on that "listmodules" answer (its questions
//                            and downloads), then the lobby list, a module a line
// After the form windows the record follows the result, each password as its length.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "lumbra/mainclient/DownloadWindow.h"
#include "lumbra/mainclient/MainClient.h"
#include "lumbra/mainclient/UserRecord.h"
#include "platform/win/winmain.h"

namespace {

using lumbra::mainclient::MainClient;

// The first word of the text and the rest after the blanks that follow it.
std::pair<std::string, std::string> Split(const std::string& text)
{
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    const std::size_t end = text.find(' ', start);
    if (end == std::string::npos)
        return {text.substr(start), {}};
    const std::size_t rest = text.find_first_not_of(' ', end);
    return {text.substr(start, end - start), rest == std::string::npos ? std::string() : text.substr(rest)};
}

int RunConnect(MainClient& app)
{
    app.Link().serverMode = lumbra::mainclient::ONLINE;
    app.InstallConnectProc();
    if (!app.Link().SetupLinks(app.Window()) || !app.BuildConnectWindow())
        return 0;
    return app.RunConnectWindow();
}

std::string Length(const char* password)
{
    return std::to_string(std::string(password).size()) + " characters";
}

// The user record's fields by the names of the lines.
struct UserLine {
    const char* name;
    const char* (lumbra::mainclient::UserRecord::*get)() const;
    int (lumbra::mainclient::UserRecord::*set)(const char*);
    bool password;
};
using lumbra::mainclient::UserRecord;
const UserLine kUserLines[] = {
    {"login", &UserRecord::Login, &UserRecord::SetLogin, false},
    {"nickname", &UserRecord::Nickname, &UserRecord::SetNickname, false},
    {"password", &UserRecord::Password, &UserRecord::SetPassword, true},
    {"confirm", &UserRecord::Confirm, &UserRecord::SetConfirm, true},
    {"pin", &UserRecord::Pin, &UserRecord::SetPin, false},
    {"name", &UserRecord::RealName, &UserRecord::SetRealName, false},
    {"address1", &UserRecord::Address1, &UserRecord::SetAddress1, false},
    {"address2", &UserRecord::Address2, &UserRecord::SetAddress2, false},
    {"address3", &UserRecord::Address3, &UserRecord::SetAddress3, false},
    {"zipcode", &UserRecord::Zipcode, &UserRecord::SetZipcode, false},
    {"town", &UserRecord::Town, &UserRecord::SetTown, false},
    {"state", &UserRecord::State, &UserRecord::SetState, false},
    {"country", &UserRecord::Country, &UserRecord::SetCountry, false},
    {"phone", &UserRecord::Phone, &UserRecord::SetPhone, false},
    {"email", &UserRecord::Email, &UserRecord::SetEmail, false},
};

// The record after a form window, for the output.
std::string recordText;

int RunLogin(MainClient& app)
{
    lumbra::mainclient::LoginRecord& record = app.Login();
    record.Clear();
    const int result = app.BuildLoginWindow(record) ? app.RunLoginWindow(record) : 0;
    recordText = "record " + std::to_string(record.Result()) + "\nlogin=" + record.Login() +
                 "\npassword=" + Length(record.Password()) + "\n";
    return result;
}

int RunPassword(MainClient& app, const std::string& args)
{
    const auto [current, fresh] = Split(args);
    app.Login().SetPassword(current.c_str());
    lumbra::mainclient::PasswordChange& record = app.Password();
    app.ResetPasswordChange(record);
    record.SetNewPassword(fresh.c_str());
    const int result = app.BuildPasswordWindow(record) ? app.RunPasswordWindow(record) : 0;
    recordText = "record " + std::to_string(record.Result()) + "\nnew=" + Length(record.NewPassword()) +
                 "\nconfirm=" + Length(record.ConfirmPassword()) + "\nold=" + Length(record.OldPassword()) +
                 "\n";
    return result;
}

int RunUser(MainClient& app, int mode, const std::string& file)
{
    UserRecord& record = app.User();
    app.ResetUserRecord(record);
    if (!file.empty()) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            const std::size_t eq = line.find('=');
            for (const UserLine& l : kUserLines)
                if (eq != std::string::npos && line.compare(0, eq, l.name) == 0 && eq == std::strlen(l.name))
                    (record.*l.set)(line.substr(eq + 1).c_str());
        }
    }
    const int result = app.BuildUserWindow(record, mode) ? app.RunUserWindow(record) : 0;
    recordText = "record " + std::to_string(record.Result()) + "\n";
    for (const UserLine& l : kUserLines)
        recordText +=
            std::string(l.name) + "=" + (l.password ? Length((record.*l.get)()) : (record.*l.get)()) + "\n";
    return result;
}

// The version check on a channel holding the answer of the file.
int RunVersions(MainClient& app, const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mainclient-screens: cannot read %s\n", file.c_str());
        return 0;
    }
    std::string answer((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!answer.empty() && (answer.back() == '\n' || answer.back() == '\r'))
        answer.pop_back();
    lumbra::MessageChannel channel;
    channel.Init();
    if (!channel.Receive(answer.c_str()) || !channel.Poll())
        return 0;
    lumbra::mainclient::ModuleList modules;
    lumbra::mainclient::ScanModules(modules);
    const int result = lumbra::mainclient::CheckModuleVersions(app, channel, modules);
    for (int i = 0; i < modules.Size(); ++i) {
        char version[32];
        std::snprintf(version, sizeof version, "%g", modules.At(i)->Version());
        recordText += std::string("module ") + modules.At(i)->IdString() + " " + version + "\n";
    }
    if (const auto* cashier = modules.Cashier()) {
        char version[32];
        std::snprintf(version, sizeof version, "%g", cashier->Version());
        recordText += std::string("cashier ") + cashier->IdString() + " " + version + "\n";
    }
    return result;
}

int RunScreen(MainClient& app, const std::string& line)
{
    const auto [name, rest] = Split(line);
    // The session's mode while a screen of it runs.
    app.Link().mode = lumbra::mainclient::MAINCOMMUNICATE;
    if (name == "connect")
        return RunConnect(app);
    if (name == "login")
        return RunLogin(app);
    if (name == "password")
        return RunPassword(app, rest);
    if (name == "newuser")
        return RunUser(app, lumbra::mainclient::kNewUserMode, {});
    if (name == "userinfo")
        return RunUser(app, lumbra::mainclient::kUserInfoMode, rest);
    if (name == "accept") {
        const auto [file, heading] = Split(rest);
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "mainclient-screens: cannot read %s\n", file.c_str());
            return 0;
        }
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return app.ShowAcceptBox(text.c_str(), heading.c_str());
    }
    if (name == "question")
        return app.ShowQuestionBox(rest.c_str());
    if (name == "versions")
        return RunVersions(app, rest);
    std::fprintf(stderr,
                 "usage: mainclient-screens connect | accept FILE [HEADING] | question TEXT | login |\n"
                 "       password CURRENT NEW | newuser | userinfo FILE | versions ANSWERFILE\n");
    return 0;
}

} // namespace

int WinMain(win::HINSTANCE instance, win::HINSTANCE, win::LPSTR commandLine, int showCommand)
{
    auto app = std::make_unique<MainClient>();
    if (!app->Start(instance, showCommand)) {
        std::fprintf(stderr, "mainclient-screens: the set-up failed\n");
        return 1;
    }
    const int result = RunScreen(*app, commandLine ? commandLine : "");
    std::printf("%d\n%s", result, recordText.c_str());
    std::fflush(stdout);
    std::ofstream out("screens.result");
    out << result << "\n" << recordText;
    if (commandLine && Split(commandLine).first == "connect")
        out << "ticks " << app->Connect().tickCount << "\n";
    out.close();
    app->EndProgram();
    return 0;
}
