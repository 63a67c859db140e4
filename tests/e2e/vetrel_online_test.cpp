// The roulette table against the servers' stand-in (corvel-server's table role), the
// cipher and its padding on: the login's balance from the database, spins booked there,
// the wait window while an answer is late, a server message in the ticker, a close in
// mid-spin and the player's close during a late answer.
#include <fstream>

#include "corvel/casino/wire/RecordFile.h"
#include "peers/corvel-server/Store.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/vetrel_table.h"

using namespace win;

namespace {

constexpr const char* kMaterial = "5abcdefghij0123456789";
constexpr const char* kLost = "Communication Error 1004-R0182";

class VetrelOnline : public e2e::VetrelTable {
protected:
    // A user of the database with that balance, and the table's record of the same id
    // and session material; the peer with its script, then the table.
    void Play(int64_t cents, const std::vector<std::string>& script = {})
    {
        peerDb = Folder() + "/peer.db";
        std::vector<std::string> add{
            CORVEL_SERVER,        "add-user", "--db", peerDb, "--name",    "bob",
            "--password",         "pw",       "--id", "1001", "--balance", std::to_string(cents),
            "--session-material", kMaterial};
        ASSERT_EQ(peertest::RunToEnd(add), 0);
        ASSERT_EQ(corvel::CRecordFile(kRecordDrivePath).Create("bob", "1001", "", "", kMaterial), 1);
        StartPeer(script);
        std::string error;
        store = corvel::peer::Store::Open(peerDb, error);
        ASSERT_TRUE(store) << error;
        StartTable("bob", peer->ports["table"], false);
    }
    int64_t DatabaseCents() { return store->UserById("1001")->cents; }
    bool Boxed(const std::string& caption)
    {
        return UntilDone([&] { return Logged("msgbox", caption); }, 20000);
    }
    bool Ended()
    {
        return UntilDone([&] { return Auto().List(false).empty(); }, 10000);
    }

    std::unique_ptr<corvel::peer::Store> store;
};

TEST_F(VetrelOnline, TheLoginAndThreeSpinsAgreeWithTheDatabase)
{
    Play(123400);
    ASSERT_TRUE(Open()) << Scene();
    EXPECT_TRUE(PanelShows(Shot(), 1, "Balance:1234"));
    // A 5 into the hand (a 5 taken, the 1 put back), then 5 on spot 1 each spin.
    ASSERT_TRUE(ClickAt(35 + 32 + 14, 243 + 150 + 7));
    ASSERT_TRUE(ClickAt(35 + 2 + 14, 243 + 168 + 7, true));
    for (size_t spin = 1; spin <= 3; ++spin) {
        ASSERT_TRUE(ClickAt(244, 213));
        ASSERT_TRUE(Key(VK_RETURN));
        ASSERT_TRUE(SpinsDone(spin)) << Scene();
    }
    int64_t dollars = 1234;
    for (int n : Announced())
        dollars += -5 + (n == 1 ? 180 : 0);
    EXPECT_EQ(DatabaseCents(), dollars * 100);
    EXPECT_TRUE(PanelShows(Shot(), 1, "Balance:" + std::to_string(dollars)));
}

TEST_F(VetrelOnline, ALateAnswerTurnsTheWaitWindowAndAMessageScrolls)
{
    Play(50000, {"table Bet: delay 4000", "table Bet: message Happy hour at the wheel"});
    ASSERT_TRUE(Open()) << Scene();
    ASSERT_TRUE(Key(VK_RETURN));
    // While the answer is late the wait window's cells move.
    Surface last = Shot();
    bool moved = false;
    for (int i = 0; i < 30 && !moved && Announced().empty(); ++i) {
        Advance(100);
        const Surface now = Shot();
        moved = Changed(last, now, 32, 12, 63, 17) > 0;
        last = now;
    }
    EXPECT_TRUE(moved);
    EXPECT_TRUE(Announced().empty()) << "the answer came before the wait window moved";
    ASSERT_TRUE(SpinsDone(1)) << Scene();
    EXPECT_EQ(DatabaseCents(), 50000); // an empty bet books nothing
    // The message scrolls through the panel's bottom line.
    const Surface before = Shot();
    Advance(1500);
    EXPECT_GT(Changed(before, Shot(), 444, 125, 608, 138), 0);
}

TEST_F(VetrelOnline, AScriptedCloseMidSpinGivesTheConnectionBoxAndTheEnd)
{
    Play(50000, {"table Bet: close"});
    ASSERT_TRUE(Open()) << Scene();
    ASSERT_TRUE(ClickAt(35 + 32 + 14, 243 + 150 + 7)); // 6 in the hand
    ASSERT_TRUE(ClickAt(244, 213));
    ASSERT_TRUE(Key(VK_RETURN));
    EXPECT_TRUE(Boxed(kLost)) << Scene();
    EXPECT_TRUE(Ended()) << Scene();
}

TEST_F(VetrelOnline, ClosingTheFrameDuringALateAnswerCancelsIt)
{
    Play(50000, {"table Bet: delay 60000"});
    ASSERT_TRUE(Open()) << Scene();
    ASSERT_TRUE(Key(VK_RETURN));
    Advance(300);
    ASSERT_TRUE(WhileRunning([&](desk::Automation& a) {
        return a.Key(frame, desk::KeyAction::Down, VK_MENU) && a.Key(frame, desk::KeyAction::Press, VK_F4);
    }));
    EXPECT_TRUE(Boxed(kLost)) << Scene();
    EXPECT_TRUE(Ended()) << Scene();
}

} // namespace
