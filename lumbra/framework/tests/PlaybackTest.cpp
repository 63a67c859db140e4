// The logs, the packet playback and the restore sequence over a channel pair joined in
// the process, against saved games written into a folder of the test's own.
#include "lumbra/framework/Playback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "lumbra/framework/Bytes.h"
#include "lumbra/framework/LoopbackLink.h"
#include "lumbra/framework/SavedGameWriter.h"
#include "lumbra/framework/testing/SaveFolder.h"

namespace lumbra {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Counts, the mode and the channel states go into the store as one such four-byte record. The size
// cases further down write shorter byte lists by hand instead.
Bytes I32(int32_t v)
{
    Bytes b(4);
    bytes::PutI32(b, 0, v);
    return b;
}

// The closing NUL is part of the stored text. A channel text without it is refused, which the
// "receive text without NUL" case relies on.
Bytes Text(const std::string& s)
{
    Bytes b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

constexpr const char* kGame = "XX";

// Two channels in one process play client and server, while the hooks turn the effects of a
// playback into plain fields: `pressed`, `boxes`, `removes` and `serverRecord`. Tests first write
// records to `file`, then call TryRestore, then step the packet playback by hand, so nothing
// depends on timing.
class PlaybackTest : public ::testing::Test {
public:
    void SetUp() override
    {
        PlaybackHooks hooks;
        // An empty `enabled` set means that all buttons are enabled, so only a test that fills the
        // set sees a refusal.
        hooks.isButtonEnabled = [this](int b) { return enabled.empty() || enabled.count(b) ? 1 : 0; };
        hooks.replayButton = [this](int b) { pressed.push_back(b); };
        // Takes the place of the game server's own load. The data goes to a local first and
        // reaches `serverRecord` only on code 0, so an unchanged `serverRecord` tells a test that
        // no load succeeded.
        hooks.gameServerLoad = [this](int32_t user, const char* game) {
            Bytes data;
            int code = dbRead(user, game, "XXDATA", 0, data, file.c_str());
            if (code == 0)
                serverRecord = data;
            return code;
        };
        hooks.gameServerRemove = [this](int32_t) { ++removes; };
        hooks.infoBox = [this](const char* text) { boxes.emplace_back(text); };
        play = std::make_unique<Playback>(hooks, file);
        // Each link is given the opposite channel, so a packet sent by `client` arrives in
        // `server` and an answer goes back the same way.
        client.SetLink(std::make_unique<LoopbackLink>(&server));
        server.SetLink(std::make_unique<LoopbackLink>(&client));
        play->InstallPlaybackHooks(server, client);
    }

    void Put(const char* name, int32_t index, const Bytes& data)
    {
        // User 1 and kGame are fixed here and must agree with what the tests hand to TryRestore. A
        // failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(dbAppend(1, kGame, name, index, data, file.c_str()), 0);
    }
    // A whole saved game: mode, presses, the logged answers, the channel and the record.
    void WriteSavedGame(int32_t mode, const std::vector<BtnLog>& presses,
                        const std::vector<std::string>& packets)
    {
        // The count is a record of its own beside the entries, which are numbered from 0. The two
        // can therefore disagree, and the "packet missing" case uses that: the count says 3 while
        // entries 0 and 1 exist.
        Put(kRecExistance, 0, I32(mode));
        Put(kRecNumBtns, 0, I32(static_cast<int32_t>(presses.size())));
        for (std::size_t i = 0; i < presses.size(); ++i) {
            auto b = SerializeBtnLog(presses[i]);
            Put(kRecBtnLog, static_cast<int32_t>(i), Bytes(b.begin(), b.end()));
        }
        Put(kRecNumPcks, 0, I32(static_cast<int32_t>(packets.size())));
        for (std::size_t i = 0; i < packets.size(); ++i)
            Put(kRecPktLog, static_cast<int32_t>(i), EncodePacketLogEntry(packets[i]));
        // The loop's `i + 2` puts these at indexes 2 to 5: recvJustInit 1, the send state, the
        // receive state and wantToSleep 0. Index 1 is left for the received text.
        const int32_t comm[] = {1, kSendFree, kRecvHeld, 0};
        for (int i = 0; i < 4; ++i)
            Put(kRecComm, i + 2, I32(comm[i]));
        // Together with kRecvHeld this makes the restored server hold an unread ENDPLAY request,
        // which tests can tell from anything the client sent during playback.
        Put(kRecComm, 1, Text("command=ENDPLAY"));
        Put("XXDATA", 0, Bytes{7, 7, 7});
    }
    // The client sends a request and the packet playback steps until it has answered.
    std::string Request(const char* command)
    {
        // Gives the answer's text, or an empty string if none came. The answer is released before
        // returning, since a client that still holds a packet refuses the next one.
        EXPECT_TRUE(client.BeginPacket());
        client.AddCommand(command);
        EXPECT_EQ(client.Send(), 1);
        // The limit of four steps turns a missing answer into a failed comparison instead of an
        // endless loop.
        for (int i = 0; i < 4 && !client.IsHolding(); ++i)
            play->PacketPlaybackStep(server, 1);
        if (!client.IsHolding())
            return {};
        std::string text = client.In().ToText().value_or("");
        client.ReleasePacket();
        return text;
    }
    // Two states count as empty: no file at all, and a file of length 0, which is what the store
    // leaves behind when its last record is deleted.
    bool StoreEmpty() { return !fs::exists(file) || fs::file_size(file) == 0; }
    bool BoxSays(const std::string& part)
    {
        for (auto& b : boxes)
            if (b.find(part) != std::string::npos)
                return true;
        return false;
    }

    testing::SaveFolder folder{"fwplay"};
    // Refers to the path inside `folder`, so both name the same store.
    const std::string& file = folder.file;
    std::unique_ptr<Playback> play;
    MessageChannel client, server;
    std::set<int> enabled;
    std::vector<int> pressed;
    std::vector<std::string> boxes;
    Bytes serverRecord;
    int removes = 0;
};

// Runs a mode 1 restore from start to end: two logged answers, three presses, one swallowed
// request, the load of the server and the tail that still holds input back.
TEST_F(PlaybackTest, RestoreReplaysAnswersAndPressesThenLoadsTheServer)
{
    WriteSavedGame(1, {{3, 0, 0.0f}, {10001, 10025, 0.0f}, {5, 2, 0.0f}},
                   {"command=CLIENTINITANSWER&answer=ok", "command=BEGINPLAYANSWER&answer=ok&cards=12"});
    // In these tests 0 comes back for a restore that began, for no saved game and for a broken
    // one. Only the boxes and IsActive tell them apart; -1 is seen where the remove record exists.
    EXPECT_EQ(play->TryRestore(kGame, server, 1), 0);
    EXPECT_TRUE(BoxSays("Playback info: Userid: 1 Game: XX\nEvent data loaded (part 1)"));
    EXPECT_EQ(play->btnPlaybackClient.IsPlaying(), 1) << "input is held before the first answer";

    // The first answer carries the presses and PLAYBACK; the log's texts come back as sent.
    std::string first = Request("CLIENTINIT");
    EXPECT_EQ(first.rfind("command=CLIENTINITANSWER&answer=ok&PLAYBACK=", 0), 0u) << first;
    EXPECT_NE(first.find("BTN=10001&STE=10025&VAL=0.000000"), std::string::npos) << first;
    EXPECT_EQ(play->btnPlaybackClient.events.size(), 3u);
    // TakeButton hands out the stored step of the first use and consumes the event, so the second
    // call finds nothing and gives 0. Events 3 and 5 are left for Replay.
    EXPECT_EQ(play->btnPlaybackClient.TakeButton(10001), 10025);
    EXPECT_EQ(play->btnPlaybackClient.TakeButton(10001), 0);

    // Presses go at their steps.
    play->btnPlaybackClient.Replay(0);
    // Button 3 was logged at step 0 and is due; button 5 was logged at step 2 and stays in the
    // list until Replay(2).
    EXPECT_EQ(pressed, std::vector<int>{3});
    std::string second = Request("BEGINPLAY");
    // This is the last logged answer, so PLAYBACKDONE is added to it, and the presses are not sent
    // a second time.
    EXPECT_EQ(second, "command=BEGINPLAYANSWER&answer=ok&cards=12&PLAYBACKDONE=");
    play->btnPlaybackClient.Replay(2);
    EXPECT_EQ(pressed, (std::vector<int>{3, 5}));

    // Mode 1: the client's next request never reaches the server; then the restore ends.
    EXPECT_TRUE(client.BeginPacket());
    client.AddCommand("FIRSTDEAL");
    ASSERT_EQ(client.Send(), 1);
    // Within these three steps the playback takes FIRSTDEAL off the channel and finishes the
    // restore.
    for (int i = 0; i < 3; ++i)
        play->PacketPlaybackStep(server, 1);
    EXPECT_EQ(play->packetPlaybackServer.IsActive(), 0);
    // These are the bytes of the XXDATA record, so the gameServerLoad hook ran with the right user
    // and game.
    EXPECT_EQ(serverRecord, (Bytes{7, 7, 7}));
    EXPECT_TRUE(BoxSays("Event data loaded (part 2)"));
    EXPECT_TRUE(StoreEmpty());
    // The channel stands as saved: the held request is the saved one, not FIRSTDEAL.
    ASSERT_EQ(server.IsHolding(), 1);
    server.Rewind();
    EXPECT_EQ(server.IsCommand("ENDPLAY"), 1);
    EXPECT_EQ(removes, 0);

    // The tail holds input back for 151 calls after the replay, then the restore is over.
    int held = 0;
    // IsPlaying moves the countdown itself, which is why the loop ends with no other call. One
    // more IsPlaying call before it, once the tail is running, would lower the count.
    while (play->btnPlaybackClient.IsPlaying())
        ++held;
    EXPECT_EQ(held, kReplayTail + 1);
    EXPECT_EQ(play->btnPlaybackClient.IsFinished(), 1);
    EXPECT_EQ(play->btnPlaybackClient.replayFlag, 0);
}

TEST_F(PlaybackTest, ModeTwoLetsTheNextRequestThrough)
{
    // Without presses and with a single logged answer, the first answer is also the last: it
    // carries PLAYBACKDONE and no PLAYBACK list.
    WriteSavedGame(2, {}, {"command=CLIENTINITANSWER&answer=ok"});
    ASSERT_EQ(play->TryRestore(kGame, server, 1), 0);
    EXPECT_EQ(Request("CLIENTINIT"), "command=CLIENTINITANSWER&answer=ok&PLAYBACKDONE=");
    // The client sends nothing between these two steps. Mode 2 finishes without another request,
    // while the mode 1 run above sends FIRSTDEAL first.
    play->PacketPlaybackStep(server, 1); // state 3 -> 5
    play->PacketPlaybackStep(server, 1); // FinishRestore
    EXPECT_EQ(play->packetPlaybackServer.IsActive(), 0);
    EXPECT_TRUE(StoreEmpty());
    EXPECT_TRUE(client.BeginPacket());
    client.AddCommand("BEGINPLAY");
    // The restored channel still holds the saved request, so this one waits its turn.
    EXPECT_EQ(client.Send(), 0);
}

TEST_F(PlaybackTest, RemoveFlagSettlesAtStartUp)
{
    WriteSavedGame(1, {}, {"command=CLIENTINITANSWER&answer=ok"});
    // The record has no data; its presence alone is the flag. TryRestore then finishes without any
    // packet playback step, calls gameServerRemove once and returns -1.
    Put(kRecRemove, 1, Bytes{});
    EXPECT_EQ(play->TryRestore(kGame, server, 1), -1);
    EXPECT_EQ(removes, 1);
    EXPECT_TRUE(StoreEmpty());
}

TEST_F(PlaybackTest, NoSavedGameStartsNormally)
{
    EXPECT_EQ(play->TryRestore(kGame, server, 1), 0);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(play->packetPlaybackServer.IsActive(), 0);
    // Without a restore IsFinished follows `started`.
    EXPECT_EQ(play->btnPlaybackClient.IsFinished(), 0);
    // The server's CLIENTINITANSWER is what starts an ordinary game, so IsFinished turns from 0 to
    // 1 although nothing was replayed.
    server.BeginPacket();
    server.AddCommand("CLIENTINITANSWER");
    ASSERT_EQ(server.Send(), 1);
    EXPECT_EQ(play->btnPlaybackClient.IsFinished(), 1);
    EXPECT_EQ(play->btnPlaybackClient.IsPlaying(), 0);
}

// Each broken saved game gives its report, deletes the saved game and leaves no playback.
TEST_F(PlaybackTest, BrokenSavedGamesAreReportedAndDropped)
{
    // `spoil` damages one part of a good saved game, and `report` is a piece of the box text
    // expected for it.
    struct Case {
        const char* what;
        std::function<void(PlaybackTest&)> spoil;
        const char* report;
    };
    // The old record has to go first, because a read takes the first match and an appended one
    // would never be seen. Deleting by name also fails if nothing matched, so a wrong name or
    // index in a case shows up here.
    auto replace = [](PlaybackTest& t, const char* name, int32_t index, const Bytes& data) {
        ASSERT_EQ(dbDelete(1, kGame, name, index, 1, t.file.c_str()), 0);
        t.Put(name, index, data);
    };
    // Sizes are wrong by little on purpose: a button record has 12 bytes and gets 13, a count has
    // 4 and gets 3. With the packet count raised to 3, entries 0 and 1 load and the report names
    // dbindex 2.
    const Case cases[] = {
        {"flag 3", [&](PlaybackTest& t) { replace(t, kRecExistance, 0, I32(3)); },
         "LoadPlayback: EXISTANCEFLAG has an invalid value"},
        {"flag short",
         [&](PlaybackTest& t) {
             replace(t, kRecExistance, 0, Bytes{1, 0});
         },
         "LoadPlayback: dbRead read in invalid size (trying to read EXISTANCEFLAG)"},
        {"button count short",
         [&](PlaybackTest& t) {
             replace(t, kRecNumBtns, 0, Bytes{1, 0, 0});
         },
         "should be sizeof (int) (button playback)"},
        {"button record long", [&](PlaybackTest& t) { replace(t, kRecBtnLog, 0, Bytes(13, 0)); },
         "should be sizeof (btnLog) (button playback)"},
        {"packet missing", [&](PlaybackTest& t) { replace(t, kRecNumPcks, 0, I32(3)); },
         "dbindex: 2\nCPacketPlaybackServer::Load: dbRead returned error (packetlog)"},
        {"packet short",
         [&](PlaybackTest& t) {
             replace(t, kRecPktLog, 1, Bytes{1, 0});
         },
         "dbRead read less than 4 bytes (packetlog)"},
        {"packet length wrong",
         [&](PlaybackTest& t) {
             // The length field says 9, but only two bytes follow it.
             replace(t, kRecPktLog, 1, Bytes{9, 0, 0, 0, 'a', 0});
         },
         "(amount specified in packet != real amount)"},
        {"packet without NUL",
         [&](PlaybackTest& t) {
             // Here the length 2 is right, so the entry passes the length check and fails only on
             // its last byte, 'b'.
             replace(t, kRecPktLog, 0, Bytes{2, 0, 0, 0, 'a', 'b'});
         },
         "packet text does not end in NUL"},
        {"another game",
         [&](PlaybackTest& t) {
             // The user's only record now belongs to YY, so a saved game is found for user 1 but
             // not for kGame.
             fs::remove(t.file);
             ASSERT_EQ(dbAppend(1, "YY", kRecExistance, 0, I32(1), t.file.c_str()), 0);
         },
         "LoadPlayback: The saved game is not this game"},
    };
    // All cases share one `play`, so whatever a failed load left behind would also disturb the
    // next case.
    for (const Case& c : cases) {
        fs::remove(file);
        boxes.clear();
        WriteSavedGame(1, {{3, 0, 0.0f}}, {"command=CLIENTINITANSWER&answer=ok", "command=BEGINPLAYANSWER"});
        c.spoil(*this);
        EXPECT_EQ(play->TryRestore(kGame, server, 1), 0) << c.what;
        EXPECT_TRUE(BoxSays(std::string("Playback error: ")) && BoxSays(c.report))
            << c.what << ": " << (boxes.empty() ? "" : boxes[0]);
        EXPECT_FALSE(BoxSays("Event data loaded")) << c.what;
        EXPECT_TRUE(StoreEmpty()) << c.what;
        EXPECT_EQ(play->packetPlaybackServer.IsActive(), 0) << c.what;
        // In the packet cases the button record is good, so an empty list shows that a valid part
        // is not kept beside a broken one.
        EXPECT_TRUE(play->btnPlaybackServer.events.empty()) << c.what;
    }
}

// Broken channel records fail the end of the restore: the saved game goes, the server
// record stays as it was.
TEST_F(PlaybackTest, BrokenChannelRecordsFailTheFinish)
{
    // Empty `data` means that the record is only deleted; otherwise it is deleted and written
    // again with these bytes.
    struct Case {
        const char* what;
        const char* name;
        int32_t index;
        Bytes data;
        const char* report;
    };
    const Case cases[] = {
        {"recvJustInit short", kRecComm, 2, Bytes{1},
         "dbRead read less than 4 bytes (trying to read recvJustInit)"},
        {"wantToSleep missing", kRecComm, 5, {}, "dbRead returned error (trying to read wantToSleep)"},
        {"send state 7", kRecComm, 3, I32(7), "GameServerLoadComm: invalid channel state"},
        {"receive text without NUL", kRecComm, 1, Bytes{'a', '=', 'b'},
         "comm recv buffer does not end in NUL"},
    };
    for (const Case& c : cases) {
        fs::remove(file);
        boxes.clear();
        serverRecord.clear();
        WriteSavedGame(1, {}, {"command=CLIENTINITANSWER&answer=ok"});
        ASSERT_EQ(dbDelete(1, kGame, c.name, c.index, 1, file.c_str()), 0);
        if (!c.data.empty())
            Put(c.name, c.index, c.data);
        // The remove record makes TryRestore go straight to the finish, so the channel records are
        // read without playing any packet first.
        Put(kRecRemove, 1, Bytes{});
        EXPECT_EQ(play->TryRestore(kGame, server, 1), -1) << c.what;
        EXPECT_TRUE(BoxSays(c.report)) << c.what << ": " << boxes.back();
        // XXDATA is intact in these cases, so an empty `serverRecord` means that the channel
        // failed before the server was loaded.
        EXPECT_TRUE(serverRecord.empty()) << c.what;
        EXPECT_EQ(removes, 0) << c.what;
        EXPECT_TRUE(StoreEmpty()) << c.what;
    }
}

TEST_F(PlaybackTest, AtMost999ButtonEventsAreRead)
{
    // The stored count is 1200 and all 1200 records exist. Loading stops at 999 and keeps those
    // instead of reporting an error.
    std::vector<BtnLog> presses(1200, BtnLog{4, 1, 0.0f});
    WriteSavedGame(1, presses, {"command=CLIENTINITANSWER"});
    ASSERT_EQ(play->TryRestore(kGame, server, 1), 0);
    EXPECT_EQ(play->btnPlaybackServer.events.size(), 999u);
}

TEST_F(PlaybackTest, ReplayStopsAtADisabledButtonAndGoesOnLater)
{
    // At step 1 button 3 is pressed, then 8 is due but disabled, which ends the walk. Button 4 is
    // due and enabled, yet it must not overtake 8.
    play->btnPlaybackClient.events = {{3, 0, 0.0f}, {8, 1, 0.0f}, {9, 5, 0.0f}, {4, 1, 0.0f}};
    enabled = {3, 4, 99};
    play->btnPlaybackClient.Replay(1);
    EXPECT_EQ(pressed, std::vector<int>{3}) << "8 is disabled, the walk stops before 4";
    enabled.insert(8);
    // An event that is not due is passed over, unlike a disabled one: 8 is pressed, 9 waits for
    // its step and 4 still goes. Button 9 is not enabled either, so the step has to be checked
    // before the button.
    play->btnPlaybackClient.Replay(2);
    EXPECT_EQ(pressed, (std::vector<int>{3, 8, 4})) << "9 waits for step 5";
    ASSERT_EQ(play->btnPlaybackClient.events.size(), 1u);
    EXPECT_EQ(play->btnPlaybackClient.events.front().button, 9);
}

TEST_F(PlaybackTest, PressesTravelWithTheNextRequestAndAreCollected)
{
    play->btnLogClient.AddButton(7, 3);
    play->btnLogClient.AddButtonValue(10001, 2.5f);
    ASSERT_TRUE(client.BeginPacket());
    client.AddCommand("HIT");
    ASSERT_EQ(client.Send(), 1);
    // Sending moves the presses from the client's log to the server's, so the next packet does not
    // carry them again.
    EXPECT_TRUE(play->btnLogClient.events.empty());
    ASSERT_EQ(play->btnLogServer.events.size(), 2u);
    EXPECT_EQ(play->btnLogServer.events.front().button, 7);
    EXPECT_EQ(play->btnLogServer.events.front().step, 3);
    EXPECT_EQ(play->btnLogServer.events.back().step, kValueStep);
    EXPECT_FLOAT_EQ(play->btnLogServer.events.back().value, 2.5f);
}

TEST_F(PlaybackTest, ARefusedPacketIsLoggedOnce)
{
    // The client holds an unread packet, so the server's answer is refused twice.
    ASSERT_TRUE(server.BeginPacket());
    server.AddCommand("CLIENTINITANSWER");
    ASSERT_EQ(server.Send(), 1);
    ASSERT_TRUE(server.BeginPacket());
    server.AddCommand("BEGINPLAYANSWER");
    // A refused packet stays ready, and Send can be repeated without a new BeginPacket. The log
    // must count the packet and not the attempts: three calls give one entry.
    EXPECT_EQ(server.Send(), 0);
    EXPECT_EQ(server.Send(), 0);
    client.ReleasePacket();
    EXPECT_EQ(server.Send(), 1);
    ASSERT_EQ(play->packetLogServer.entries.size(), 2u);
    EXPECT_EQ(play->packetLogServer.entries.back(), "command=BEGINPLAYANSWER");

    // A new round keeps only the CLIENTINIT answer.
    play->ResetPlaybackLogs();
    ASSERT_EQ(play->packetLogServer.entries.size(), 1u);
    EXPECT_EQ(play->packetLogServer.entries.front(), "command=CLIENTINITANSWER");
}

TEST(PlaybackRecords, ButtonEventAndPacketEntryForms)
{
    // Both numbers are stored low byte first, the button at offset 0 and the step at 4: -2 is fe
    // ff ff ff, and 70000 is 0x11170, so 70 11 01 00. The value fills the last four of the 12
    // bytes, and 11 bytes are refused.
    auto b = SerializeBtnLog({-2, 70000, 1.5f});
    EXPECT_EQ((Bytes(b.begin(), b.begin() + 8)), (Bytes{0xfe, 0xff, 0xff, 0xff, 0x70, 0x11, 0x01, 0x00}));
    auto back = ParseBtnLog(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->step, 70000);
    EXPECT_FLOAT_EQ(back->value, 1.5f);
    EXPECT_FALSE(ParseBtnLog(Bytes(11, 0)));

    // The length field counts the NUL: three characters and the NUL give 4, and the whole entry
    // has 8 bytes.
    Bytes e = EncodePacketLogEntry("a=1");
    EXPECT_EQ(e, (Bytes{4, 0, 0, 0, 'a', '=', '1', 0}));
    EXPECT_EQ(ParsePacketLogEntry(e, nullptr), "a=1");
    EXPECT_FALSE(ParsePacketLogEntry(Bytes{0, 0, 0, 0}, nullptr)) << "no room for the NUL";
    // The length has all bits set while one byte follows. It must be refused whether it is taken
    // as -1 or as a huge unsigned number.
    EXPECT_FALSE(ParsePacketLogEntry(Bytes{0xff, 0xff, 0xff, 0xff, 0}, nullptr));
}

} // namespace
} // namespace lumbra
