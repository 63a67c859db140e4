// The button and packet logs of a game round and the playback that restores an
// interrupted game from the saved-game store: the built-in server's side answers from the
// logged packets and sends the logged presses with the first of them; the client presses
// them again at the same steps of its state machine.
//
// Saved-game records (user id 1, game = the module's server tag):
//   EXISTANCEFLAG 0     int32, 1 or 2: the packet playback mode
//   removeflag 1        present or not
//   NUMBTNS 0           int32 count of BTNLOG records (exactly 4 bytes)
//   BTNLOG 0..n-1       12 bytes: int32 button, int32 step, float value; at most 999 read
//   NUMPCKS 0           int32 count of PKTLOG records
//   PKTLOG 0..n-1       int32 length (with the NUL), then the text and its NUL
//   COMM 0 / COMM 1     the server channel's outgoing / incoming packet text, with NUL
//   COMM 2..5           int32 recvJustInit, sendAllocated, recvAllocated, wantToSleep
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <span>
#include <string>

#include "lumbra/framework/MessageChannel.h"
#include "lumbra/framework/SavedGameStore.h"

namespace lumbra {

// One press: the button, the client's step counter at the press, a value (0 for a press;
// pseudo buttons above 10000 carry values across a restore).
struct BtnLog {
    int32_t button = 0;
    int32_t step = 0;
    float value = 0.0f;
};
inline constexpr std::size_t kBtnLogSize = 12;
std::array<uint8_t, kBtnLogSize> SerializeBtnLog(const BtnLog& b);
// Refuses any size but 12.
std::optional<BtnLog> ParseBtnLog(std::span<const uint8_t> bytes);

// A PKTLOG record: the int32 length (text plus NUL) and the text with its NUL.
std::vector<uint8_t> EncodePacketLogEntry(const std::string& text);
// Refuses fewer than 4 bytes, a length that does not match the record, and a text that
// does not end in its NUL; the reason goes to `error` (the report's text).
std::optional<std::string> ParsePacketLogEntry(std::span<const uint8_t> bytes, const char** error);

inline constexpr const char* kRecExistance = "EXISTANCEFLAG";
inline constexpr const char* kRecRemove = "removeflag";
inline constexpr const char* kRecNumBtns = "NUMBTNS";
inline constexpr const char* kRecBtnLog = "BTNLOG";
inline constexpr const char* kRecNumPcks = "NUMPCKS";
inline constexpr const char* kRecPktLog = "PKTLOG";
inline constexpr const char* kRecComm = "COMM";
inline constexpr int kMaxLogRecords = 999;
// Calls of IsPlaying that still hold the player's input back after a replay.
inline constexpr int kReplayTail = 150;
inline constexpr int32_t kValueStep = 1000000; // step of AddButtonValue's events

// What the playback needs of the game and the shell.
struct PlaybackHooks {
    // Whether a replayed press may be applied now.
    std::function<int(int button)> isButtonEnabled;
    // Presses a table button (ReplayButton).
    std::function<void(int button)> replayButton;
    // Loads the server record of the saved game: 0 or the failing code.
    std::function<int(int32_t userId, const char* game)> gameServerLoad;
    // Forfeits what the interrupted game had at stake.
    std::function<void(int32_t userId)> gameServerRemove;
    // The "INFO" box.
    std::function<void(const char* text)> infoBox;
};

class Playback;

class CBtnLogClient {
public:
    void AddButton(int32_t button, int32_t step) { events.push_back({button, step, 0.0f}); }
    void AddButtonValue(int32_t button, float value) { events.push_back({button, kValueStep, value}); }
    // Before-send hook of the client channel: every event as BTN, STE, VAL; the log empties.
    void WriteTags(MessageChannel& channel);
    std::list<BtnLog> events;
};

class CBtnPlaybackClient {
public:
    explicit CBtnPlaybackClient(Playback& owner) : owner(owner) {}
    // After-receive hook of the client channel.
    void OnPacket(MessageChannel& channel);
    // At the start of every ClientStep with the step counter.
    void Replay(int32_t step);
    // The first replay event of the button: removed, its step (0 when none).
    int32_t TakeButton(int32_t button);
    float TakeButtonValue(int32_t button);
    int IsPlaying();
    int IsFinished();

    std::list<BtnLog> events;
    int replayingPackets = 0;
    int started = 0;
    int replayFlag = 0;
    int tail = 0; // never reset: a second replay in the same run has no tail

private:
    Playback& owner;
};

class CBtnLogServer {
public:
    // After-receive hook of the server channel: every BTN/STE/VAL triple of the packet.
    void ReadTags(MessageChannel& channel);
    std::list<BtnLog> events;
};

class CBtnPlaybackServer {
public:
    explicit CBtnPlaybackServer(Playback& owner) : owner(owner) {}
    int Load(int32_t userId, const char* game);
    void WriteTags(MessageChannel& channel);
    std::list<BtnLog> events;

private:
    Playback& owner;
};

class CPacketLogServer {
public:
    // The outgoing packet's text, once per composed packet: a packet the link refused
    // is not logged again when it is sent again.
    void LogPacket(MessageChannel& channel);
    // A packet went out: the next before-send belongs to a new packet.
    void PacketSent() { loggedPending = false; }
    std::list<std::string> entries;

private:
    bool loggedPending = false;
};

class CPacketPlaybackServer {
public:
    explicit CPacketPlaybackServer(Playback& owner) : owner(owner) {}
    int Load(int32_t userId, const char* game);
    void Step(MessageChannel& channel, int32_t userId);
    int IsActive() const { return state != 0 ? 1 : 0; }
    void Stop();

    int state = 0;
    int mode = 1;
    std::list<std::string> entries;

private:
    Playback& owner;
};

// The module's logs and the restore sequence. One per module.
class Playback {
public:
    explicit Playback(PlaybackHooks hooks = {}, std::string file = kDbSaveFile);

    // Client channel: before-send WriteTags, after-receive OnPacket; server channel:
    // after-receive ReadTags, before-send LogPacket then the replayed presses.
    void InstallPlaybackHooks(MessageChannel& serverChannel, MessageChannel& clientChannel);
    // At start-up: LoadPlayback; -1 (a removeflag is stored) runs FinishRestore at once.
    int TryRestore(const char* serverGame, MessageChannel& serverChannel, int32_t userId);
    int LoadPlayback(int32_t userId, const char* game);
    void FinishRestore(MessageChannel& serverChannel, int32_t userId, const char* game);
    int GameServerLoadComm(MessageChannel& serverChannel, int32_t userId, const char* game);
    void DeleteSavedGame(int32_t userId);
    // GameTick's server step while a packet playback is active.
    void PacketPlaybackStep(MessageChannel& serverChannel, int32_t userId);
    // The game server answers BEGINPLAY: a new round.
    void ResetPlaybackLogs();

    void ReportPlaybackError(const char* message, int32_t userId, const char* game, int32_t index, int code);
    void ReportPlaybackInfo(const char* message, int32_t userId, const char* game);

    const std::string& File() const { return file; }
    const char* Game() const { return game.c_str(); }
    PlaybackHooks hooks;

    CBtnLogClient btnLogClient;
    CBtnPlaybackClient btnPlaybackClient;
    CBtnLogServer btnLogServer;
    CBtnPlaybackServer btnPlaybackServer;
    CPacketLogServer packetLogServer;
    CPacketPlaybackServer packetPlaybackServer;

private:
    std::string file;
    std::string game; // the server game of TryRestore, for the packet playback's end
};

} // namespace lumbra
