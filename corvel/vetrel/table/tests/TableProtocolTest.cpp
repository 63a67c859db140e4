// The table's exchange in standalone mode, against the CLocalRouletteServer over a
// practice record file.
#include "corvel/vetrel/table/TableProtocol.h"

#include <gtest/gtest.h>

#include "corvel/casino/wire/tests/TempDir.h"

using namespace vetrel;
using corvel::CRecordFile;
using corvel::LeadingCents;

namespace {

// Works on one record file for both sides: the server inside the program books into it and the
// tests read it back. Nothing clears the board after a spin, so tests do that before placing new
// chips.
struct Standalone : ::testing::Test {
    corveltest::TempDir dir;
    std::string path = dir.File("VIRU.LMG");
    BetBoard board;
    ChipTray tray;

    // Writes a fresh record with the balance in cents as field 1, then opens the table without a
    // parent window. Login is left to the test. The extra text is joined straight to the path, so
    // switches in it need a leading blank.
    std::unique_ptr<TableProtocol> Make(int32_t cents, const std::string& extra = "")
    {
        CRecordFile(path).Create("bob", "1", std::to_string(cents), "", "");
        auto t = std::make_unique<TableProtocol>("/NAME:bob /STLNE /PATH:" + path + extra);
        t->Open(nullptr);
        return t;
    }
    // Opens the file anew on each call, so it sees what has really been written and not a figure
    // held by the table.
    int32_t FileCents() { return LeadingCents(CRecordFile(path).ReadField("bob", 1)); }
};

TEST_F(Standalone, SpinsBookExactlyTheirResult)
{
    auto t = Make(100000);
    ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
    EXPECT_EQ(t->balance, 1000);
    EXPECT_EQ(t->tableMin, 5);
    EXPECT_EQ(t->tableMax, 100);
    EXPECT_EQ(tray.minChip, 1);
    EXPECT_EQ(tray.maxBet, 100);
    EXPECT_EQ(tray.balance, 1000);
    for (int spin = 0; spin < 20; ++spin) {
        board.stakes.fill(0);
        board.PlaceChip(7, 5);
        board.PlaceChip(148, 10);
        board.PlaceChip(128, spin % 2 ? 5 : 0);
        // 5 + 10 makes 15 on even spins and 20 on odd ones. A lost spin of 15 must therefore lower
        // the file by exactly 1500 cents.
        int32_t stakes = board.Total();
        int32_t before = FileCents();
        SpinValues v = t->SendBet(board);
        ASSERT_GE(v.result, 0);
        ASSERT_LE(v.result, 37);
        EXPECT_EQ(FileCents() - before, (v.win - stakes) * 100) << spin;
        EXPECT_EQ(t->balance * 100, FileCents());
    }
    EXPECT_FALSE(t->CheckTableState());
}

TEST_F(Standalone, AfterAForcedErrorNothingIsCreditedTwice)
{
    auto t = Make(100000);
    ASSERT_EQ(t->Login(tray), LoginResult::LoggedIn);
    board.PlaceChip(7, 5);
    SpinValues first = t->SendBet(board);
    ASSERT_GE(first.result, 0);
    int32_t cents = FileCents();
    board.stakes.fill(0);
    board.PlaceChip(7, 1); // below the server's minimum: it falls silent
    SpinValues v = t->SendBet(board);
    EXPECT_EQ(v.result, -1);
    EXPECT_EQ(v.win, -999);
    EXPECT_EQ(FileCents(), cents);
    EXPECT_TRUE(t->ConnectionLost());
    board.stakes.fill(0);
    board.PlaceChip(7, 5);
    // This stake of 5 would be accepted on a fresh table. After one lost exchange the table gives
    // the failure values again, and the file must not move.
    v = t->SendBet(board);
    EXPECT_EQ(v.result, -1);
    EXPECT_EQ(FileCents(), cents);
    std::optional<TableBox> box = t->CheckTableState();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Communication Error 1004-R0182");
    EXPECT_FALSE(t->CheckTableState()); // once per run
}

TEST_F(Standalone, LoginCases)
{
    // The line has no /NAME: at all, so the login stops before any balance is read.
    auto noName = std::make_unique<TableProtocol>("/STLNE /PATH:" + path);
    noName->Open(nullptr);
    EXPECT_EQ(noName->Login(tray), LoginResult::NoUserName);
    EXPECT_EQ(noName->balance, 0);

    // A missing record file reads 0: the Ecash box follows.
    auto empty = std::make_unique<TableProtocol>("/NAME:bob /STLNE");
    empty->Open(nullptr);
    ASSERT_EQ(empty->Login(tray), LoginResult::LoggedIn);
    EXPECT_EQ(empty->balance, 0);
    std::optional<TableBox> box = empty->CheckTableState();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Ecash Message 2001-R0233");
    EXPECT_EQ(
        box->text,
        "You do not have enough Ecash in your account. To deposit to your Ecash account go to the Cashier.");

    // Nothing listens: not connected, and the connection box.
    TableProtocol offline("/NAME:bob /IPADR:127.0.0.1 /PORT:1");
    // Open fails to connect here, but the failure is reported by Login and then by the box, so the
    // caller needs no separate check.
    offline.Open(nullptr);
    EXPECT_EQ(offline.Login(tray), LoginResult::NotConnected);
    box = offline.CheckTableState();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text, "Your connection to the Server has been lost. Please exit and start again.");
}

} // namespace
