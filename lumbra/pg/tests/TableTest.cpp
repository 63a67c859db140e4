// The table's chips, the bet area, the repeat of the last bet, the card spots and the
// pause, on a table without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumbra/framework/testing/ChipBench.h"
#include "lumbra/pg/client/Table.h"
#include "lumbra/pg/testing/ClientHarness.h"
#include "platform/win/user_constants.h"

namespace pg::test {
namespace {

namespace L = lumbra::pg::layout;

// A table with a record but no window: the drawing and the sounds are recorded instead of shown,
// so the tests can read them back.
struct Bench : lumbra::testing::RecordingOutside {
    lumbra::GameCfg game;
    PaiGowTable table{game, Outside()};
    PaiGowClientRecord record;
    InstantTable drawing;

    // `money` includes the chips already bet, so the money shown as left is money - bet. Deal is
    // opened here only when the starting bet reaches the minimum of 5.
    Bench(double money, double bet, double lastBet = 0, double maxBet = 500)
    {
        record.money = money;
        record.bet = bet;
        record.lastBet = lastBet;
        record.minBet = 5;
        record.maxBet = maxBet;
        record.chipsAllowed = 1;
        // Attach comes first, since the money display and the buttons are set up on a table that
        // already has its record. The three null pointers stand in for the parts a table without a
        // window lacks.
        table.Attach(&record, &drawing, nullptr, nullptr, nullptr);
        table.ShowMoney(money - bet);
        table.EnableButton(L::kRowBetArea);
        if (bet >= record.minBet)
            table.EnableButton(L::kRowDeal);
    }
    void Left(int row) { table.OnTableMouse(0, 0, lumbra::kPressLeft, 0, row); }
};

// `after` is the bet and `deal` the state of the Deal row once all the actions are done.
struct Case {
    const char* name;
    double money, bet, lastBet;
    std::vector<lumbra::testing::ChipAction> actions;
    double after;
    bool deal;
};

// Chip rows start at 4, so 4, 5 and 6 are the $1, $5 and $25 chips, and 12 is the bet area. Adding
// stops at the maximum: 480 + 25 gives 500, not 505. A click that removes from the area takes the
// top chip: 130 is 100 + 25 + 5, so 5 goes and 125 is left. A repeat is cut to the money there is,
// 200 down to 150.
const Case kCases[] = {
    {"480 and a $25 chip at a maximum of 500", 5000, 480, 0, {{'L', 6}}, 500, true},
    {"no $500 chip when less is left", 600, 150, 0, {{'A', 500}}, 150, true},
    {"the area takes $5 of 130", 5000, 130, 0, {{'R', 12}}, 125, true},
    {"the area takes $25 of 125", 5000, 125, 0, {{'R', 12}}, 100, true},
    {"the area takes $500 of 500", 5000, 500, 0, {{'R', 12}}, 0, false},
    {"a $5 chip off 3", 5000, 3, 0, {{'R', 5}}, 0, false},
    {"repeat of 200 with 150", 150, 0, 200, {{'P', 0}}, 150, true},
    {"a left click on the area repeats", 150, 0, 50, {{'L', 12}}, 50, true},
    {"chips up to the minimum open Deal",
     5000,
     0,
     0,
     {{'L', 4}, {'L', 4}, {'L', 4}, {'L', 4}, {'L', 4}},
     5,
     true},
};

TEST(TableChips, EdgeCases)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Bench b(c.money, c.bet, c.lastBet);
        lumbra::testing::Press(b.table, c.actions);
        EXPECT_DOUBLE_EQ(b.record.bet, c.after);
        EXPECT_EQ(b.table.GetButtons().IsEnabled(L::kRowDeal), c.deal);
        // -1 means that no bet chips were drawn, which is expected when the actions left the bet
        // as it was.
        EXPECT_DOUBLE_EQ(b.drawing.betChips, c.after == c.bet ? -1 : c.after);
    }
}

// A chip row depends on the money not yet bet: 130 - 100 leaves 30, enough for the $25 chip but
// not for $100.
TEST(TableChips, ChipRowsFollowTheMoneyLeft)
{
    Bench b(130, 0);
    b.table.AddBetChips(100);
    const auto& buttons = b.table.GetButtons();
    EXPECT_TRUE(buttons.IsEnabled(L::kRowChip1 + 2));  // $25 of the 30 left
    EXPECT_FALSE(buttons.IsEnabled(L::kRowChip1 + 3)); // no $100
    EXPECT_TRUE(b.table.IsChipEnabled(-L::kRowChip1));
    EXPECT_FALSE(b.table.CanRepeatBet()); // no last bet
    // The bet is set directly to the maximum of 500; from there even the smallest chip is refused.
    b.record.bet = 500;
    EXPECT_FALSE(b.table.IsChipEnabled(L::kRowChip1)); // at the maximum
}

// A click on a row sets a command flag in the record for the client's state machine to pick up, so
// the flags are what is checked here.
TEST(TableClicks, CommandsSoundsAndTheButtonLog)
{
    Bench b(1000, 0);
    for (int row = L::kRowFirstCard; row <= L::kRowLowSecond; ++row)
        b.table.EnableButton(row);
    b.table.EnableButton(L::kRowDone);
    // Card spots: silent presses that set "C1" to "C7" and "S1", "S2".
    b.table.OnTableMouse(0, 0, win::WM_LBUTTONDOWN, 0, -1);
    b.Left(L::kRowFirstCard + 4);
    EXPECT_EQ(b.record.moveCard[4], 1);
    b.Left(L::kRowLowSecond);
    EXPECT_EQ(b.record.moveBack[1], 1);
    b.Left(L::kRowDone);
    EXPECT_EQ(b.record.done, 1);
    EXPECT_TRUE(b.sounds.empty());
    // New game: the continue flag, 'S', and the row switches itself off.
    b.table.EnableButton(L::kRowNewGame);
    b.Left(L::kRowNewGame);
    EXPECT_EQ(b.record.continueFlag, 1);
    EXPECT_EQ(b.record.newGame, 1);
    EXPECT_FALSE(b.table.GetButtons().IsEnabled(L::kRowNewGame));
    // A press on a disabled row does nothing.
    ClearClientCommands(b.record);
    // The flags were cleared just before, so a 1 after this click could only come from the
    // disabled row.
    b.table.DisableButton(L::kRowFirstCard);
    b.Left(L::kRowFirstCard);
    EXPECT_EQ(b.record.moveCard[0], 0);
    // Deal keeps the bet as the last one.
    b.record.bet = 25;
    b.table.EnableButton(L::kRowDeal);
    // The bet of 25 becomes the last bet at this moment, which makes it available to a later
    // repeat.
    b.Left(L::kRowDeal);
    EXPECT_EQ(b.record.deal, 1);
    EXPECT_DOUBLE_EQ(b.record.lastBet, 25);
}

// With the New game button switched off there is nothing to press, so releasing the mouse button
// anywhere, even off all rows, sets the continue flag.
TEST(TableClicks, WithTheNewGameSwitchOffAnyClickEndsThePause)
{
    Bench b(1000, 0);
    b.game.newGameButton = 0;
    b.record.continueFlag = 0;
    b.table.OnTableMouse(5, 5, win::WM_LBUTTONUP, 0, -1);
    EXPECT_EQ(b.record.continueFlag, 1);
    // With the button switched on the same release must leave the flag at 0.
    b.game.newGameButton = 1;
    b.record.continueFlag = 0;
    b.table.OnTableMouse(5, 5, win::WM_LBUTTONUP, 0, -1);
    EXPECT_EQ(b.record.continueFlag, 0);
}

} // namespace
} // namespace pg::test
