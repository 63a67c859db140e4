// The table's exchange against a real corvel-server child: the cipher on with the
// session key from the record file's field 3, padding on, accounts in its database.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "corvel/casino/wire/TextSlices.h"
#include "corvel/casino/wire/tests/TempDir.h"
#include "corvel/vetrel/table/TableProtocol.h"
#include "peers/common/testing/ServerProcess.h"
#include "peers/corvel-server/Store.h"
#include "platform/kernel/clock.h"
#include "platform/win/user.h"

using namespace vetrel;
using corvel::CRecordFile;

namespace {

// The same string goes to the server's account and into the table's record file. The login tests
// give the two sides different strings and expect the table to stay shut.
constexpr const char* kBobMaterial = "5abcdefghij0123456789";
constexpr const char* kAnnMaterial = "3zyxwvutsrqponmlkjihg";

// Runs one server child per test, with the table under test in this process and a second handle on
// the server's database for checking what was booked. A test adds its users and records first,
// then calls Start, then Table, because Table needs the port the child reports. Members are freed
// from the bottom up, so the store and the child go before the directory holding their files.
struct PeerTable : ::testing::Test {
    corveltest::TempDir dir;
    std::string db = dir.File("corvel.db");
    std::string records = dir.File("VIRU.BMG");
    std::unique_ptr<peertest::ServerProcess> server;
    std::unique_ptr<corvel::peer::Store> store;
    BetBoard board;
    ChipTray tray;

    // The balance is given in cents, while the table shows whole units: 123400 here becomes 1234
    // there. An empty material leaves the option out, which makes a user who has no session key at
    // all. A failed ASSERT returns from this helper only; the calling test runs on.
    void AddUser(const std::string& name, const std::string& id, int64_t cents, const std::string& material)
    {
        std::vector<std::string> args{CORVEL_SERVER, "add-user", "--db",       db,
                                      "--name",      name,       "--password", "pw",
                                      "--id",        id,         "--balance",  std::to_string(cents)};
        if (!material.empty())
            args.insert(args.end(), {"--session-material", material});
        ASSERT_EQ(peertest::RunToEnd(args), 0) << name;
    }
    // The table's record: the user id and the session material in field 3.
    void AddRecord(const std::string& name, const std::string& id, const std::string& material)
    {
        // Fields count from the user id as 0, so the two empty strings are fields 1 and 2 and the
        // material lands in field 3.
        CRecordFile(records).Create(name, id, "", "", material);
    }
    void Start(const std::string& script = "", std::vector<std::string> extra = {})
    {
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the child starts. It is written even when empty, because the option below
        // names it in each run.
        std::ofstream(dir.File("script")) << script;
        // Port 0 asks the system for a free port, which keeps parallel runs from colliding. The
        // real numbers are known only once the child has reported them in server->ports.
        std::vector<std::string> args{
            CORVEL_SERVER, "--db", db,         "--dispatcher",    "0", "--casino", "0", "--gaming", "0",
            "--game-port", "0",    "--script", dir.File("script")};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<peertest::ServerProcess>(args);
        ASSERT_EQ(server->ports.size(), 5u);
        std::string error;
        store = corvel::peer::Store::Open(db, error);
        ASSERT_TRUE(store) << error;
    }
    // Connects but does not log in. The result of Open is dropped on purpose of simplicity: a
    // connection that failed shows up as NotConnected from Login, which each test checks itself.
    std::unique_ptr<TableProtocol> Table(const std::string& name, win::HWND parent = nullptr,
                                         const std::string& switches = "")
    {
        auto t = std::make_unique<TableProtocol>(
            "/NAME:" + name + " /IPADR:127.0.0.1 /PORT:" + std::to_string(server->ports["table"]) + " " +
            switches + " /PATH:" + records);
        t->Open(parent);
        return t;
    }
    // Reads the account from the database and not from the table, so a test can compare two
    // independent views of the money. The id must exist, as the result is dereferenced unchecked.
    int64_t Cents(const std::string& id) { return store->UserById(id)->cents; }
    // Clears the board first, so the bet consists of this one stake whatever an earlier spin left
    // behind.
    void Stake(int spot, int32_t amount)
    {
        board.stakes.fill(0);
        board.PlaceChip(spot, amount);
    }
};

TEST_F(PeerTable, SpinsBookOnTheDatabaseAccount)
{
    AddUser("bob", "1001", 123400, kBobMaterial);
    AddRecord("bob", "1001", kBobMaterial);
    Start("", {"--table-limits", "10,200"});
    auto t = Table("bob");
    ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
    EXPECT_EQ(t->balance, 1234);
    EXPECT_EQ(t->tableMin, 10);
    EXPECT_EQ(t->tableMax, 200);
    EXPECT_EQ(tray.maxBet, 200);
    EXPECT_EQ(tray.balance, 1234);
    bool anyWin = false;
    for (int spin = 0; spin < 12; ++spin) {
        board.stakes.fill(0);
        // Even spins stake 10 + 20 = 30 and odd ones 35, inside the limits of 10 and 200 set
        // above.
        board.PlaceChip(7, 10);
        board.PlaceChip(148, 20);
        board.PlaceChip(128, spin % 2 ? 5 : 0);
        int32_t stakes = board.Total();
        int64_t before = Cents("1001");
        SpinValues v = t->SendBet(board);
        ASSERT_GE(v.result, 0) << spin;
        ASSERT_LE(v.result, 37);
        anyWin = anyWin || v.win > 0;
        // The win includes the returned stake, so the account moves by win minus stakes. With 30
        // staked and a win of 0, the change is -30 * 100 = -3000 cents.
        EXPECT_EQ(Cents("1001") - before, int64_t{v.win - stakes} * 100) << spin;
        EXPECT_EQ(int64_t{t->balance} * 100, Cents("1001")) << spin;
    }
    EXPECT_TRUE(anyWin); // 12 spins on a red bet without one win: something pays nothing
    EXPECT_FALSE(t->CheckTableState());
    EXPECT_EQ(t->TakeServerMessage(), "");
    int64_t last = Cents("1001");
    t.reset(); // "End Game." books nothing
    EXPECT_EQ(Cents("1001"), last);
}

TEST_F(PeerTable, ServerMessageReachesTheTable)
{
    AddUser("bob", "1001", 50000, kBobMaterial);
    AddRecord("bob", "1001", kBobMaterial);
    // The script ties the message to the answer to a bet, which is why the login must leave the
    // message empty and the spin must fill it.
    Start("table Bet: message Happy hour at the wheel\n");
    auto t = Table("bob");
    ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
    EXPECT_EQ(t->TakeServerMessage(), ""); // the login answer carries none
    Stake(17, 5);
    SpinValues v = t->SendBet(board);
    ASSERT_GE(v.result, 0);
    EXPECT_EQ(int64_t{t->balance} * 100, Cents("1001"));
    // Only the right end is trimmed, since the text may arrive with blanks after it. Taking the
    // message also clears it, so the next call returns an empty string.
    EXPECT_EQ(corvel::TrimRight(t->TakeServerMessage()), "Happy hour at the wheel");
    EXPECT_EQ(t->TakeServerMessage(), "");
}

// A window whose timer counts while the table waits for a slow answer.
int gTicks = 0;
// Counts in a global because a window procedure receives no pointer to the test. The message still
// goes on to the default handling.
win::LRESULT CountingProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l)
{
    if (m == win::WM_TIMER)
        ++gTicks;
    return win::DefWindowProc(h, m, w, l);
}

TEST_F(PeerTable, TimersFireWhileAnAnswerIsDelayed)
{
    AddUser("bob", "1001", 50000, kBobMaterial);
    AddRecord("bob", "1001", kBobMaterial);
    Start("table Bet: delay 300\n");
    win::WNDCLASS wc{};
    wc.lpfnWndProc = CountingProc;
    wc.lpszClassName = "PeerTableTest";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    win::HWND wnd = win::CreateWindowEx(0, "PeerTableTest", "table", win::WS_OVERLAPPEDWINDOW, 0, 0, 640, 480,
                                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(wnd, nullptr);

    // The test's own thread is stuck inside SendBet during the wait and cannot move the virtual
    // clock, so a second thread does it. Each step is 20 ms, so the 100 ms timer falls due after
    // five steps.
    win::clock::SetVirtual(true);
    std::atomic<bool> done{false};
    std::thread advance([&] {
        while (!done) {
            win::clock::Advance(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    {
        // The table lives in an inner block so that it is closed while the clock still runs and
        // its parent window still exists.
        auto t = Table("bob", wnd);
        ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
        ASSERT_NE(win::SetTimer(wnd, 1, 100, nullptr), 0u);
        // Login has waits of its own, so the count starts again here and covers just the spin.
        gTicks = 0;
        Stake(17, 5);
        SpinValues v = t->SendBet(board);
        win::KillTimer(wnd, 1);
        EXPECT_GE(v.result, 0);
        EXPECT_GT(gTicks, 0); // the blocking hook dispatched the timer during the wait
        EXPECT_EQ(int64_t{t->balance} * 100, Cents("1001"));
    }
    // The thread must have ended before the clock is made real again, or it would go on advancing
    // it under later code.
    done = true;
    advance.join();
    win::clock::SetVirtual(false);
    win::DestroyWindow(wnd);
}

// A spin that gets no usable answer: (-1, -999), the balance left reduced, the
// connection box.
TEST_F(PeerTable, ALostSpinEndsWithTheConnectionBox)
{
    struct Case {
        const char* what;
        const char* script;
        int32_t stake;
        bool booked; // the peer booked the spin before the link went
    } cases[] = {
        {"scripted close", "table Bet: close\n", 5, true},
        {"over the limit: the peer falls silent and closes", "", 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        corveltest::TempDir own;
        // Each case gets its own directory, database and child, so a balance changed by one case
        // cannot reach the next. The fixture's paths are pointed there before the helpers use
        // them.
        db = own.File("corvel.db");
        records = own.File("VIRU.BMG");
        AddUser("bob", "1001", 50000, kBobMaterial);
        AddRecord("bob", "1001", kBobMaterial);
        Start(c.script);
        auto t = Table("bob");
        ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
        Stake(17, c.stake);
        SpinValues v = t->SendBet(board);
        EXPECT_EQ(v.result, -1);
        EXPECT_EQ(v.win, -999);
        // The stake is taken off before the bet goes out and is not put back: 500 - 5 = 495 in the
        // first case, 500 - 150 = 350 in the second.
        EXPECT_EQ(t->balance, 500 - c.stake);
        // A booked spin may have won or lost, so the account's figure is known only when the
        // server refused the bet.
        if (!c.booked) {
            EXPECT_EQ(Cents("1001"), 50000);
        }
        EXPECT_TRUE(t->ConnectionLost());
        std::optional<TableBox> box = t->CheckTableState();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->caption, "Communication Error 1004-R0182");
        EXPECT_EQ(box->text, "Your connection to the Server has been lost. Please exit and start again.");
        // The store and server are members and outlive the loop body, while the directory does
        // not. They are released here, table first, before the directory goes at the end of the
        // round.
        t.reset();
        store.reset();
        server.reset();
    }
}

TEST_F(PeerTable, ABalanceUnderTheMinimumGivesTheEcashBox)
{
    // 499 cents shows as 4, since the part below a whole unit is dropped, and 4 is under the
    // minimum of 5. The login itself still succeeds; the box comes from the check after it.
    AddUser("bob", "1001", 499, kBobMaterial);
    AddRecord("bob", "1001", kBobMaterial);
    Start();
    auto t = Table("bob");
    ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
    EXPECT_EQ(t->balance, 4);
    EXPECT_EQ(t->tableMin, 5);
    std::optional<TableBox> box = t->CheckTableState();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Ecash Message 2001-R0233");
    EXPECT_FALSE(t->CheckTableState());
}

// Who may open a table: only the holder of the user's session key, or with
// --allow-clear a clear "NAME ".
TEST_F(PeerTable, TheFirstFrameMustCarryTheUsersSessionKey)
{
    // Names who asks, which id and key the record file holds, and how the server was started. A
    // refused first frame appears to the table as NotConnected, not as Refused.
    struct Case {
        const char* what;
        const char* name;
        const char* recordId;
        const char* recordMaterial;
        const char* switches;
        bool allowClear;
        LoginResult expected;
    } cases[] = {
        {"the user's own key", "bob", "1001", kBobMaterial, "", false, LoginResult::LoggedIn},
        {"clear without --allow-clear", "bob", "1001", kBobMaterial, "CODE:", false,
         LoginResult::NotConnected},
        {"clear with --allow-clear", "bob", "1001", kBobMaterial, "CODE:", true, LoginResult::LoggedIn},
        {"ciphered with --allow-clear", "bob", "1001", kBobMaterial, "", true, LoginResult::LoggedIn},
        {"stale material", "bob", "1001", "7stalestalestale", "", true, LoginResult::NotConnected},
        {"another user's key under one's own name", "ann", "1001", kBobMaterial, "", false,
         LoginResult::NotConnected},
        {"a user without session material", "cid", "1003", kBobMaterial, "", false,
         LoginResult::NotConnected},
        {"an unknown name in the clear", "dan", "1004", kBobMaterial, "CODE:", true,
         LoginResult::NotConnected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        corveltest::TempDir own;
        db = own.File("corvel.db");
        records = own.File("VIRU.BMG");
        // Three accounts with different balances: one to log in with, one whose key differs, and
        // one with no key. The name in the last case is never added.
        AddUser("bob", "1001", 20000, kBobMaterial);
        AddUser("ann", "1002", 30000, kAnnMaterial);
        AddUser("cid", "1003", 40000, "");
        AddRecord(c.name, c.recordId, c.recordMaterial);
        Start("", c.allowClear ? std::vector<std::string>{"--allow-clear"} : std::vector<std::string>{});
        auto t = Table(c.name, nullptr, c.switches);
        EXPECT_EQ(t->Login(tray), c.expected);
        if (c.expected == LoginResult::LoggedIn) {
            EXPECT_EQ(t->balance, 200);
            Stake(17, 5);
            EXPECT_GE(t->SendBet(board).result, 0);
            EXPECT_EQ(int64_t{t->balance} * 100, Cents("1001"));
        } else {
            // The refused cases present the first user's key, so it is that account which must
            // stay at its 20000 cents.
            EXPECT_EQ(t->balance, 0);
            EXPECT_EQ(Cents("1001"), 20000);
        }
        t.reset();
        store.reset();
        server.reset();
    }
}

} // namespace
