// The main client's conversation with the casino server: one state machine from the intro
// through the connection, the licence, the login or registration, the balance and the
// unfinished-game check to the lobby, the module starts and the user information, and
// back to the balance after each module. OFFLINE it only sets up the lobby.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/SystemInfo.h"
#include "platform/kernel/types.h"

namespace lumbra::mainclient {

class MainClient;

// The states that have a name of their own; the three states of each request follow its
// first one.
enum SessionState : int32_t {
    kSessionIntro = 1,
    kSessionRunIntro = 2,
    kSessionConnect = 3,
    kSessionRunConnect = 4,
    kSessionLogin = 5,
    kSessionRunLogin = 6,
    kSessionNewUser = 7,
    kSessionRunNewUser = 8,
    kSessionNewUserDone = 9,
    kSessionSendNewUser = 10,
    kSessionListModules = 14,
    kSessionLicence = 17,
    kSessionPasswordStep = 20,
    kSessionPassword = 21,
    kSessionRunPassword = 22,
    kSessionGetUser = 23,
    kSessionUpdateUser = 26,
    kSessionUserInfo = 29,
    kSessionRunUserInfo = 30,
    kSessionLoginDone = 33,
    kSessionSendLogin = 34,
    kSessionAccountSum = 37,
    kSessionShowLobby = 40,
    kSessionInLobby = 41,
    kSessionRunModule = 42,
    kSessionStartModule = 45,
    kSessionOffline = 49,
    kSessionUnfinished = 50,
    kSessionSavedGame = 51,
    kSessionRemoveSaved = 54,
    kSessionRunSaved = 57,
    kSessionProtocolError = 60,
    kSessionFatalError = 61,
    kSessionEnded = 62,
};

// The unfinished-game dialog and its buttons.
inline constexpr int kUnfinishedGameDialog = 136;
inline constexpr int kContinueGameId = 1057, kAbortGameId = 1058;

// The values of "LOGIN" that describe the machine, from the system information record.
struct LoginMachine {
    std::string os;   // "WIN 3.x", "WIN 95", "WIN NT" or "Unknown"
    std::string proc; // the processor level, "Unknown" on the Windows 3.x path; at most 16
    std::string res;  // width x height x bits and a line feed; at most 23
    std::string mem;  // total memory in millions of bytes
};
LoginMachine DescribeMachine(const SystemInfo& info);

// Replaces licence.txt in the current folder with the text through licence.tmp: 1 when the
// whole text was written; otherwise licence.txt stays and 0. No text: 0.
int StoreLicenceText(const char* text);

class ServerSession {
public:
    explicit ServerSession(MainClient& app);

    // One step on the server channel; 1 when it has just ended the program after a quit
    // message in a window, 0 otherwise.
    int SessionStep(MessageChannel& channel);
    int SetChoice(int value)
    {
        choice = value;
        return 1;
    }
    void SetState(int value) { state = value; }

    // The held answer's ERRORMSG (or "Unknown error") in a box titled "ERROR".
    void ShowServerError(MessageChannel& channel);
    // A "GETUSER" answer into the user data record; 0 after a box naming the first tag
    // missing.
    int GetUserInfo(MessageChannel& channel);

    int32_t state = kSessionIntro;
    int32_t choice = -1;
    int32_t returnState = kSessionLoginDone;
    int32_t showCommand = 10;
    // The unfinished game's module id, whole as the server sent it.
    std::string savedGameModule;
    std::string errorText;

private:
    enum class Reply { Waiting, Ok, WrongCommand, NotOk };
    // The three states of a request from `first`: compose with the command and `tags`,
    // send, then the answer held and checked against `answerWord` and "ok".
    Reply Request(MessageChannel& channel, int first, const char* command,
                  const std::function<void(MessageChannel&)>& tags, const char* answerWord);
    // The failure of a request: the text for the protocol error box, state 60.
    void Fail(const char* text);
    // A quit message inside a window: mode 0 at once.
    int Quit();
    void SetMode(int mode);

    void RunIntro(MessageChannel& channel);
    void RunConnect();
    void RunLogin();
    void RunNewUser();
    void NewUser(MessageChannel& channel);
    void ListModules(MessageChannel& channel);
    void Licence(MessageChannel& channel);
    void PasswordStep();
    void RunPassword();
    void GetUser(MessageChannel& channel);
    void UpdateUser(MessageChannel& channel);
    void RunUserInfo();
    void Login(MessageChannel& channel);
    void AccountSum(MessageChannel& channel);
    void RunModule(MessageChannel& channel);
    void StartModule(MessageChannel& channel);
    void SavedGame(MessageChannel& channel);
    void RemoveSaved(MessageChannel& channel);
    void RunSaved(MessageChannel& channel);
    void UnfinishedGame();
    // The box of this program's session over the main window, in the foreground.
    void SessionBox(const char* text, const char* caption, win::UINT type);

    MainClient& app;
    int quitResult = 0;
};

} // namespace lumbra::mainclient
