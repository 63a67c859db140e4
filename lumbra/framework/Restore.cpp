// The restore sequence: loading the logs of a saved game, the channel state and the
// server record at its end, the reports, and deleting the saved game.
#include <cstdio>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/Playback.h"

namespace lumbra {

// The playback members receive *this while the object is still being built and only bind the
// reference. `file` is declared after them and so is initialised later, which means their
// constructors must not call back into the owner.
Playback::Playback(PlaybackHooks h, std::string f)
    : hooks(std::move(h)), btnPlaybackClient(*this), btnPlaybackServer(*this), packetPlaybackServer(*this),
      file(std::move(f))
{
}

void Playback::ReportPlaybackError(const char* message, int32_t userId, const char* gameName, int32_t index,
                                   int code)
{
    char text[640];
    std::snprintf(text, sizeof text, "Playback error: error: %d Userid: %d Game: %s, dbindex: %d\n%s", code,
                  userId, gameName ? gameName : "", index, message ? message : "");
    if (hooks.infoBox)
        hooks.infoBox(text);
    else
        std::fprintf(stderr, "%s\n", text);
}

void Playback::ReportPlaybackInfo(const char* message, int32_t userId, const char* gameName)
{
    char text[640];
    std::snprintf(text, sizeof text, "Playback info: Userid: %d Game: %s\n%s", userId,
                  gameName ? gameName : "", message ? message : "");
    if (hooks.infoBox)
        hooks.infoBox(text);
    else
        std::fprintf(stderr, "%s\n", text);
}

// The hooks capture this object, so it has to outlive their use by both channels.
void Playback::InstallPlaybackHooks(MessageChannel& serverChannel, MessageChannel& clientChannel)
{
    clientChannel.SetBeforeSendHook([this](MessageChannel& ch) { btnLogClient.WriteTags(ch); });
    clientChannel.SetAfterReceiveHook([this](MessageChannel& ch) { btnPlaybackClient.OnPacket(ch); });
    serverChannel.SetBeforeReceiveHook(nullptr);
    serverChannel.SetAfterReceiveHook([this](MessageChannel& ch) { btnLogServer.ReadTags(ch); });
    serverChannel.SetBeforeSendHook([this](MessageChannel& ch) {
        // Logged before the replayed presses are added, so the log entry holds the packet's own
        // text without them. Clearing the events afterwards makes the presses travel with one
        // packet only.
        packetLogServer.LogPacket(ch);
        btnPlaybackServer.WriteTags(ch);
        btnPlaybackServer.events.clear();
    });
    // The server's packets are never quiet ones, so every send raises event 1: the packet
    // log then knows that the next before-send is a new packet, not a retry.
    serverChannel.SetEventCallback([this](MessageChannel&, int code) {
        if (code == kEventSent)
            packetLogServer.PacketSent();
    });
}

// Appends the stored presses to `events` in index order. A failure halfway leaves the presses read
// so far in the list; LoadPlayback clears them.
int CBtnPlaybackServer::Load(int32_t userId, const char* game)
{
    std::vector<uint8_t> data;
    const char* file = owner.File().c_str();
    int code = dbRead(userId, game, kRecNumBtns, 0, data, file);
    if (code != 0) {
        owner.ReportPlaybackError("CBtnPlaybackServer::Load: dbRead returned error (number of button log)",
                                  userId, game, 0, code);
        return -1;
    }
    if (data.size() != 4) {
        owner.ReportPlaybackError(
            "CBtnPlaybackServer::Load: dbRead read in a invalid amount of data, should be "
            "sizeof (int) (button playback)",
            userId, game, 0, 0);
        return -1;
    }
    int32_t count = bytes::GetI32(data, 0);
    // A stored count of 1200 reads records 0 to 998 and ignores the rest; zero or a negative count
    // skips the loop and still succeeds.
    if (count > kMaxLogRecords)
        count = kMaxLogRecords;
    for (int32_t i = 0; i < count; ++i) {
        code = dbRead(userId, game, kRecBtnLog, i, data, file);
        if (code != 0) {
            owner.ReportPlaybackError("CBtnPlaybackServer::Load: dbRead retuned error (button playback)",
                                      userId, game, i, code);
            return -1;
        }
        auto b = ParseBtnLog(data);
        if (!b) {
            owner.ReportPlaybackError(
                "CBtnPlaybackServer::Load: dbRead read in a invalid amount of data, should be "
                "sizeof (btnLog) (button playback)",
                userId, game, i, 0);
            return -1;
        }
        events.push_back(*b);
    }
    return 0;
}

// Returns -1 when a removeflag is stored and 0 otherwise, so the result does not tell whether the
// logs were loaded. The chain below stops at the first check that fails; a store without any
// record of the user is passed over without a report.
int Playback::LoadPlayback(int32_t userId, const char* gameName)
{
    std::vector<uint8_t> data;
    int result = dbRead(userId, gameName, kRecRemove, 1, data, file.c_str()) == 0 ? -1 : 0;
    std::string stored;
    bool loaded = false;
    if (dbGameName(userId, &stored, file.c_str()) != 0) {
        // No saved game at all.
    } else if (stored != (gameName ? gameName : "")) {
        // The user's first record names the stored game. Without a removeflag, the cleanup below
        // then deletes this user's records of every game.
        ReportPlaybackError("LoadPlayback: The saved game is not this game", userId, gameName, 0, 0);
    } else if (dbRead(userId, gameName, kRecExistance, 0, data, file.c_str()) != 0) {
        ReportPlaybackError("LoadPlayback: dbRead returned error (trying to read EXISTANCEFLAG)", userId,
                            gameName, 0, 0);
    } else if (data.size() != 4) {
        ReportPlaybackError("LoadPlayback: dbRead read in invalid size (trying to read EXISTANCEFLAG)",
                            userId, gameName, 0, 0);
    } else if (int32_t flag = bytes::GetI32(data, 0); flag != 1 && flag != 2) {
        ReportPlaybackError("LoadPlayback: EXISTANCEFLAG has an invalid value", userId, gameName, 0, 0);
    } else if (btnPlaybackServer.Load(userId, gameName) == 0 &&
               packetPlaybackServer.Load(userId, gameName) == 0) {
        // Set only once both logs are in, with a flag already known to be 1 or 2.
        packetPlaybackServer.mode = flag;
        ReportPlaybackInfo("Event data loaded (part 1)", userId, gameName);
        loaded = true;
    }
    if (loaded)
        return result;
    // With a removeflag the records have to stay: FinishRestore still reads the COMM records and
    // the flag itself, and deletes the saved game afterwards.
    if (result == 0)
        DeleteSavedGame(userId);
    // Drops what a partly successful load left behind, for example presses read before the packet
    // log failed.
    btnPlaybackServer.events.clear();
    packetPlaybackServer.Stop();
    return result;
}

int Playback::TryRestore(const char* serverGame, MessageChannel& serverChannel, int32_t userId)
{
    game = serverGame ? serverGame : "";
    if (LoadPlayback(userId, game.c_str()) == -1) {
        FinishRestore(serverChannel, userId, game.c_str());
        return -1;
    }
    return 0;
}

namespace {

// The text of a COMM 0/1 record, which must end in its NUL.
std::optional<std::string> CommText(const std::vector<uint8_t>& data)
{
    // A record of a single NUL is a valid empty text, unlike a record with no bytes.
    if (data.empty() || data.back() != 0)
        return std::nullopt;
    std::string text;
    for (uint8_t b : data) {
        if (b == 0)
            break;
        text.push_back(static_cast<char>(b));
    }
    return text;
}

} // namespace

// Reads COMM 2 to 5 first because the two allocation states decide which packet texts are needed,
// then restores the channel state and fills its lists. Returns 0, the dbRead code, or -1 for a bad
// record or a refused state; FinishRestore treats any nonzero result as a failed restore.
int Playback::GameServerLoadComm(MessageChannel& channel, int32_t userId, const char* gameName)
{
    static constexpr const char* kWhat[] = {"recvJustInit", "sendAllocated", "recvAllocated", "wantToSleep"};
    int32_t values[4] = {};
    std::vector<uint8_t> data;
    char message[160];
    for (int i = 0; i < 4; ++i) {
        int code = dbRead(userId, gameName, kRecComm, i + 2, data, file.c_str());
        if (code == 0 && data.size() < 4) {
            std::snprintf(message, sizeof message,
                          "GameServerLoadComm: dbRead read less than 4 bytes (trying to read %s)", kWhat[i]);
            ReportPlaybackError(message, userId, gameName, i + 2, -1);
            return -1;
        }
        if (code != 0) {
            std::snprintf(message, sizeof message,
                          "GameServerLoadComm: dbRead returned error (trying to read %s)", kWhat[i]);
            ReportPlaybackError(message, userId, gameName, i + 2, code);
            return code;
        }
        values[i] = bytes::GetI32(data, 0);
    }
    if (!channel.RestoreState(values[0], values[1], values[2], values[3])) {
        ReportPlaybackError("GameServerLoadComm: invalid channel state", userId, gameName, 3, -1);
        return -1;
    }
    struct Buffer {
        int32_t index;
        bool wanted;
        TagList& list;
        const char* readError;
        const char* textError;
    };
    // A text is read only in the state that needs it: outgoing for kSendComposing, incoming for
    // kRecvHeld. In other states its COMM record is not looked at and may be absent.
    const Buffer buffers[] = {
        {0, values[1] == kSendComposing, channel.Out(),
         "GameServerLoadComm: dbRead returned error (trying to read comm send buffer)",
         "GameServerLoadComm: comm send buffer does not end in NUL"},
        {1, values[2] == kRecvHeld, channel.In(),
         "GameServerLoadComm: dbRead returned error (trying to read comm recv buffer)",
         "GameServerLoadComm: comm recv buffer does not end in NUL"},
    };
    for (const Buffer& b : buffers) {
        if (!b.wanted)
            continue;
        int code = dbRead(userId, gameName, kRecComm, b.index, data, file.c_str());
        if (code != 0) {
            ReportPlaybackError(b.readError, userId, gameName, b.index, code);
            return code;
        }
        auto text = CommText(data);
        if (!text) {
            ReportPlaybackError(b.textError, userId, gameName, b.index, -1);
            return -1;
        }
        b.list.Clear();
        b.list.FromText(text->c_str());
    }
    if (values[2] == kRecvHeld)
        channel.ResetCursor();
    return 0;
}

// The null game selects this user's records of every game, not just the current one, and the
// result of the delete is dropped.
void Playback::DeleteSavedGame(int32_t userId)
{
    dbDeleteUser(userId, nullptr, file.c_str());
}

// The channel state comes first, and the server record is loaded only if that worked; a missing
// gameServerLoad hook counts as success. Both outcomes delete the saved game, but only a failure
// also drops the loaded logs.
void Playback::FinishRestore(MessageChannel& channel, int32_t userId, const char* gameName)
{
    std::vector<uint8_t> data;
    int code = GameServerLoadComm(channel, userId, gameName);
    if (code == 0)
        code = hooks.gameServerLoad ? hooks.gameServerLoad(userId, gameName) : 0;
    if (code == 0) {
        // The removeflag is itself one of the saved records, so it must be read before
        // DeleteSavedGame erases it.
        if (dbRead(userId, gameName, kRecRemove, 1, data, file.c_str()) == 0 && hooks.gameServerRemove)
            hooks.gameServerRemove(userId);
        DeleteSavedGame(userId);
        ReportPlaybackInfo("Event data loaded (part 2)", userId, gameName);
        return;
    }
    DeleteSavedGame(userId);
    btnPlaybackServer.events.clear();
    packetPlaybackServer.Stop();
}

void Playback::PacketPlaybackStep(MessageChannel& serverChannel, int32_t userId)
{
    packetPlaybackServer.Step(serverChannel, userId);
}

void Playback::ResetPlaybackLogs()
{
    btnLogServer.events.clear();
    // The first logged packet survives the new round. The size test matters because resize(1) on
    // an empty list would append an empty entry.
    if (packetLogServer.entries.size() > 1)
        packetLogServer.entries.resize(1);
    packetPlaybackServer.Stop();
}

} // namespace lumbra
