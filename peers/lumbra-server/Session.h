// One connection's conversation with the casino server: every request gets one answer
// (none for a heartbeat) with `command`, `answer` ("ok" or "failed") and the request's
// own tags; a failure carries ERRORMSG. Requests other than ping, listmodules,
// GETLICENSE, newuser, LOGIN and HEARTBEAT need a login first.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/Playback.h"
#include "peers/lumbra-server/Config.h"
#include "peers/lumbra-server/Games.h"
#include "peers/lumbra-server/Store.h"

namespace lumbra::peer {

// A packet to go out, as the script shapes it.
struct Outgoing {
    std::string text;
    std::string header; // a scripted header (25 bytes) in place of the packet's own
    uint64_t delayMs = 0;
    bool close = false; // the connection closes here instead
};

class Session {
public:
    // `send` takes each packet that goes out (framing is the caller's).
    Session(Store& store, const Config& config, std::function<void(Outgoing)> send);
    // A module still playing when the connection ends (or the server stops) ended
    // abnormally: its dealt round is kept, or a note is left for the next login.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One request's text. The command word goes to `log`.
    void OnPacket(std::string_view text);

    std::optional<int64_t> LoggedIn() const { return account; }
    std::function<void(const std::string& line)> log;

private:
    void Answer(const char* command, bool ok, const char* error = nullptr);
    void Finish();
    // The script's message pushed for the request being served.
    void PushAsyncMessage(const Rule& rule);
    bool TagText(const char* tag, std::size_t max, std::string& out, std::string& error);
    void Dispatch(const std::string& command);
    void ListModules();
    void NewUser();
    void Login();
    void AccountSum();
    void SavedGameName();
    void GetUser();
    void UpdateUser();
    void RunModule(bool saved);
    void RemoveSavedGame();
    void StepGame();
    // Unfinished games.
    void StartGame(const std::string& module, const char* serverTag);
    void EndGameAbnormally();
    void StopGame();
    void SaveOpenRound();
    bool Replaying() const;
    int32_t UserId() const { return static_cast<int32_t>(*account); }
    void Put(const char* tag, const std::string& value);
    // The cashier's.
    void AccountInfo();
    void OrderTypeInfo();
    void CardInfo();
    void SecurityCode();
    void OrderLog();
    void Deposit();
    void Withdraw();
    void Order(bool deposit);
    void EndModule();

    struct Request {
        const char* word;
        const char* answer;
        void (Session::*handler)();
    };
    static const Request kLoggedIn[];
    static const Request kCashiers[]; // served only in the cashier's module session

    Store& store;
    const Config& config;
    std::function<void(Outgoing)> send;
    MessageChannel channel;
    std::string composed; // the answer's text as the channel sent it
    PeerServices services;
    // The running module's server and its side of the conversation.
    std::unique_ptr<GameServer> game;
    MessageChannel gameChannel;
    std::string current; // the request's command word, lower case
    std::optional<int64_t> account;
    std::string runningModule;
    uint32_t pinState;
    // The round logs of a card game, and its playback while a saved game is played on.
    std::unique_ptr<Playback> playback;
    MessageChannel playbackClient; // the client half of the hooks has no use here
    std::string gameTag;
    std::string savedFile;  // the saved game's records while they are played back
    bool betPlaced = false; // the round in play holds a stake (its FIRSTDEAL was answered)
    // The cashier runs: from its RUNMODULE to its ENDMODULE or the balance asked for.
    bool cashierOpen = false;
};

} // namespace lumbra::peer
