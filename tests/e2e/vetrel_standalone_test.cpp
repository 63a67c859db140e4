// The roulette table alone (STLNE): bets placed, taken back and spun by clicks and keys,
// the practice account in the record file booked as the panel shows it, the help, the
// close.
#include "corvel/casino/wire/RecordFile.h"
#include "corvel/vetrel/vetrel_layout.h"
#include "platform/win/user_constants.h"
#include "tests/e2e/vetrel_table.h"

using namespace win;
namespace L = vetrel::layout;

namespace {

class VetrelStandalone : public e2e::VetrelTable {
protected:
    void AddGuest(int64_t cents)
    {
        corvel::CRecordFile records(kRecordDrivePath);
        ASSERT_EQ(records.Create("guest", "1000", std::to_string(cents), "", ""), 1);
    }
};

// Spot 1's point of the layout, and the tray's stacks of 1 and 5.
constexpr POINT kSpot1{244, 213};
constexpr POINT kOnes{35 + 2 + 14, 243 + 168 + 7}, kFives{35 + 32 + 14, 243 + 150 + 7};

TEST_F(VetrelStandalone, APlayerBetsTakesBackSpinsAndTheRecordFileBooksIt)
{
    AddGuest(100000);
    StartTable("guest", 7001, true);
    ASSERT_TRUE(Open()) << Scene();
    EXPECT_TRUE(PanelShows(Shot(), 0, "   User:guest"));
    EXPECT_TRUE(PanelShows(Shot(), 1, "Balance:1000"));
    // The hand holds 1 after the login: a 5 from the tray and a 1 put back make it 5.
    ASSERT_TRUE(ClickAt(kFives.x, kFives.y));
    ASSERT_TRUE(ClickAt(kOnes.x, kOnes.y, true));
    // Two chips of 5 on spot 1, taken back with a right click, one chip again.
    ASSERT_TRUE(ClickAt(kSpot1.x, kSpot1.y));
    ASSERT_TRUE(ClickAt(kSpot1.x, kSpot1.y));
    Advance(200);
    EXPECT_TRUE(PanelShows(Shot(), 3, "    Bet:10"));
    ASSERT_TRUE(ClickAt(kSpot1.x, kSpot1.y, true));
    Advance(200);
    EXPECT_TRUE(PanelShows(Shot(), 3, "    Bet:0"));
    ASSERT_TRUE(ClickAt(kSpot1.x, kSpot1.y));
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(SpinsDone(1)) << Scene();
    const int first = Announced().at(0);
    const int64_t afterFirst = 1000 - 5 + (first == 1 ? 180 : 0);
    EXPECT_EQ(RecordCents("guest"), afterFirst * 100);
    EXPECT_TRUE(PanelShows(Shot(), 1, "Balance:" + std::to_string(afterFirst))) << first;
    // Space repeats the last bet; Enter spins it again.
    ASSERT_TRUE(Key(VK_SPACE));
    Advance(200);
    EXPECT_TRUE(PanelShows(Shot(), 3, "    Bet:5"));
    ASSERT_TRUE(Key(VK_RETURN));
    ASSERT_TRUE(SpinsDone(2)) << Scene();
    const int second = Announced().at(1);
    const int64_t afterSecond = afterFirst - 5 + (second == 1 ? 180 : 0);
    EXPECT_EQ(RecordCents("guest"), afterSecond * 100);
    EXPECT_TRUE(PanelShows(Shot(), 1, "Balance:" + std::to_string(afterSecond))) << second;
    // The sounds of a spin in order: the ball, the number, its colour.
    const std::string sounds = LogOf("sound");
    const size_t roll = sounds.find("wav\\roll2.wav");
    ASSERT_NE(roll, std::string::npos) << sounds;
    EXPECT_LT(roll, sounds.find("voices\\f" + std::to_string(first) + ".wav", roll));
    // F1 opens the table's page of the casino's help; the close box ends the table.
    ASSERT_TRUE(Key(VK_F1));
    EXPECT_TRUE(UntilDone([&] { return Logged("help", "casino.hlp"); }, 3000));
    EXPECT_TRUE(Logged("help", "101"));
    ASSERT_TRUE(CloseByKeys());
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 8000)) << Scene();
}

TEST_F(VetrelStandalone, AMissingRecordFileGivesTheEcashBoxAndTheEnd)
{
    StartTable("guest", 7001, true, "C:\\corvel\\my records\\NONE.LMG");
    EXPECT_TRUE(UntilDone([&] { return Logged("msgbox", "Ecash Message 2001-R0233"); }, 20000)) << Scene();
    EXPECT_TRUE(UntilDone([&] { return Auto().List(false).empty(); }, 8000)) << Scene();
}

TEST_F(VetrelStandalone, TheCasinoStartsTheTableOnItsPracticeAccount)
{
    StartCasino();
    // Practice mode: the entrance, the login's practice button, a new practice name.
    ASSERT_TRUE(Shown("Corvel Rududa: Practice mode", 8000) &&
                Press("Corvel Rududa: Practice mode", VK_RETURN));
    ASSERT_TRUE(Shown("Corvel Rududa Login") && ClickControl("Corvel Rududa Login", 1075));
    ASSERT_TRUE(Shown("Practice mode Registration") && TypeInto("Practice mode Registration", "ann") &&
                Press("Practice mode Registration", VK_RETURN));
    ASSERT_TRUE(UntilDone([&] { return Logged("music", "wav\\interior.mid"); }, 10000)) << Scene();
    // The games door raises the list; its first row is the roulette table.
    const HWND lobby = Auto().Resolve("Corvel Rududa");
    const int row0 = 419 - 15 * 18 + 9;
    for (POINT p : {POINT{97, 452}, POINT{100, row0}})
        ASSERT_TRUE(WhileRunning([&](desk::Automation& a) {
            return a.Mouse(lobby, desk::MouseAction::Move, p.x, p.y) &&
                   a.Mouse(lobby, desk::MouseAction::Click, p.x, p.y);
        }));
    // The table's start and first paint take what a loaded machine gives them: the test
    // waits for them, not for a time.
    ASSERT_TRUE(Eventually([&] { return Auto().Resolve("ROULETTE") != nullptr; })) << Scene();
    frame = Auto().Resolve("ROULETTE");
    for (const auto& w : Auto().List(false))
        if (w.hwnd == frame)
            module = w.pid; // its clock moves on with the casino's
    ASSERT_TRUE(LoggedIn()) << Scene();
    ASSERT_TRUE(BettingOpen()) << Scene();
    const win::Surface shot = Shot();
    EXPECT_TRUE(PanelShows(shot, 0, "   User:ann"));
    const int64_t cents = RecordCents("ann", "VIRU.LMG");
    ASSERT_GE(cents, 0);
    EXPECT_TRUE(PanelShows(shot, 1, "Balance:" + std::to_string(cents / 100)));
}

} // namespace
