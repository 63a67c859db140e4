// The casino's program-wide state: settings, the session's paths and texts, the current
// processor, the practice casino server, the music, the game list and the flags the
// entrance, the login road and the lobby share. One object, made by the application.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "corvel/casino/CasinoSettings.h"
#include "corvel/casino/MidiPlayer.h"
#include "corvel/casino/processor/MessageProcessor.h"
#include "corvel/casino/wire/LocalServer.h"
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/casino/wire/UserInfoRecord.h"
#include "platform/afx/afx.h"

namespace corvel {

// What a game's watcher thread touches: the music and two words. They live as long as the
// process (a watcher whose game outlives the lobby finds them still there; the player in
// the slot is cleared when the lobby ends, so nothing of the platform stays behind).
struct LobbyWords {
    std::atomic<int> lobbyFree{1};
    std::atomic<int> runningKind{-1};
    MusicSlot music;
};
LobbyWords& Words();

class CasinoSession {
public:
    CasinoSession(CasinoSettings settings, bool practice);

    CasinoSettings settings;
    bool practice = false; // STLNE on the command line
    bool japanese = false; // the language string holds "JAPANESE"

    // Paths (the profile's PATH in capitals; the practice twin in practice mode).
    std::string recordFilePath;
    std::string dataFolder;
    bool firstTime = false; // online and the record file holds fewer than three records

    // The entrance accepts door clicks.
    bool ready = false;

    // The dispatcher's, then the casino server's, then the gaming server's processor.
    std::unique_ptr<MessageProcessor> processor;
    std::unique_ptr<CLocalCasinoServer> localServer;
    std::unique_ptr<CFileAccount> practiceAccount;
    MusicSlot& music = Words().music;
    // The mail window, open without waiting until the player closes it or the program ends.
    std::unique_ptr<afx::CDialog> mailWindow;

    // Endpoints and texts of the road, read by the game start.
    std::string casinoAddress;
    int casinoPort = 0;
    std::string gamingAddress;
    int gamingPort = 0;
    int gamePort = 0;
    std::string userName;
    std::string casinoPassword;
    UserInfoRecord userInfo;

    // The lobby's game list.
    std::vector<int> kinds;
    std::vector<int> installed;

    // Shared with the game watchers.
    std::atomic<int>& lobbyFree = Words().lobbyFree;
    std::atomic<int>& runningKind = Words().runningKind;

    // Replaces the current processor with a new one (the old one closes first).
    MessageProcessor& NewProcessor();
    // The record file holds fewer than three records (so no user); online only.
    void RecomputeFirstTime();
    // The program file of a kind exists in the current folder.
    bool Installed(int kind) const;
};

// The session of the running program (null before the application has made it).
CasinoSession* Session();
void SetSession(CasinoSession* session);

// The help: the Tarvolo brand's web page, else "casino.hlp" at its contents (context 0)
// or a context. Boxes without an owner unless given.
void ShowHelp(unsigned context = 0, afx::HWND owner = nullptr);

// A box with the casino's caption form: the string `captionId` followed by a code.
int CasinoBox(afx::HWND owner, const afx::CString& text, afx::UINT captionId, const char* code,
              afx::UINT type);

// Plays one of the casino's sounds ("voices\f57.wav") without waiting.
void PlayVoice(const char* file);

} // namespace corvel
