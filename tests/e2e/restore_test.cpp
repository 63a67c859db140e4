// Restoring an interrupted game end to end: the demo module started hidden (show command
// 0) by fakemain over a saved game in its folder, its notice, the replay of the packet and
// button logs, and the window shown at the end; broken saved games give their playback
// error and the module plays on.
#include <string>

#include "lumbra/framework/SavedGameStore.h"
#include "tests/e2e/restore_fixture.h"

using namespace win;

namespace {

constexpr const char* kNoticeClass = e2e::kRestoreNotice;
constexpr const char* kModuleTitle = "Lumbra Demo";

// A round of the demo interrupted after a deal: the CLIENTINIT and BEGINPLAY answers, the
// Deal button (row 9) pressed at the client's step 3, the server channel idle. Mode 2: no
// request of the client is outstanding.
constexpr const char* kDealtRound = R"(game DM
EXISTANCEFLAG 0 int 2
NUMBTNS 0 int 1
BTNLOG 0 btn 9 3 0
NUMPCKS 0 int 2
PKTLOG 0 packet command=CLIENTINITANSWER&answer=ok
PKTLOG 1 packet command=BEGINPLAYANSWER&answer=ok
COMM 2 int 1
COMM 3 int 1
COMM 4 int 2
COMM 5 int 0
)";

class Restore : public e2e::RestoreFixture {
protected:
    void SetUp() override { folder = CopyFolder("tools/demo"); }

    bool SavedGameLeft() const
    {
        std::string game;
        return lumbra::dbGameName(1, &game, SaveFile().c_str()) == 0;
    }

    // Starts the module hidden and waits for its notice; false when none came.
    bool StartHidden()
    {
        StartMain(folder + "/demo", "--show 0");
        notice = ModuleWindow(kNoticeClass);
        return notice != nullptr && module != 0;
    }
    bool Shown() { return RestoreFixture::Shown(kModuleTitle); }

    HWND notice = nullptr;
};

TEST_F(Restore, TheModuleStaysHiddenBehindTheNoticeUntilTheLogsAreReplayed)
{
    SaveGame(kDealtRound);
    ASSERT_TRUE(StartHidden());
    ASSERT_TRUE(UntilDone([&] { return Window(kNoticeClass).visible; }, 1000));
    EXPECT_EQ(Window(kNoticeClass).title, "Restoring");
    const desk::WindowInfo game = Window(kModuleTitle);
    ASSERT_NE(game.hwnd, nullptr);
    EXPECT_FALSE(game.visible);
    ASSERT_TRUE(Activate(notice));
    // The packet log answers CLIENTINIT, with the logged press, which the client replays
    // at its step 3: the deal goes out again and the log answers it.
    ASSERT_TRUE(Until("c2 command=BEGINPLAYANSWER", 3000)) << Log() << Boxes();
    const std::string log = Log();
    EXPECT_LT(log.find("c1 command=CLIENTINIT"), log.find("c1 command=BEGINPLAY")) << log;
    EXPECT_FALSE(Shown()) << "shown before the replay was over";
    ASSERT_TRUE(UntilDone([&] { return Shown(); }, 6000)) << Boxes();
    const std::string boxes = Boxes();
    EXPECT_NE(boxes.find("Playback info: Userid: 1 Game: DM\nEvent data loaded (part 1)"), std::string::npos)
        << boxes;
    EXPECT_NE(boxes.find("Event data loaded (part 2)"), std::string::npos) << boxes;
    EXPECT_EQ(boxes.find("Playback error"), std::string::npos) << boxes;
    EXPECT_FALSE(SavedGameLeft()) << "a restored game is deleted";
}

struct BrokenSave {
    const char* name;
    const char* replace; // a line of the good round
    const char* with;
    const char* reason;
};

class BrokenRestore : public Restore, public ::testing::WithParamInterface<BrokenSave> {};

TEST_P(BrokenRestore, GivesItsPlaybackErrorAndThePlayGoesOn)
{
    const BrokenSave& c = GetParam();
    std::string description = kDealtRound;
    const auto at = description.find(c.replace);
    ASSERT_NE(at, std::string::npos);
    description.replace(at, std::string(c.replace).size(), c.with);
    SaveGame(description);
    ASSERT_TRUE(StartHidden());
    ASSERT_TRUE(Activate(notice));
    ASSERT_TRUE(UntilDone([&] { return Shown(); }, 6000)) << Boxes() << Log();
    const std::string boxes = Boxes();
    EXPECT_NE(boxes.find("Playback error: "), std::string::npos) << boxes;
    EXPECT_NE(boxes.find(c.reason), std::string::npos) << boxes;
    EXPECT_FALSE(SavedGameLeft()) << "a broken saved game is deleted";
    // The module answers its own server as usual.
    EXPECT_TRUE(Until("c2 command=CLIENTINITANSWER", 2000)) << Log();
}

INSTANTIATE_TEST_SUITE_P(
    Saves, BrokenRestore,
    ::testing::Values(
        BrokenSave{"OtherGame", "game DM", "game XX", "LoadPlayback: The saved game is not this game"},
        BrokenSave{"BadFlag", "EXISTANCEFLAG 0 int 2", "EXISTANCEFLAG 0 int 3",
                   "LoadPlayback: EXISTANCEFLAG has an invalid value"},
        BrokenSave{"PacketWithoutNul", "PKTLOG 1 packet command=BEGINPLAYANSWER&answer=ok",
                   "PKTLOG 1 hex 03 00 00 00 61 62 63", "packet text does not end in NUL"},
        BrokenSave{"ShortComm", "COMM 2 int 1", "COMM 2 hex 01 00",
                   "GameServerLoadComm: dbRead read less than 4 bytes (trying to read recvJustInit)"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
